// Description files whose longest section name sits at the length where the
// platform's profile functions start to crash, in every form that changes how
// the platform counts it: blanks, a NUL, the last ']', code page 1252 bytes,
// UTF-8 and UTF-16 with their byte-order marks, characters the code page
// lacks, characters above U+FFFF, broken UTF-8.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

struct SectionNameCase {
  const char* name;
  std::string bytes;
  std::size_t longest;  // the longest name as the platform lists it, in ANSI characters
};

const std::vector<SectionNameCase>& SectionNameCases();

// Test output names a case by its name (the bytes run to megabytes).
inline void PrintTo(const SectionNameCase& c, std::ostream* os) { *os << c.name; }
