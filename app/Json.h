// A small JSON writer for the command line's reports: two-space indentation,
// strings given in UTF-8 and written as valid UTF-8 whatever they hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The string as a JSON string literal: quotes, backslashes and control
// characters escaped; every byte that is not part of a well-formed UTF-8
// sequence becomes U+FFFD.
std::string JsonQuote(const std::string& utf8);

class JsonWriter {
 public:
  // A container opened with oneLine keeps its members (and everything inside
  // them) on one line.
  JsonWriter& BeginObject(bool oneLine = false);
  JsonWriter& EndObject();
  JsonWriter& BeginArray(bool oneLine = false);
  JsonWriter& EndArray();

  // The name of the next member of the current object.
  JsonWriter& Key(const std::string& name);

  JsonWriter& String(const std::string& utf8);
  JsonWriter& Unsigned(std::uint64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  // The document so far, ending with a line break once the outermost
  // container is closed.
  const std::string& Text() const { return m_text; }

 private:
  struct Level {
    bool oneLine;
    bool empty;
  };
  void BeginContainer(char open, bool oneLine);
  void EndContainer(char close);
  void BeforeValue();
  void NewLine();

  std::vector<Level> m_levels;
  bool m_afterKey = false;
  std::string m_text;
};
