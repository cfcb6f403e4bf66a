// What package authors get wrong, found by reading a package the way the
// installer reads it: description files refused before anything reads them,
// sections the loader never reaches (after the 256th, or beyond its list of
// names), sections without a coupler type, files named but missing (or named
// in another letter case), files nothing (or only an unread section) names,
// paths the installer refuses or puts into the root itself, values cut at 255
// characters, lists with a gap, section names that the reader splits or that
// two descriptions share.
#pragma once

#include <optional>
#include <string>
#include <vector>

// error: Setup would install wrongly or not at all. warning: suspicious.
enum class ProblemSeverity { Error, Warning };
// "error", "warning".
const char* SeverityName(ProblemSeverity severity);

// Each kind of problem, with a code that stays the same across versions (the
// README's table says what each finds; docs/schema/inspect.schema.json lists
// the codes).
enum class ProblemKind {
  DescriptionRefused,
  SectionsNotRead,
  NoCouplerType,
  FileMissing,
  FileOtherCase,
  FileNotNamed,
  FileOnlyInUnreadSections,
  DescriptionWithoutSection,
  PathRefused,
  FileInRoot,
  PathCut,
  ValueCut,
  ListGap,
  SectionNameWithHash,
  SectionTwiceInFile,
  SectionInTwoFiles,
};

struct ProblemKindInfo {
  ProblemKind kind;
  const char* code;
  ProblemSeverity severity;
};
// Every kind, in the order above.
const std::vector<ProblemKindInfo>& ProblemKinds();
const ProblemKindInfo& InfoOf(ProblemKind kind);

struct PackageProblem {
  ProblemKind kind;
  std::string file;     // the description file, or the package file concerned
  std::string section;  // "" when the problem is not of one section
  std::string key;      // "" when it is not of one key
  std::optional<int> line;  // in the description file: the key's, else the section's line
  std::string message;

  const char* Code() const { return InfoOf(kind).code; }
  ProblemSeverity Severity() const { return InfoOf(kind).severity; }
};

// Lints the package in packageDir, in scan order: the description files'
// section names, then each section's keys, then the package's files. The
// same problem is reported once.
std::vector<PackageProblem> LintPackage(const std::string& packageDir);
