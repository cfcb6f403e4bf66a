// Character searches and edits on ANSI byte strings that step over double-byte
// characters, so that a trail byte is never taken for a separator.
#pragma once

#include <cstdarg>
#include <string>

// The file name of a path: the text after its last backslash (all of it
// without one).
std::string FileNameOf(const std::string& path);

// Upper (lower) case of the ASCII letters alone: how the platform's file
// names and profile names match regardless of case.
std::string AsciiUpper(std::string text);
std::string AsciiLower(std::string text);
char AsciiLowerChar(char ch);
bool EqualsAsciiNoCase(const std::string& a, const std::string& b);

// The value of a lower-case hex digit ('0'-'9', 'a'-'f'), -1 for any other
// character: the program writes its hex numbers and digests in lower case.
int LowerHexDigitValue(char ch);

// A character of a path as the platform compares paths: '/' is '\', and
// ASCII letters match regardless of case.
char FoldPathChar(char ch);

// Position of the first / last occurrence of ch, or std::string::npos.
std::string::size_type MbFindFirst(const std::string& text, char ch);
std::string::size_type MbFindLast(const std::string& text, char ch);

// Replaces every occurrence of from by to, in one pass from the left over
// non-overlapping occurrences; replaced text is not scanned again. Returns
// the number of replacements.
int ReplaceAll(std::string& text, const std::string& from, const std::string& to);

// Removes every occurrence of ch (CString::Remove).
int RemoveChar(std::string& text, char ch);

// Upper case of the ANSI code page's letters (CString::MakeUpper).
std::string MakeUpperAnsi(std::string text);

// printf-style formatting of text arguments (CString::Format).
std::string FormatTextV(const char* format, va_list args);
std::string FormatText(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
