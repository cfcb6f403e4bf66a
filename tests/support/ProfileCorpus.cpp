/*
 * Builds a fixed, repeatable set of profile-style test files, each held as raw bytes together with
 * the section and key names a test should query in it. CorpusBuilder collects the files, and its
 * Add merges the given names with names found by a rough scan of the file's lines. Each Add*Cases
 * function contributes one family of edge cases. MakeProfileCorpus calls them in a fixed order and
 * then moves the files out with Take. The description helpers build files laid out like firmware
 * descriptions from one key table, and Random makes the noise files depend only on the seed.
 */
#include "tests/support/ProfileCorpus.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <utility>

namespace {

// A small generator of our own, so that every build makes the same files.
class Random {
 public:
  // The seed changes only the low 32 bits of the constant, so the state never starts at zero. The
  // first output is thrown away, and the same seed always gives the same sequence.
  explicit Random(unsigned seed) : m_state(0x9E3779B97F4A7C15ull ^ seed) { Next(); }
  // Three shift-and-xor steps on the 64-bit state, then a multiply modulo 2^64; the top 32 bits of
  // the product are the result.
  std::uint32_t Next() {
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return static_cast<std::uint32_t>((m_state * 0x2545F4914F6CDD1Dull) >> 32);
  }
  // Gives a value in [0, bound); a bound of 0 gives 0 instead of dividing by zero.
  unsigned Below(unsigned bound) { return bound == 0 ? 0 : Next() % bound; }
  // True about once in chance calls; OneIn(0) and OneIn(1) are always true, because Below then
  // returns 0.
  bool OneIn(unsigned chance) { return Below(chance) == 0; }

 private:
  std::uint64_t m_state;
};

// The bytes of a string literal, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  // N counts the literal's closing NUL, so N - 1 bytes are kept, and any NULs inside the literal
  // stay in the string.
  return std::string(literal, N - 1);
}

// Cycles "1234567890", so Digits(12) is "123456789012"; the text never begins with '0'.
std::string Digits(unsigned count) {
  std::string result;
  for (unsigned i = 0; i < count; ++i) result += static_cast<char>('0' + (i + 1) % 10);
  return result;
}

// Letters(3) is "abc", and the letters wrap after 26, so Letters(28) ends in "ab"; first 'A' gives
// capitals.
std::string Letters(unsigned count, char first = 'a') {
  std::string result;
  for (unsigned i = 0; i < count; ++i)
    result += static_cast<char>(first + static_cast<char>(i % 26));
  return result;
}

// ASCII letters only; bytes above 0x7F pass through unchanged, here and in Lower.
std::string Upper(std::string text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return text;
}

std::string Lower(std::string text) {
  for (char& ch : text) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return text;
}

// Code point to UTF-8.
std::string Utf8(std::uint32_t code) {
  // For example, 0xE9 is below 0x800, so it gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9; 0x1F600
  // takes the four-byte branch and gives F0 9F 98 80.
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// UTF-8 text (valid) to UTF-16 bytes in either byte order, with the mark.
std::string Utf16(const std::string& utf8, bool bigEndian) {
  // The byte-order mark comes first: FE FF for big-endian, FF FE for little-endian.
  std::string out = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
  // Writes one 16-bit unit, high byte first for big-endian and low byte first otherwise.
  auto put = [&](unsigned unit) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    // The lead byte sets how many continuation bytes follow; any byte below 0xC0 is taken as a
    // code point on its own.
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::uint32_t code = lead;
    std::size_t extra = 0;
    if (lead >= 0xF0) {
      code = lead & 0x07u;
      extra = 3;
    } else if (lead >= 0xE0) {
      code = lead & 0x0Fu;
      extra = 2;
    } else if (lead >= 0xC0) {
      code = lead & 0x1Fu;
      extra = 1;
    }
    // The inner loop stops at the end of the text, so a cut sequence uses fewer bytes; a correct
    // result needs valid input, as the function's comment says.
    for (std::size_t k = 1; k <= extra && i + k < utf8.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    }
    i += extra + 1;
    // Code points above the 16-bit range become a surrogate pair. For 0x1F600: 0xF600 remains,
    // giving 0xD800|0x3D = 0xD83D and 0xDC00|0x200 = 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      put(0xD800 | (code >> 10));
      put(0xDC00 | (code & 0x3FF));
    } else {
      put(code);
    }
  }
  return out;
}

// Gathers the corpus files in the order they are added.
class CorpusBuilder {
 public:
  // The sections and keys given here are names to query, including absent and oddly written ones.
  // The scan adds more, and the stored lists end up sorted without duplicates, not in the order
  // given.
  void Add(std::string name, std::string bytes, std::vector<std::string> sections = {},
           std::vector<std::string> keys = {}) {
    ProfileCorpusFile file;
    file.name = std::move(name);
    file.bytes = std::move(bytes);
    file.sections = std::move(sections);
    file.keys = std::move(keys);
    // Runs before the file is moved into m_files, because it reads and rewrites the file's fields.
    AddScannedNames(file);
    m_files.push_back(std::move(file));
  }
  // Moves the files out, so it is meant to be called once, after every Add.
  std::vector<ProfileCorpusFile> Take() { return std::move(m_files); }

 private:
  // Adds what a quick look at the lines suggests: the text between '[' and
  // ']' as a section, the text before '=' as a key, both trimmed of spaces,
  // and an upper-case variant of some.
  static void AddScannedNames(ProfileCorpusFile& file) {
    // The sets remove duplicates and sort the names. The caps of 48 sections and 64 keys count the
    // given names too, and the scan stops once both caps are reached.
    std::set<std::string> sections(file.sections.begin(), file.sections.end());
    std::set<std::string> keys(file.keys.begin(), file.keys.end());
    std::size_t start = 0;
    const std::string& text = file.bytes;
    while (start < text.size() && (sections.size() < 48 || keys.size() < 64)) {
      // CR and LF each end a line on their own, so a CR LF pair leaves an empty line between them;
      // the check below skips it.
      std::size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      // At the end of the text, end is text.size(), so start passes the size and the loop ends.
      start = end + 1;
      const std::size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos) continue;
      // Only spaces and tabs are trimmed; other blanks such as 0x0B stay part of the line.
      line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
      // Lines longer than 300 characters add no names, so the long-value and long-name files
      // depend on their given names.
      if (line.empty() || line.size() > 300) continue;
      if (line[0] == '[') {
        // The last ']' closes the name, so "[[x]]" gives "[x]" and "[]x]" gives "]x"; "[ab" has no
        // ']' and adds nothing. Blanks inside the brackets stay: "[ A ]" gives " A ".
        const std::size_t close = line.rfind(']');
        if (close != std::string::npos && sections.size() < 48) {
          std::string name = line.substr(1, close - 1);
          sections.insert(name);
          // Whenever the set's size is a multiple of 3 after the insert, the name in capitals is
          // added too; the size is checked even when the insert added nothing new.
          if (sections.size() % 3 == 0) sections.insert(Upper(name));
        }
        continue;
      }
      // Once the keys are full, lines are still read for section headers.
      if (keys.size() >= 64) continue;
      // A line without '=' becomes a key as a whole, and "=a" gives the empty key. For "b = 2 ",
      // the trimmed line is "b = 2", the text before '=' is "b ", and trimming leaves "b".
      std::string key = line.substr(0, line.find('='));
      while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
      keys.insert(key);
      // Whenever the key count is a multiple of 4, a lower-case variant is added as well.
      if (keys.size() % 4 == 0) keys.insert(Lower(key));
    }
    // Replaces the given lists with the merged, sorted names.
    file.sections.assign(sections.begin(), sections.end());
    file.keys.assign(keys.begin(), keys.end());
  }

  std::vector<ProfileCorpusFile> m_files;
};

// Files about section headers, comments, duplicates, missing '=' signs, line breaks, NUL bytes and
// nearly empty files. The queries include case variants, padded names, empty names and missing
// names.
void AddLayoutCases(CorpusBuilder& corpus) {
  corpus.Add("basic.bif",
             "[Main]\r\nHW=ZK-100\r\nBOOTMODE=3\r\nFW=.\\bus\\ab-12\\fw\\app.hex\r\n\r\n"
             "[Second]\r\nHW=x\r\n",
             {"main", "MAIN", "Missing", "", " Main ", "\tMain\t"},
             {"hw", "Hw", "PSN", "", " HW ", "HW\t"});

  // Lines beginning with ';' or '#', comments after values, values made only of a comment, and a
  // section whose name begins with ';'.
  corpus.Add("comments.bif",
             "; leading comment\r\n[S]\r\n;HW=commented\r\nHW=value ; note\r\n# hash=1\r\n"
             "PSN=;only\r\nORDER=  ;x\r\nIDENT=a;b;c\r\n  ; indented=1\r\nDESCR=5 ; c\r\n"
             "MARKING=;5\r\nRAM_00=  \t; only a comment\r\nRAM_01=x\r\n[;T]\r\nk=1\r\n",
             {"S", ";T", "", "; leading comment"},
             {";HW", "# hash", "; indented", "; leading comment"});

  // Repeated and reopened sections, keys that differ only in case, a key line without '=', and
  // lines with an empty key.
  corpus.Add("duplicates.bif",
             "[A]\r\nk=1\r\nk=2\r\nK=3\r\n[B]\r\nx=1\r\n[a]\r\nk=4\r\nnew=5\r\n[A]\r\nlate=6\r\n"
             "[C]\r\nnoval\r\nnoval=7\r\n=a\r\n=b\r\n[C]\r\n[B]\r\nx=2\r\n",
             {"A", "a", "B", "C", "c"}, {"k", "K", "new", "late", "x", "noval", ""});

  // Malformed headers: blanks inside the brackets, extra or missing brackets, text after ']',
  // empty names and indented headers.
  corpus.Add(
      "headers.bif",
      "top=0\r\n[ A ]\r\nk=1\r\n[D]]\r\nk=2\r\n[a]b\r\nk=3\r\n[ab\r\nk=4\r\n[]\r\nk=5\r\n[ ]\r\n"
      "k=6\r\n[[x]]\r\nk=7\r\n[x=y]\r\nk=8\r\n[q] ; c\r\nk=9\r\n  [indent]  \r\nk=10\r\n"
      "[ \t tabbed \t ]\r\nk=11\r\n[]x]\r\nk=12\r\n[\r\nk=13\r\n]\r\nk=14\r\n[ab=cd\r\n"
      "[#hash#]\r\nk=15\r\n[a b]\r\nk=16\r\n",
      {"A", "D]", "D", "a", "[ab", "[x]", "x=y", "q", "indent", "tabbed", "]x", "", " ", "#hash#",
       "a b", "a  b"},
      {"k", "top", "[ab", "[ab=cd", "[", "]", "[ab"});

  // Lines with no '=' at all, empty names and values, several '=' signs, and inner blanks in a key
  // name.
  corpus.Add(
      "no_equals.bif",
      "k1\r\nk2 \r\n[S]\r\nflag\r\nflag2=\r\n=\r\n= value\r\nname =\r\n  spaced name  = v \r\n"
      "a=b=c\r\n==\r\nflag=late\r\n",
      {"S", ""}, {"k1", "k2", "flag", "flag2", "", "name", "spaced name", "a", "a=b", "="});

  // Line ends: the same sections and keys with every kind of line break.
  const std::string lines[] = {"[L]", "a=1", "", "b = 2 ", "[M]", "c=3", "  ", "d=\"4\""};
  // Each kind of break builds two files from the same eight lines: one with a break after the last
  // line, and one "_open" file without it.
  const std::pair<const char*, const char*> breaks[] = {
      {"lf", "\n"}, {"crlf", "\r\n"}, {"cr", "\r"}, {"lfcr", "\n\r"}, {"crcrlf", "\r\r\n"}};
  for (const auto& [label, brk] : breaks) {
    std::string text;
    for (const std::string& line : lines) text += line + brk;
    corpus.Add(std::string("breaks_") + label + ".bif", text, {"L", "M"}, {"a", "b", "c", "d"});
    // Strips the final break so that the file ends in the middle of its last line.
    text.erase(text.size() - std::string(brk).size());
    corpus.Add(std::string("breaks_") + label + "_open.bif", text, {"L", "M"},
               {"a", "b", "c", "d"});
  }
  // Every kind of break in one file, and the last section ends without a break.
  corpus.Add("breaks_mixed.bif", "[L]\na=1\r\nb=2\rc=3\n\n\r\rd=4\r\n\r[M]\re=5", {"L", "M"},
             {"a", "b", "c", "d", "e"});
  // Only line breaks; the queries still ask for a missing section and key.
  corpus.Add("breaks_only.bif", "\r\n\r\n\n\r\r", {"", "L"}, {"a"});

  // Bytes keeps the NULs inside the file text. The query list is built from plain literals, so
  // there "T\0U" reads as "T". The scan, however, takes names from the bytes and adds them with
  // their NULs, such as the one from "[T\0U]".
  corpus.Add("nul_bytes.bif",
             Bytes("[S]\r\nk=ab\0cd\r\nn\0x=1\r\nv=\0\r\n[T\0U]\r\nk=2\r\n[\0V]\r\nk=3\r\n"
                   "z = a \0 b\r\nq=\"ab\0\"\r\nw=\"\0\"\r\n[S2]\r\nq=\"x\"\0\r\nnum=12\0"
                   "34\r\n"),
             {"S", "T", "T\0U", "", "S2", "V"}, {"k", "n", "v", "z", "q", "w", "num", "x"});

  // Empty, mark-only, blank-only and one-line files, each queried for a section and key that are
  // missing.
  corpus.Add("empty.bif", "", {"", "A"}, {"k"});
  corpus.Add("bom_only.bif", "\xEF\xBB\xBF", {"", "A"}, {"k"});
  corpus.Add("blank_only.bif", " \t\r\n \x0B\x0C\x1A\r\n", {"", "A"}, {"k"});
  corpus.Add("keys_only.bif", "HW=top\r\nPSN = 7 \r\n", {"", " ", "A"}, {"HW", "PSN"});
  corpus.Add("one_line.bif", "[Only]", {"Only"}, {"k"});
  corpus.Add("one_key.bif", "[Only]\nk=last", {"Only"}, {"k"});
}

// Tests which bytes count as blanks: each candidate is placed around the line, the name, the '='
// and the value, and inside the value.
void AddBlankCases(CorpusBuilder& corpus) {
  // Each candidate blank around the line, the name, the '=' and the value,
  // and inside the value.
  const unsigned char candidates[] = {' ',  '\t', 0x0B, 0x0C, 0x1A, 0xA0, 0x85,
                                      0x01, 0x08, 0x0E, 0x1F, 0x7F, 0xFF, 0x1B};
  std::string text = "[S]\r\n";
  std::vector<std::string> keys;
  // Writes three lines for each candidate. The K line has the blank around every part, the L line
  // has two blanks before the name and a blank as its only value, and the N line has the value 12
  // between blanks.
  for (unsigned char blank : candidates) {
    const std::string b(1, static_cast<char>(blank));
    char name[16];
    // The name carries the blank in hex; blank 0x0B gives "K0B".
    std::snprintf(name, sizeof(name), "K%02X", blank);
    text += b + name + b + "=" + b + "v" + b + "x" + b + b + "\r\n";
    std::snprintf(name, sizeof(name), "L%02X", blank);
    text += b + b + name + "=" + b + "\r\n";
    std::snprintf(name, sizeof(name), "N%02X", blank);
    text += std::string(name) + "=" + b + "12" + b + "\r\n";
    // By now name holds the N name, so name + 1 is the hex part: for 0x0B this queries "K0B",
    // "L0B", "N0B", and "K0B" with the blank in front.
    keys.push_back(std::string("K") + (name + 1));
    keys.push_back(std::string("L") + (name + 1));
    keys.push_back(name);
    keys.push_back(b + "K" + (name + 1));
  }
  // Section headers with candidate blanks before, inside and after the brackets.
  text +=
      "\x0B[\x0BV\x0B]\x0B\r\nk=1\r\n\x1A[W]\x1A\r\nk=2\r\n\xA0[X]\r\nk=3\r\n[\xA0Y\xA0]\r\nk="
      "4\r\n";
  // The queries include the raw forms, with 0xA0 still attached.
  corpus.Add("blanks.bif", text, {"S", "V", "W", "X", "Y", "\xA0Y\xA0", "\xA0[X]"}, keys);
}

// One key per quoting case, named q0, q1 and so on in the order of the values.
void AddQuoteCases(CorpusBuilder& corpus) {
  const char* values[] = {"\"\"",    "''",        "\"a\"",     "'a'",      "\"a'",
                          "'a\"",    "\"",        "'",         "\"a;b\"",  "\"abc\" ; note",
                          " \"x\" ", "\"  x  \"", "\"a\"b\"",  "\"\"\"\"", "\"'\"",
                          "'\"'",    "a\"",       "\"42\"",    "'0x1F'",   "\"-5\"",
                          "\" 7\"",  "'\t8\t'",   "\"0x10\" ", "x\"y\"",   "`a`",
                          "\"\"x",   "'''",       "\"\xE9\"",  "\"; c\"",  "\"a \""};
  std::string text = "[Q]\r\n";
  std::vector<std::string> keys;
  int index = 0;
  for (const char* value : values) {
    const std::string key = "q" + std::to_string(index++);
    text += key + "=" + value + "\r\n";
    keys.push_back(key);
  }
  corpus.Add("quotes.bif", text, {"Q"}, keys);

  // Lengths around the 256-byte value buffer and the 30-character integer
  // buffer, plain and quoted.
  text = "[Long]\r\n";
  keys.clear();
  // Each length writes seven keys: a plain value, a double-quoted value, a single-quoted value, a
  // value whose quote is never closed, a digit run, a quoted digit run, and a negative digit run
  // with a trailing x.
  for (unsigned length : {1u,   2u,   3u,   27u,  28u,  29u,  30u,  31u,  32u,   250u, 252u,
                          253u, 254u, 255u, 256u, 257u, 258u, 260u, 300u, 1000u, 5000u}) {
    const std::string n = std::to_string(length);
    text += "plain" + n + "=" + Letters(length) + "\r\n";
    text += "dq" + n + "=\"" + Letters(length) + "\"\r\n";
    text += "sq" + n + "='" + Letters(length, 'A') + "'\r\n";
    text += "open" + n + "=\"" + Letters(length) + "\r\n";
    text += "num" + n + "=" + Digits(length) + "\r\n";
    text += "qnum" + n + "=\"" + Digits(length) + "\"\r\n";
    // For length 3, this gives "snum3=-123x".
    text += "snum" + n + "=-" + Digits(length) + "x\r\n";
    // Queries the seven keys in the order they were written.
    for (const char* stem : {"plain", "dq", "sq", "open", "num", "qnum", "snum"}) {
      keys.push_back(stem + n);
    }
  }
  corpus.Add("long_values.bif", text, {"Long"}, keys);

  // Long names.
  text.clear();
  keys.clear();
  std::vector<std::string> sections;
  // Each length gives a capital-letter section holding one lower-case key whose value is the
  // length. Lines longer than 300 characters are left out of the scan, so the given names cover
  // them.
  for (unsigned length : {100u, 255u, 256u, 300u, 1000u}) {
    const std::string name = Letters(length, 'A');
    text += "[" + name + "]\r\n" + Letters(length) + "=" + std::to_string(length) + "\r\n";
    sections.push_back(name);
    keys.push_back(Letters(length));
  }
  corpus.Add("long_names.bif", text, sections, keys);
}

// Sections and keys that differ only in case, including bytes above 0x7F, which Upper and Lower
// leave unchanged; the queries hold other case forms of them.
void AddCaseCases(CorpusBuilder& corpus) {
  corpus.Add("letter_case.bif",
             "[Sec]\r\nKey=1\r\n[sEC]\r\nkey=2\r\n[caf\xE9]\r\nA=1\r\n[CAF\xC9]\r\nA=2\r\n"
             "[\xC0\xC9\xCE]\r\nB=3\r\n[\xE0\xE9\xEE]\r\nB=4\r\n[\x8A\x9A]\r\nc=\xE9\xC9\r\n"
             "[Stra\xDF"
             "e]\r\nd=5\r\n[I]\r\n\xE9=6\r\n\xC9=7\r\nKEY=8\r\n",
             {"SEC", "sec", "Caf\xE9", "CAF\xC9", "caf\xC9", "\xC0\xC9\xCE", "\xE0\xE9\xEE",
              "\x8A\x9A", "\x9A\x8A", "\x9A\x9A", "STRASSE", "i", "\xC9", "\xE9"},
             {"KEY", "key", "kEy", "a", "b", "C", "D", "\xE9", "\xC9"});
}

// One key per integer form, named i0 upward, covering prefixes, signs, overflow, junk after
// digits, quoting, buffer-length runs and the empty value.
void AddIntegerCases(CorpusBuilder& corpus) {
  const char* values[] = {"0x1F",
                          "0X1F",
                          "0x1f",
                          "0b101",
                          "0B101",
                          "0o17",
                          "0O17",
                          "-5",
                          "+7",
                          "12abc",
                          "1e3",
                          "- 5",
                          "-0x10",
                          "4294967296",
                          "99999999999",
                          "4294967295",
                          "2147483648",
                          "-2147483649",
                          "0x",
                          "0b",
                          "0o",
                          "0",
                          "-",
                          "+",
                          "+-5",
                          "--5",
                          "0xg",
                          "0b2",
                          "0o8",
                          "08",
                          "0x7FFFFFFF",
                          "0xFFFFFFFFF",
                          "0b11111111111111111111111111111111111",
                          "\x01\x02 5",
                          "\x7F"
                          "5",
                          "\"42\"",
                          "' 42'",
                          "\"0x1F\"",
                          "5 ; c",
                          ";5",
                          "0xZZ",
                          "0x1F;",
                          "00012",
                          "0b1010101z",
                          "z12",
                          "12345678901234567890123456789",
                          "123456789012345678901234567890",
                          "0x0000000000000000000000000001F",
                          "0x00000000000000000000000000001F",
                          "\xEF\xBC\x91",
                          "\xB9",
                          "0x1\xB2",
                          "  -  7",
                          "-\t7",
                          "\t-7",
                          "0x-5",
                          "-0b11",
                          "+0o7",
                          "0xAbCdEf",
                          "0xfffffffe",
                          "-4294967295",
                          "1.5",
                          "1,5",
                          ""};
  std::string text = "[I]\r\n";
  std::vector<std::string> keys;
  int index = 0;
  for (const char* value : values) {
    const std::string key = "i" + std::to_string(index++);
    text += key + "=" + value + "\r\n";
    keys.push_back(key);
  }
  // A line without '=', followed by a query for a key that appears nowhere.
  text += "nokey\r\n";
  keys.push_back("nokey");
  keys.push_back("absent");
  corpus.Add("integers.bif", text, {"I"}, keys);
}

void AddManySectionCases(CorpusBuilder& corpus) {
  std::string text;
  std::vector<std::string> sections;
  // 300 sections, S000 to S299, each with its own HW value.
  for (unsigned i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof(name), "S%03u", i);
    text += std::string("[") + name + "]\r\nHW=hw" + std::to_string(i) + "\r\n";
    // Queries every 50th section and the last one, plus S300, which does not exist.
    if (i % 50 == 0) sections.push_back(name);
  }
  sections.push_back("S299");
  sections.push_back("S300");
  corpus.Add("sections_300.bif", text, sections, {"HW"});

  // More names than a 65535-byte buffer takes.
  text.clear();
  sections.clear();
  // Each name is 203 to 205 bytes, so 400 of them total more than 81,000 bytes, beyond the 65535
  // of the comment above.
  for (unsigned i = 0; i < 400; ++i) {
    const std::string name = "N" + std::to_string(i) + "_" + Letters(200);
    text += "[" + name + "]\r\nk=" + std::to_string(i) + "\r\n";
    // Queries sections 0, 97, 194, 291, 388 and 399.
    if (i % 97 == 0 || i == 399) sections.push_back(name);
  }
  corpus.Add("sections_overflow.bif", text, sections, {"k"});

  text.clear();
  // LF-only breaks. The queries include the upper-case S50000 and s100000, which does not exist;
  // the scan's cap means it reads only the first sections.
  for (unsigned i = 0; i < 100000; ++i)
    text += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
  corpus.Add("sections_100000.bif", text, {"s0", "s99999", "S50000", "s100000"}, {"k"});

  // A value of 2^20 letters and a quoted value of 2^16 letters, then 65536 CRs before a last key
  // with no break after it.
  corpus.Add("long_line.bif",
             "[L]\r\nk=" + Letters(1 << 20) + "\r\nq=\"" + Letters(1 << 16) + "\"\r\n" +
                 std::string(1 << 16, '\r') + "z=1",
             {"L"}, {"k", "q", "z"});

  // Every kind of section name the list reader splits or skips.
  corpus.Add("section_names.bif", "[a#b]\r\n[]\r\n[ ]\r\n[x]\r\n[X]\r\n[#]\r\n[##]\r\n[ y ]\r\n",
             {"a#b", "x", "X", "#", "##", "y"}, {"k"});
}

// UTF-8 text behind a mark: accented, Greek, CJK and emoji names and values, then broken
// sequences. The queries include single-byte forms and forms with '?' in them.
void AddUnicodeCases(CorpusBuilder& corpus) {
  const std::string bom = "\xEF\xBB\xBF";
  std::string body = "[caf" + Utf8(0xE9) + "]\r\nA=1\r\n[CAF" + Utf8(0xC9) + "]\r\nA=2\r\n";
  body += "[" + Utf8(0x3A9) + "mega]\r\nk=" + Utf8(0x3C9) + "\r\n";
  body += "[" + Utf8(0x4E2D) + Utf8(0x6587) + "]\r\nk=cjk\r\n";
  body += "[emoji" + Utf8(0x1F600) + "]\r\nk=" + Utf8(0x1F600) + "x\r\n";
  body += "[" + Utf8(0x100) + "]\r\nk=best fit\r\n";
  body += "[V]\r\n";
  body += "latin=" + Utf8(0xE9) + Utf8(0xFC) + Utf8(0xDF) + Utf8(0x20AC) + Utf8(0x81) + "\r\n";
  body +=
      "bestfit=" + Utf8(0x100) + Utf8(0x107) + Utf8(0x2018) + Utf8(0x2212) + Utf8(0x3000) + "\r\n";
  body += "fullquote=" + Utf8(0xFF02) + "q" + Utf8(0xFF02) + "\r\n";
  body += "mixquote=\"q" + Utf8(0xFF02) + "\r\n";
  body += "fulldigits=" + Utf8(0xFF11) + Utf8(0xFF12) + "\r\n";
  body += "quoted=\"" + Utf8(0x4E2D) + "\"\r\n";
  body += "nbsp=" + Utf8(0xA0) + "x" + Utf8(0xA0) + "\r\n";
  body += "ideographic=" + Utf8(0x3000) + "y" + Utf8(0x3000) + "\r\n";
  // Overlong encodings of code points that need fewer bytes.
  body +=
      "overlong=a\xC0\x80"
      "b\xE0\x80\x80"
      "c\r\n";
  // A surrogate code point written directly in UTF-8.
  body +=
      "surrogate=a\xED\xA0\x80"
      "b\r\n";
  // Continuation bytes with no lead byte, and lead bytes that never begin a valid sequence.
  body +=
      "stray=a\x80"
      "b\xBF"
      "c\xF8"
      "d\xFF"
      "e\r\n";
  // Multi-byte sequences cut short by the next character or by the line break.
  body +=
      "cut=a\xE2\x82"
      "b\xF0\x9F"
      "c\xC3"
      "\r\n";
  // A sequence above the Unicode range, and a lead byte above F4.
  body +=
      "toobig=a\xF4\x90\x80\x80"
      "b\xF5\x80"
      "c\r\n";
  body += "int=" + Utf8(0xFF11) + "5\r\n";
  body += "int2=\"" + Utf8(0x36) + "7\"\r\n";
  // Sections whose names differ only in Greek letter case.
  body += "[" + Utf8(0x3B1) + "]\r\nk=alpha\r\n[" + Utf8(0x391) + "]\r\nk=ALPHA\r\n";
  body += "[ " + Utf8(0x3000) + "pad" + Utf8(0x3000) + " ]\r\nk=pad\r\n";
  const std::vector<std::string> sections = {
      "caf\xE9", "CAF\xC9", "?mega", "??", "emoji??", "A", "\xC4", "V", "?", "a", "\x80", "?pad?"};
  const std::vector<std::string> keys = {
      "A",          "k",      "latin",  "bestfit",     "fullquote", "mixquote",
      "fulldigits", "quoted", "nbsp",   "ideographic", "overlong",  "surrogate",
      "stray",      "cut",    "toobig", "int",         "int2"};
  corpus.Add("utf8.bif", bom + body, sections, keys);
  // The file ends inside a multi-byte sequence.
  corpus.Add("utf8_truncated.bif", bom + "[T]\r\nk=v\r\nend=x\xE2\x82", {"T"}, {"k", "end"});
  // A four-byte lead is followed by plain ASCII letters instead of continuation bytes.
  corpus.Add("utf8_truncated_lead.bif", bom + "[T]\r\nk=v\r\nend=x\xF0\x41\x42", {"T"},
             {"k", "end"});
  // The first two bytes of a UTF-8 mark, with no third byte.
  corpus.Add("not_quite_bom.bif", "\xEF\xBB[T]\r\nk=v\r\n", {"T", "\xEF\xBB[T]"}, {"k"});
  // A mark in the middle of the file, at the start of a key.
  corpus.Add("bom_in_middle.bif", "[T]\r\n\xEF\xBB\xBFk=v\r\n", {"T"}, {"k", "\xEF\xBB\xBFk"});

  // UTF-16 in both byte orders: valid text only (the marks decide).
  std::string valid = "[caf" + Utf8(0xE9) + "]\r\nA=1\r\n[" + Utf8(0x4E2D) +
                      "]\r\nk=" + Utf8(0x100) +
                      "\r\n[V]\r\nq=\"x\"\r\nn=0x1F\r\ne=" + Utf8(0x1F600) + "\r\n";
  // The same valid text in both byte orders, so the two files should read alike.
  corpus.Add("utf16le.bif", Utf16(valid, false), {"caf\xE9", "?", "V"}, {"A", "k", "q", "n", "e"});
  corpus.Add("utf16be.bif", Utf16(valid, true), {"caf\xE9", "?", "V"}, {"A", "k", "q", "n", "e"});
  // A NUL unit inside the value; substr(2) drops the second piece's byte-order mark.
  std::string withNul = Utf16("[N]\r\nk=ab", false);
  withNul += std::string("\0\0", 2) + Utf16("cd\r\n", false).substr(2);
  corpus.Add("utf16_nul.bif", withNul, {"N"}, {"k"});
  // A UTF-16 mark and nothing else.
  corpus.Add("utf16_mark_only.bif", "\xFF\xFE", {"", "A"}, {"k"});
  // An odd last byte: the platform makes a character of it and whatever byte
  // follows the file in its memory, so it stands on a line of its own here,
  // where any such character reads the same.
  corpus.Add("utf16le_odd.bif", Utf16("[O]\r\nk=v\r\nz=ab\r\n", false) + "x", {"O"},
             {"k", "z", "x"});
  corpus.Add("utf16be_odd.bif", Utf16("[O]\r\nk=v\r\nz=ab\r\n", true) + "x", {"O"},
             {"k", "z", "x"});
  // The bytes 00 D8 are the unit 0xD800 in little-endian order: a high surrogate with no low one
  // after it.
  corpus.Add(
      "utf16_lone_surrogate.bif",
      Utf16("[S]\r\nk=a", false) + std::string("\x00\xD8", 2) + Utf16("b\r\n", false).substr(2),
      {"S"}, {"k"});
}

// Description-style files in several sizes, a long run of comment lines, and a copy with its
// letter case mixed.
void AddDescriptionCases(CorpusBuilder& corpus) {
  corpus.Add("description_small.bif", MakeDescriptionFile(1, 3, 5));
  corpus.Add("description_lists.bif", MakeDescriptionFile(2, 2, 12));
  // 3000 comment lines without '=' between two sections; the query asks for the comment text as a
  // key.
  corpus.Add("comment_lines.bif", MakeCommentLinesFile(3000), {"NOTES", "LAST"},
             {"k", "; a maker's note on the firmware, without an equals sign"});
  std::string mixed = MakeDescriptionFile(3, 2, 3);
  for (char& ch : mixed) {
    // Lower-cases each capital letter whose offset is a multiple of 3 (adding 32 moves an ASCII
    // capital to its small letter).
    if (ch >= 'A' && ch <= 'Z' && (&ch - mixed.data()) % 3 == 0) ch = static_cast<char>(ch + 32);
  }
  corpus.Add("description_case.bif", mixed);
}

// Noise with the characters that matter to the layout, and descriptions with
// some of their bytes changed.
void AddRandomCases(CorpusBuilder& corpus, unsigned count, unsigned seed) {
  // Every random choice comes from this one generator, so the files depend only on seed and count.
  Random random(seed);
  const std::string specials[] = {
      "[",    "]",    "=",        "\r",  "\n", "\r\n",        std::string(1, '\0'),
      "\"",   "'",    ";",        " ",   "\t", "\x1A",        "\x0B",
      "k",    "K",    "S",        "0x",  "-",  "1",           "\xEF\xBB\xBF",
      "\xE9", "\xC9", "\xFF\xFE", "[S]", "k=", "\r\n[S]\r\n", "#"};
  const std::string base = MakeDescriptionFile(7, 3, 3);
  for (unsigned n = 0; n < count; ++n) {
    std::string text;
    // Kind 0 edits a description, kinds 1 and 2 join layout pieces, kind 4 builds broken UTF-8,
    // and kind 3 falls through to the last branch of random bytes.
    const unsigned kind = n % 5;
    if (kind == 0) {
      // Description with changes.
      text = base;
      // Makes 1 to 20 edits, each a replace, an insert, or an erase of 1 to 8 bytes; an erase that
      // runs past the end stops at the end.
      const unsigned edits = 1 + random.Below(20);
      for (unsigned e = 0; e < edits && !text.empty(); ++e) {
        // at is always below the size, so replace and erase start inside the text.
        const std::size_t at = random.Below(static_cast<unsigned>(text.size()));
        const std::string& piece =
            specials[random.Below(static_cast<unsigned>(std::size(specials)))];
        switch (random.Below(3)) {
          case 0:
            text.replace(at, 1, piece);
            break;
          case 1:
            text.insert(at, piece);
            break;
          default:
            text.erase(at, 1 + random.Below(8));
            break;
        }
      }
    } else if (kind == 1 || kind == 2) {
      // Layout characters and short names.
      const unsigned pieces = random.Below(300);
      for (unsigned p = 0; p < pieces; ++p)
        text += specials[random.Below(static_cast<unsigned>(std::size(specials)))];
    } else if (kind == 4) {
      // Unicode text behind a byte-order mark, with broken sequences.
      text = "\xEF\xBB\xBF";
      const std::string pieces[] = {"\xC3\xA9",         "\xC3",         "\xA9",
                                    "\xE2\x82\xAC",     "\xE2\x82",     "\xF0\x9F\x98\x80",
                                    "\xF0\x9F",         "\xED\xA0\x80", "\xC0\x80",
                                    "\xEF\xBC\x82",     "\xEF\xBC\x91", "\xC4\x80",
                                    "\xF4\x90\x80\x80", "\xFF",         "\xE3\x80\x80"};
      const unsigned length = random.Below(200);
      for (unsigned p = 0; p < length; ++p) {
        // The condition is drawn first and then only one branch runs, so the number of draws for
        // each piece is fixed.
        text += random.OneIn(2) ? specials[random.Below(static_cast<unsigned>(std::size(specials)))]
                                : pieces[random.Below(static_cast<unsigned>(std::size(pieces)))];
      }
    } else {
      // Any bytes at all, sometimes behind a byte-order mark.
      const unsigned size = random.Below(2000);
      // One file in four starts with a UTF-8 mark or with the big-endian UTF-16 mark, half and
      // half.
      if (random.OneIn(4)) text = random.OneIn(2) ? "\xEF\xBB\xBF" : "\xFE\xFF";
      for (unsigned i = 0; i < size; ++i) text += static_cast<char>(random.Below(256));
    }
    char name[32];
    std::snprintf(name, sizeof(name), "random_%03u.bif", n);
    // Every random file gets the same queries, plus whatever the scan finds.
    corpus.Add(name, text, {"S", "s", "", "k"}, {"k", "K", "", "0x", "HW", "FW"});
  }
}

}  // namespace

// The key table is built once. Its order is the order the keys appear in each generated section;
// List entries are stems that take a two-digit index.
const std::vector<DescriptionKey>& DescriptionKeys() {
  using Kind = DescriptionKey::Kind;
  static const std::vector<DescriptionKey> keys = {{"HW", Kind::Text},
                                                   {"PSN", Kind::Text},
                                                   {"ORDER", Kind::Text},
                                                   {"IDENT", Kind::Text},
                                                   {"DESCR", Kind::Text},
                                                   {"MARKING", Kind::Text},
                                                   {"BOOTMODE", Kind::Integer},
                                                   {"FW_BOOT_DELAY", Kind::Integer},
                                                   {"FASTCODE", Kind::Text},
                                                   {"FWL_INDEX", Kind::Integer},
                                                   {"FWL", Kind::Text},
                                                   {"FW_VERSION", Kind::Text},
                                                   {"FW", Kind::Text},
                                                   {"FW_", Kind::List},
                                                   {"PARAM", Kind::Text},
                                                   {"COMM_FWL_INIT", Kind::Text},
                                                   {"COMM_BOOTMODE", Kind::Text},
                                                   {"COMM_FWL_USE", Kind::Text},
                                                   {"BOOTACK_", Kind::List},
                                                   {"CODEROM_", Kind::List},
                                                   {"RAM_", Kind::List},
                                                   {"NOVRAM_", Kind::List},
                                                   {"SEEPROM_", Kind::List},
                                                   {"PEEPROM_", Kind::List},
                                                   {"DATAROM_", Kind::List},
                                                   {"SNFILE", Kind::Text},
                                                   {"SNFNC", Kind::Text},
                                                   {"CHECKSNRANGE", Kind::Integer},
                                                   {"NETIDDESC", Kind::Text},
                                                   {"READ_NODE_ID", Kind::Integer},
                                                   {"SWITCH", Kind::Integer},
                                                   {"NOFWSTART", Kind::Integer},
                                                   {"RTC", Kind::Integer},
                                                   {"EXTRACTFILES", Kind::Integer}};
  return keys;
}

// The index has at least two digits: stem "RAM_" with 5 gives "RAM_05", and with 100 gives
// "RAM_100".
std::string DescriptionListKey(const char* stem, unsigned index) {
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%02u", index);
  return std::string(stem) + digits;
}

// Built once when first called. Each List stem becomes 256 names, indices 0 to 255, and every
// other key stays a single name.
const std::vector<DescriptionKeyNames>& DescriptionReadNames() {
  static const std::vector<DescriptionKeyNames> names = [] {
    std::vector<DescriptionKeyNames> made;
    for (const DescriptionKey& key : DescriptionKeys()) {
      DescriptionKeyNames entry{key.kind, {}};
      if (key.kind == DescriptionKey::Kind::List) {
        for (unsigned index = 0; index < 256; ++index)
          entry.names.push_back(DescriptionListKey(key.name, index));
      } else {
        entry.names.emplace_back(key.name);
      }
      made.push_back(std::move(entry));
    }
    return made;
  }();
  return names;
}

// fileIndex wraps at 1000; fileIndex 7 with section 2 gives "KBR-007-002".
std::vector<std::string> DescriptionSectionNames(unsigned fileIndex, unsigned sections) {
  std::vector<std::string> names;
  for (unsigned s = 0; s < sections; ++s) {
    char name[48];
    std::snprintf(name, sizeof(name), "KBR-%03u-%03u", fileIndex % 1000, s);
    names.push_back(name);
  }
  return names;
}

// A comment line first, then one section per name, each holding every table key in table order and
// followed by a blank line.
std::string MakeDescriptionFile(unsigned fileIndex, unsigned sections, unsigned listLength) {
  std::string text = "; firmware description " + std::to_string(fileIndex) + "\r\n";
  const std::vector<std::string> names = DescriptionSectionNames(fileIndex, sections);
  for (unsigned s = 0; s < sections; ++s) {
    const std::string id = std::to_string(fileIndex) + "." + std::to_string(s);
    // fileIndex 1 with section 0 gives "ab-11"; the numbers stay from 10 to 99.
    const std::string type = "ab-" + std::to_string(10 + (fileIndex + s) % 90);
    text += "[" + names[s] + "]\r\n";
    for (const DescriptionKey& key : DescriptionKeys()) {
      const std::string name = key.name;
      if (key.kind == DescriptionKey::Kind::Integer) {
        // For fileIndex 1, section 0 and BOOTMODE (8 letters), the value is (31 + 0 + 8) % 1000 =
        // 39.
        text += name + "=" + std::to_string((fileIndex * 31 + s * 7 + name.size()) % 1000) + "\r\n";
      } else if (key.kind == DescriptionKey::Kind::List) {
        // Each List stem is written listLength times, with indices starting at 0.
        for (unsigned i = 0; i < listLength; ++i) {
          std::string value;
          if (name == "FW_") {
            value = ".\\bus\\" + type + "\\fw\\part" + std::to_string(i) + ".hex";
          } else if (name == "CODEROM_") {
            // For i = 0, this gives "0x1000,0,2,0x8000,100"; the digits after 0x come from decimal
            // numbers.
            value = "0x" + std::to_string(1000 + i) + "," + std::to_string(i) + ",2,0x8000," +
                    std::to_string(100 + i);
          } else {
            // For RAM_ with i = 1, this gives "0x2016,0x65 ; RAM_ block 1".
            value = "0x" + std::to_string(2000 + i * 16) + ",0x" + std::to_string(64 + i) + " ; " +
                    name + " block " + std::to_string(i);
          }
          text += DescriptionListKey(key.name, i) + "=" + value + "\r\n";
        }
      } else if (name == "FW") {
        text += "FW=.\\bus\\" + type + "\\firmware\\app_" + id + ".hex\r\n";
      } else if (name == "FWL") {
        text += "FWL=.\\bus\\" + type + "\\loader\\fwl_" + id + ".hex\r\n";
      } else if (name == "PARAM") {
        text += "PARAM=.\\bus\\" + type + "\\param\\par_" + id + ".bpf\r\n";
      } else if (name == "FASTCODE") {
        text += "FASTCODE=0x100,0x80," + std::to_string(s % 10) + "\r\n";
      } else {
        // The other Text keys have blanks around '=' and a trailing comment, such as "HW = HW of
        // KBR-001-000 ; maker's note".
        text += name + " = " + name + " of " + names[s] + " ; maker's note\r\n";
      }
    }
    text += "\r\n";
  }
  return text;
}

std::string MakeCommentLinesFile(unsigned count) {
  static const std::string kLine = "; a maker's note on the firmware, without an equals sign\r\n";
  std::string text = "[NOTES]\r\n";
  // Reserves the whole size ahead, so the loop never reallocates.
  text.reserve(text.size() + kLine.size() * count + 16);
  for (unsigned i = 0; i < count; ++i) text += kLine;
  return text + "[LAST]\r\nk=v\r\n";
}

// Fixed cases come first and random files last, so the fixed files keep their positions whatever
// randomFiles is.
std::vector<ProfileCorpusFile> MakeProfileCorpus(unsigned randomFiles, unsigned seed) {
  CorpusBuilder corpus;
  AddLayoutCases(corpus);
  AddBlankCases(corpus);
  AddQuoteCases(corpus);
  AddCaseCases(corpus);
  AddIntegerCases(corpus);
  AddManySectionCases(corpus);
  AddUnicodeCases(corpus);
  AddDescriptionCases(corpus);
  AddRandomCases(corpus, randomFiles, seed);
  return corpus.Take();
}
