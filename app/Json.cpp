/*
 * Writes JSON text. JsonQuote turns any byte string into a quoted literal that is valid UTF-8.
 * JsonWriter appends tokens to m_text and keeps a stack of levels that records, for each open
 * container, whether it stays on one line and whether it has a member yet. Every value call goes
 * through BeforeValue, which places the comma and line break. Key sets m_afterKey so that the
 * value after it follows the colon directly. Callers pair each Begin with its End and give a Key
 * before each object member.
 */
#include "app/Json.h"

#include <cstdio>

namespace {

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// Length of the well-formed UTF-8 sequence at text[i], or 0 when there is none
// (overlong forms, surrogates and values above U+10FFFF are not well-formed).
std::size_t SequenceLength(const std::string& text, std::size_t i) {
  // Bytes past the end read as 0, which fails every range check below, so a sequence cut short by
  // the end of the string yields 0.
  const auto at = [&](std::size_t k) {
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
  };
  const unsigned lead = at(0);
  if (lead < 0x80) return 1;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The second byte's range is narrowed only where it decides validity: E0 needs A0..BF (no
    // overlong forms), ED needs 80..9F (no surrogates), F0 needs 90..BF, and F4 needs 80..8F
    // (nothing above U+10FFFF).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Example: E2 82 AC passes with length 3, while E0 80 80 fails here on its second byte.
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (!IsContinuation(static_cast<unsigned char>(at(k)))) return 0;
  return length;
}

}  // namespace

std::string JsonQuote(const std::string& utf8) {
  std::string quoted;
  quoted.reserve(utf8.size() + 2);
  quoted.push_back('"');
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = SequenceLength(utf8, i);
    // An ill-formed byte is replaced on its own and the scan resumes at the next byte, so C3
    // followed by 41 gives U+FFFD then "A".
    if (length == 0) {
      quoted += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (length > 1) {
      quoted.append(utf8, i, length);
      i += length;
      continue;
    }
    switch (byte) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\b':
        quoted += "\\b";
        break;
      case '\f':
        quoted += "\\f";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (byte < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", byte);
          quoted += escape;
        } else {
          quoted.push_back(static_cast<char>(byte));
        }
    }
    ++i;
  }
  quoted.push_back('"');
  return quoted;
}

void JsonWriter::NewLine() {
  m_text.push_back('\n');
  // The indent is two spaces per open container.
  m_text.append(2 * m_levels.size(), ' ');
}

void JsonWriter::BeforeValue() {
  // A value after a key takes no separator, because Key already placed the comma and line break.
  if (m_afterKey) {
    m_afterKey = false;
    return;
  }
  if (m_levels.empty()) return;
  Level& level = m_levels.back();
  // One-line containers separate members with ", "; the others put each member on its own line.
  if (!level.empty) m_text.push_back(',');
  if (level.oneLine) {
    if (!level.empty) m_text.push_back(' ');
  } else {
    NewLine();
  }
  level.empty = false;
}

void JsonWriter::BeginContainer(char open, bool oneLine) {
  BeforeValue();
  m_text.push_back(open);
  // A container inside a one-line container is one-line too, so oneLine reaches everything nested
  // in it.
  const bool inherited = !m_levels.empty() && m_levels.back().oneLine;
  m_levels.push_back(Level{oneLine || inherited, true});
}

void JsonWriter::EndContainer(char close) {
  const Level level = m_levels.back();
  m_levels.pop_back();
  // An empty container closes on the same line, giving {} or [].
  if (!level.empty && !level.oneLine) NewLine();
  m_text.push_back(close);
  if (m_levels.empty()) m_text.push_back('\n');
}

JsonWriter& JsonWriter::BeginObject(bool oneLine) {
  BeginContainer('{', oneLine);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  EndContainer('}');
  return *this;
}

JsonWriter& JsonWriter::BeginArray(bool oneLine) {
  BeginContainer('[', oneLine);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  EndContainer(']');
  return *this;
}

JsonWriter& JsonWriter::Key(const std::string& name) {
  BeforeValue();
  m_text += JsonQuote(name);
  m_text += ": ";
  m_afterKey = true;
  return *this;
}

JsonWriter& JsonWriter::String(const std::string& utf8) {
  BeforeValue();
  m_text += JsonQuote(utf8);
  return *this;
}

JsonWriter& JsonWriter::Unsigned(std::uint64_t value) {
  BeforeValue();
  m_text += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  m_text += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  m_text += "null";
  return *this;
}
