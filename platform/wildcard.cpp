/*
 * Matches a name against a pattern with a single backtracking point: the latest '*' remembers
 * where it stood, and any mismatch after it retries with that star taking one more character of
 * the name.
 */
#include "platform/wildcard.h"

namespace {

char Upper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch; }

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*") return true;
  std::string::size_type p = 0;
  std::string::size_type n = 0;
  std::string::size_type starAt = std::string::npos;  // pattern position after the last '*'
  std::string::size_type starName = 0;                // name position that '*' took up to
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = ++p;
      starName = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string::npos) {
      // For "a*c" against "abc", 'c' fails at 'b', so the star takes 'b' and matching resumes at
      // n=2.
      p = starAt;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
