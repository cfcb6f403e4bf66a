// Whether a description file may be read through the profile functions at
// all. Some files crash the platform's profile functions, make them read
// something other than the file, or make them wait for ever; the check
// refuses those before anything reads them, and says why. It opens the file
// once and reads it once, from start to end, and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

enum class DescriptionRefusalKind {
  NameNotInCodePage,   // '?' or '*' in the path: a name the ANSI code page cannot hold
  DeviceName,          // CON, NUL, COM1, ...: the system opens the device instead
  PathTooLong,         // the system reads no section from such a path
  NotRegularFile,      // a folder, pipe, socket or device
  Unreadable,          // missing, no permission, or a read failed
  TooLarge,            // more than kMaxDescriptionBytes
  SectionNameTooLong,  // the profile functions crash on such a name
};

struct DescriptionRefusal {
  DescriptionRefusalKind kind;
  std::string reason;  // one sentence: what is wrong, with its figures
};

// The size limit of a description file: 16 MiB. Real descriptions have a few
// hundred bytes per section, so even 256 sections (all that the loader reads
// of a file) stay far below 1 MiB. The platform's profile functions hold a
// file in about five times its size and look through a section's lines on
// every read; at 16 MiB a package still loads in seconds and some hundred MB,
// while a file of 1 GiB took 5 GB and 39 s (and one of 4 GiB or more is read
// only in part).
constexpr std::uint64_t kMaxDescriptionBytes = std::uint64_t{16} << 20;

// The longest section name the platform's profile functions survive: a name
// of 32,767 characters or more, as they hand it back in the ANSI code page,
// crashes them when it is read.
constexpr std::size_t kMaxSectionNameLength = 32766;

// The longest full path of a description file that the platform reads; from
// 260 characters on (MAX_PATH) it reads no section.
constexpr std::size_t kMaxDescriptionPathLength = 259;

// Checks the file at path (the program's form, as the scan gives it). No value
// when it is safe to read; a file that is refused must not be read through the
// profile functions at all.
std::optional<DescriptionRefusal> CheckDescriptionFile(const std::string& path);

// The part of the check that looks at the file's bytes (size and section
// names), for bytes already in memory.
std::optional<DescriptionRefusal> CheckDescriptionBytes(const std::string& bytes);

// The longest section name in the bytes of a description file, counted as the
// platform hands names back: the text between the '[' that opens a line and
// the line's last ']', without the blanks around it and cut at a NUL, in
// characters of the ANSI code page after the file's byte-order mark (if any)
// has been applied: a character the code page lacks is one '?', one above
// U+FFFF two. line is set to the line it is on (1 for the first).
std::size_t LongestSectionName(const std::string& bytes, std::size_t* line = nullptr);
