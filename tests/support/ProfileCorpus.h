// Generated profile files shaped like firmware descriptions: the corpus of
// layout cases on which the portable profile reader must agree with the
// platform (line ends, blanks, quotes, letter case, duplicates, headers,
// integers, long values, binary bytes, byte-order marks), the seed of the
// reader's fuzz target, and the package that the benchmarks read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ProfileCorpusFile {
  std::string name;   // a file name, unique within the corpus
  std::string bytes;  // the whole file
  // Names worth asking for besides those the file lists: case variants,
  // names with blanks around them, names that are not there.
  std::vector<std::string> sections;
  std::vector<std::string> keys;
};

// Every case, then count pseudo-random files (mutated descriptions and plain
// noise) made from seed. The same arguments give the same files.
std::vector<ProfileCorpusFile> MakeProfileCorpus(unsigned randomFiles = 200, unsigned seed = 1);

// The keys of a description section, in the order in which the description
// reader reads them.
struct DescriptionKey {
  enum class Kind { Text, Integer, List };
  const char* name;  // a list's stem, such as "FW_" for FW_00, FW_01, ...
  Kind kind;
};
const std::vector<DescriptionKey>& DescriptionKeys();

// "FW_" and 7 gives "FW_07"; indices from 100 on have three digits.
std::string DescriptionListKey(const char* stem, unsigned index);

// A description file with sections sections, every key present, every list
// with listLength entries; fileIndex makes the names and values differ.
std::string MakeDescriptionFile(unsigned fileIndex, unsigned sections, unsigned listLength);

// A description section of count comment lines (lines without '='), then a
// second section with one key "k": a reader that looks for each line's '='
// anew from the line's start reads this in time that grows with the square
// of count.
std::string MakeCommentLinesFile(unsigned count);

// The section names of MakeDescriptionFile, in file order.
std::vector<std::string> DescriptionSectionNames(unsigned fileIndex, unsigned sections);

// The names the description reader asks for, made once: a text or integer
// key's name, or a list's 256 entry names.
struct DescriptionKeyNames {
  DescriptionKey::Kind kind;
  std::vector<std::string> names;
};
const std::vector<DescriptionKeyNames>& DescriptionReadNames();

// Reads one section as the description reader does: every key in order, each
// list up to its first missing index (256 at most). readText(key) returns the
// value's length (0 when missing), readInteger(key) the integer. Returns the
// number of calls made. The names are made beforehand, so that a benchmark
// times the reads rather than the making of names.
template <typename ReadText, typename ReadInteger>
unsigned ReadDescriptionSection(ReadText readText, ReadInteger readInteger) {
  unsigned calls = 0;
  for (const DescriptionKeyNames& key : DescriptionReadNames()) {
    switch (key.kind) {
      case DescriptionKey::Kind::Text:
        readText(key.names.front());
        ++calls;
        break;
      case DescriptionKey::Kind::Integer:
        readInteger(key.names.front());
        ++calls;
        break;
      case DescriptionKey::Kind::List:
        for (const std::string& name : key.names) {
          ++calls;
          if (readText(name) == 0) break;
        }
        break;
    }
  }
  return calls;
}
