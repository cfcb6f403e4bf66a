#include "platform/posix/profile_parser.h"

#include "platform/posix/byte_positions.h"
#include "platform/posix/profile_codepage.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace profile {
// Not an unnamed namespace: the Windows benchmark compiles this file into its
// own, and the parser's member templates use these types.
namespace parsing {

// GetPrivateProfileIntA reads the value through a buffer of this many
// characters, so at most 29 of them reach the conversion.
constexpr std::uint32_t kIntBufferSize = 30;

template <typename Unit>
bool IsBlank(Unit unit) {
  return (unit >= 0x09 && unit <= 0x0D) || unit == 0x1A || unit == 0x20;
}

template <typename Unit>
Unit LowerAscii(Unit unit) {
  return (unit >= 'A' && unit <= 'Z') ? static_cast<Unit>(unit + ('a' - 'A')) : unit;
}

template <typename Unit>
std::uint32_t HashName(const Unit* name, std::size_t length) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < length; ++i) {
    hash ^= static_cast<std::uint32_t>(LowerAscii(name[i]));
    hash *= 16777619u;
  }
  return hash;
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The eight bytes with 'A'-'Z' turned into 'a'-'z'.
std::uint64_t LowerAsciiWord(std::uint64_t word) {
  const std::uint64_t low = word & ~kHighBits;
  const std::uint64_t atLeastA = low + (0x80 - 'A') * kEveryByte;
  const std::uint64_t aboveZ = low + (0x80 - 'Z' - 1) * kEveryByte;
  const std::uint64_t upper = atLeastA & ~aboveZ & ~word & kHighBits;
  return word | (upper >> 2);
}

// Names of code page 1252 text are hashed eight bytes at a time; tail(bytes,
// count) gives the last one to seven bytes as a little-endian load would.
template <typename Tail>
std::uint32_t HashWords(const unsigned char* name, std::size_t length, Tail tail) {
  std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ length;
  auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ LowerAsciiWord(word)) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 29;
  };
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, name + i, sizeof(word));
    mix(word);
  }
  if (i < length) mix(tail(name + i, length - i));
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// The last bytes of a name read one size at a time, never past its end.
std::uint64_t TailWord(const unsigned char* tail, std::size_t rest) {
  std::uint64_t word = 0;
  std::size_t shift = 0;
  if (rest & 4) {
    std::uint32_t four;
    std::memcpy(&four, tail, sizeof(four));
    word = four;
    tail += 4;
    shift = 32;
  }
  if (rest & 2) {
    std::uint16_t two;
    std::memcpy(&two, tail, sizeof(two));
    word |= std::uint64_t{two} << shift;
    tail += 2;
    shift += 16;
  }
  if (rest & 1) word |= std::uint64_t{*tail} << shift;
  return word;
}

template <>
std::uint32_t HashName(const unsigned char* name, std::size_t length) {
  return HashWords(name, length, TailWord);
}

// HashName of a name inside the file's text, which goes on for at least
// eight more bytes: the last bytes come with one load and a mask instead of
// a branch for each of their sizes.
template <typename Unit>
std::uint32_t HashNameInText(const Unit* name, std::size_t length, std::size_t) {
  return HashName(name, length);
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
template <>
std::uint32_t HashNameInText(const unsigned char* name, std::size_t length, std::size_t available) {
  if (available < length + 8) return HashName(name, length);
  return HashWords(name, length, [](const unsigned char* tail, std::size_t rest) {
    std::uint64_t word;
    std::memcpy(&word, tail, sizeof(word));
    return word & (~std::uint64_t{0} >> (64 - 8 * rest));
  });
}
#endif

// Where a text of any unit holds one of two values, one unit at a time; code
// page 1252 text has BytePositions.
template <typename Unit>
class UnitPositions {
 public:
  UnitPositions(const Unit* text, std::size_t length, Unit first, Unit second)
      : m_text(text), m_length(length), m_first(first), m_second(second) {}
  std::size_t NextFrom(std::size_t from) const {
    while (from < m_length && m_text[from] != m_first && m_text[from] != m_second) ++from;
    return from;
  }

 private:
  const Unit* m_text;
  std::size_t m_length;
  Unit m_first;
  Unit m_second;
};

template <typename Unit>
struct PositionsOf {
  using Type = UnitPositions<Unit>;
};

template <>
struct PositionsOf<unsigned char> {
  using Type = BytePositions;
};

// The first byte of value in [pos, end), or end. Eight bytes at a time: the C
// library's memchr is a plain byte loop on some systems the program runs on.
std::size_t FindByte(const unsigned char* text, std::size_t pos, std::size_t end,
                     unsigned char value) {
  const std::uint64_t pattern = value * kEveryByte;
  for (; pos + 8 <= end; pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + pos, sizeof(word));
    const std::uint64_t x = word ^ pattern;
    if ((((x - kEveryByte) & ~x) & kHighBits) != 0) break;
  }
  while (pos < end && text[pos] != value) ++pos;
  return pos;
}

std::uint32_t Mix(std::uint32_t hash) {
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  hash ^= hash >> 16;
  return hash;
}

std::uint32_t SectionHash(std::uint32_t nameHash) { return Mix(nameHash); }

std::uint32_t KeyHash(std::uint32_t nameHash) { return Mix(nameHash ^ 0x9E3779B9u); }

template <typename Unit>
bool SameName(const Unit* left, const Unit* right, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (left[i] != right[i] && LowerAscii(left[i]) != LowerAscii(right[i])) return false;
  }
  return true;
}

// Names of code page 1252 text are compared eight bytes at a time.
template <>
bool SameName(const unsigned char* left, const unsigned char* right, std::size_t length) {
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t a;
    std::uint64_t b;
    std::memcpy(&a, left + i, sizeof(a));
    std::memcpy(&b, right + i, sizeof(b));
    if (a != b && LowerAsciiWord(a) != LowerAsciiWord(b)) return false;
  }
  for (; i < length; ++i) {
    if (left[i] != right[i] && LowerAscii(left[i]) != LowerAscii(right[i])) return false;
  }
  return true;
}

// A name or value ends at its first NUL character.
template <typename Unit>
std::size_t CutAtNul(const Unit* text, std::size_t start, std::size_t end) {
  for (std::size_t i = start; i < end; ++i) {
    if (text[i] == 0) return i;
  }
  return end;
}

template <>
std::size_t CutAtNul(const unsigned char* text, std::size_t start, std::size_t end) {
  return FindByte(text, start, end, 0);
}

// Text files rarely hold a NUL: one look at the whole text spares the look at
// each name and value.
template <typename Unit>
bool HoldsNul(const Unit* text, std::size_t length) {
  return CutAtNul(text, 0, length) < length;
}

template <>
bool HoldsNul(const unsigned char* text, std::size_t length) {
  return BytePositions(text, length, 0, 0).NextFrom(0) < length;
}

// strlen for the short names and defaults of a read. The C library's own is
// a call into a system library on some systems the program runs on, which
// costs more than the loop for names of a dozen characters.
std::size_t NameLength(const unsigned char* text) {
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

char ToAnsi(unsigned char unit) { return static_cast<char>(unit); }
char ToAnsi(char16_t unit) { return UnicodeToAnsi(unit); }

unsigned char FromAnsi(unsigned char unit, unsigned char) { return unit; }
char16_t FromAnsi(unsigned char unit, char16_t) { return AnsiToUnicode(unit); }

// Whether a caller's text is the one it gave before, byte for byte.
bool SameQuery(const char* query, const std::string& last) {
  for (const char ch : last) {
    if (*query++ != ch) return false;
  }
  return *query == '\0';
}

// Whether a caller's name, once trimmed, is this name of the file's (which
// is trimmed and holds no NUL), letters in either case.
template <typename Unit>
bool IsQueryFor(const char* query, const Unit* name, std::size_t length) {
  const auto* units = reinterpret_cast<const unsigned char*>(query);
  for (std::size_t i = 0; i < length; ++i) {
    const Unit unit = FromAnsi(units[i], Unit{});
    if (units[i] == 0 || (unit != name[i] && LowerAscii(unit) != LowerAscii(name[i]))) return false;
  }
  units += length;
  while (IsBlank(*units)) ++units;
  return *units == 0;
}

// A section or key name given by the caller, in the units of the file's text
// and without surrounding blanks, as the platform compares it.
template <typename Unit>
class QueryName;

template <>
class QueryName<unsigned char> {
 public:
  explicit QueryName(const char* text) {
    const auto* begin = reinterpret_cast<const unsigned char*>(text ? text : "");
    const unsigned char* end = begin + NameLength(begin);
    while (begin < end && IsBlank(*begin)) ++begin;
    while (end > begin && IsBlank(end[-1])) --end;
    m_data = begin;
    m_length = static_cast<std::size_t>(end - begin);
  }
  const unsigned char* Data() const { return m_data; }
  std::size_t Length() const { return m_length; }

 private:
  const unsigned char* m_data;
  std::size_t m_length;
};

template <>
class QueryName<char16_t> {
 public:
  explicit QueryName(const char* text) {
    QueryName<unsigned char> ansi(text);
    m_units.reserve(ansi.Length());
    for (std::size_t i = 0; i < ansi.Length(); ++i)
      m_units.push_back(AnsiToUnicode(ansi.Data()[i]));
  }
  const char16_t* Data() const { return m_units.data(); }
  std::size_t Length() const { return m_units.size(); }

 private:
  std::u16string m_units;
};

// The part of a value that the platform copies into a buffer of size
// characters (size >= 1). Of a value in matching quotes it drops the opening
// quote, copies what fits, and then drops the last character copied when the
// size is at least the length of what follows the opening quote: that is the
// closing quote when it fitted, and for a value one character too long the
// last character that fitted. Longer values keep their closing quote's place.
struct CopiedPart {
  std::size_t start;
  std::size_t length;
};

template <typename Unit>
CopiedPart CopyEntry(const Unit* value, std::size_t length, bool stripQuotes, std::uint32_t size) {
  std::size_t start = 0;
  bool quoted = false;
  if (stripQuotes && length >= 2 && (value[0] == '"' || value[0] == '\'') &&
      value[length - 1] == value[0]) {
    quoted = true;
    start = 1;
  }
  const std::size_t rest = length - start;
  std::size_t copied = std::min<std::size_t>(rest, size - 1);
  if (quoted && size >= rest && copied > 0) --copied;
  return CopiedPart{start, copied};
}

template <typename Unit>
std::uint32_t WriteAnsi(const Unit* units, std::size_t length, char* buffer) {
  for (std::size_t i = 0; i < length; ++i) buffer[i] = ToAnsi(units[i]);
  buffer[length] = '\0';
  return static_cast<std::uint32_t>(length);
}

template <>
std::uint32_t WriteAnsi(const unsigned char* units, std::size_t length, char* buffer) {
  // Values are short, so a loop beats a call of memmove. A caller may pass a
  // default that lies in its own buffer, ahead of where it is copied to.
  const auto* from = reinterpret_cast<const char*>(units);
  const auto target = reinterpret_cast<std::uintptr_t>(buffer);
  const auto source = reinterpret_cast<std::uintptr_t>(from);
  if (target <= source || target >= source + length) {
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, from + i, sizeof(word));
      std::memcpy(buffer + i, &word, sizeof(word));
    }
    for (; i < length; ++i) buffer[i] = from[i];
  } else {
    for (std::size_t i = length; i-- > 0;) buffer[i] = from[i];
  }
  buffer[length] = '\0';
  return static_cast<std::uint32_t>(length);
}

// The platform's text-to-integer conversion with base 0: blanks and control
// characters skipped, one sign, a "0b", "0o" or "0x" prefix in lower case,
// then digits up to the first other character, wrapping modulo 2^32.
template <typename Unit>
std::uint32_t TextToInteger(const Unit* text, std::size_t length) {
  std::size_t i = 0;
  while (i < length && text[i] <= ' ') ++i;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint32_t base = 10;
  if (length - i >= 2 && text[i] == '0') {
    if (text[i + 1] == 'b') {
      base = 2;
    } else if (text[i + 1] == 'o') {
      base = 8;
    } else if (text[i + 1] == 'x') {
      base = 16;
    }
    if (base != 10) i += 2;
  }
  std::uint32_t total = 0;
  for (; i < length; ++i) {
    const Unit unit = text[i];
    std::uint32_t digit = 99;
    if (unit >= '0' && unit <= '9') {
      digit = static_cast<std::uint32_t>(unit - '0');
    } else if (unit >= 'A' && unit <= 'Z') {
      digit = static_cast<std::uint32_t>(unit - 'A') + 10;
    } else if (unit >= 'a' && unit <= 'z') {
      digit = static_cast<std::uint32_t>(unit - 'a') + 10;
    }
    if (digit >= base) break;
    total = total * base + digit;
  }
  return negative ? 0u - total : total;
}

}  // namespace parsing

using namespace parsing;

// --- HashIndex --------------------------------------------------------------

// Makes room for count entries at a load of at most three quarters.
void ProfileParser::HashIndex::Reserve(std::size_t count) {
  const std::size_t capacity = CapacityFor(count);
  if (capacity > m_slots.size()) {
    std::vector<std::uint64_t> old = std::move(m_slots);
    m_slots.assign(capacity, 0);
    m_count = 0;
    for (std::uint64_t slot : old) {
      if (slot != 0) {
        Insert(static_cast<std::uint32_t>(slot >> 32), static_cast<std::uint32_t>(slot) - 1);
      }
    }
  }
}

std::size_t ProfileParser::HashIndex::CapacityFor(std::size_t count) {
  std::size_t capacity = 16;
  while (capacity * 3 < count * 4) capacity *= 2;
  return capacity;
}

void ProfileParser::HashIndex::Clear(std::size_t expected) {
  m_slots.assign(CapacityFor(expected), 0);
  m_count = 0;
}

template <typename Matches>
bool ProfileParser::HashIndex::InsertUnlessFound(std::uint32_t hash, std::uint32_t index,
                                                 Matches matches) {
  if ((m_count + 1) * 4 > m_slots.size() * 3) Reserve(m_slots.size() + 1);
  const std::size_t mask = m_slots.size() - 1;
  std::size_t i = hash & mask;
  for (;; i = (i + 1) & mask) {
    const std::uint64_t slot = m_slots[i];
    if (slot == 0) break;
    if (static_cast<std::uint32_t>(slot >> 32) == hash &&
        matches(static_cast<std::uint32_t>(slot) - 1)) {
      return false;
    }
  }
  m_slots[i] = (static_cast<std::uint64_t>(hash) << 32) | (static_cast<std::uint64_t>(index) + 1);
  ++m_count;
  return true;
}

template <typename Matches>
std::int64_t ProfileParser::HashIndex::Find(std::uint32_t hash, Matches matches) const {
  if (m_slots.empty()) return -1;
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = m_slots[i];
    if (slot == 0) return -1;
    if (static_cast<std::uint32_t>(slot >> 32) == hash) {
      const std::uint32_t index = static_cast<std::uint32_t>(slot) - 1;
      if (matches(index)) return index;
    }
  }
}

void ProfileParser::HashIndex::Insert(std::uint32_t hash, std::uint32_t index) {
  if ((m_count + 1) * 4 > m_slots.size() * 3) Reserve(m_slots.size() + 1);
  const std::size_t mask = m_slots.size() - 1;
  std::size_t i = hash & mask;
  while (m_slots[i] != 0) i = (i + 1) & mask;
  m_slots[i] = (static_cast<std::uint64_t>(hash) << 32) | (static_cast<std::uint64_t>(index) + 1);
  ++m_count;
}

// --- Parsing ------------------------------------------------------------------

namespace {

template <typename Item>
void ShrinkIfHalfUnused(std::vector<Item>& items) {
  if (items.capacity() > items.size() * 2) items.shrink_to_fit();
}

bool HasUtf8Mark(const unsigned char* raw, std::size_t size) {
  return size >= 3 && raw[0] == 0xEF && raw[1] == 0xBB && raw[2] == 0xBF;
}

bool HasUtf16Mark(const unsigned char* raw, std::size_t size) {
  return size >= 2 && ((raw[0] == 0xFF && raw[1] == 0xFE) || (raw[0] == 0xFE && raw[1] == 0xFF));
}

}  // namespace

bool ProfileParser::HasByteOrderMark(const std::string& bytes) {
  const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
  return HasUtf8Mark(raw, bytes.size()) || HasUtf16Mark(raw, bytes.size());
}

ProfileParser ProfileParser::Parse(std::string bytes) {
  // Offsets are 32 bits wide; the cache reads no file of this size anyway.
  if (bytes.size() > kMaxTextSize) bytes.resize(kMaxTextSize);
  ProfileParser parser;
  const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  if (HasUtf8Mark(raw, size)) {
    parser.m_unicode = true;
    parser.m_unicodeText = ::DecodeUtf8(bytes.data() + 3, size - 3);
  } else if (HasUtf16Mark(raw, size)) {
    const bool bigEndian = raw[0] == 0xFE;
    parser.m_unicode = true;
    std::u16string& units = parser.m_unicodeText;
    units.reserve((size - 1) / 2);
    std::size_t i = 2;
    for (; i + 1 < size; i += 2) {
      const unsigned first = raw[bigEndian ? i + 1 : i];
      const unsigned second = raw[bigEndian ? i : i + 1];
      units.push_back(static_cast<char16_t>(first | (second << 8)));
    }
    // An odd last byte still makes a character of its own.
    if (i < size) units.push_back(static_cast<char16_t>(raw[i]));
  } else {
    parser.m_ansi = std::move(bytes);
  }
  if (parser.m_unicode) {
    parser.Build(parser.m_unicodeText.data(), parser.m_unicodeText.size());
  } else {
    parser.Build(reinterpret_cast<const unsigned char*>(parser.m_ansi.data()),
                 parser.m_ansi.size());
  }
  // Room left over from the guess is given back only when it is much: a
  // copy of the whole index costs more than the memory.
  ShrinkIfHalfUnused(parser.m_sections);
  ShrinkIfHalfUnused(parser.m_keys);
  ShrinkIfHalfUnused(parser.m_keySlots);
  return parser;
}

ProfileParser ProfileParser::Unreadable() {
  ProfileParser parser;
  parser.m_opened = false;
  return parser;
}

template <typename Unit>
void ProfileParser::Build(const Unit* text, std::size_t length) {
  // Lines before the first header: the unnamed section, never listed.
  m_sections.push_back(Section{});
  m_sectionIndex.Insert(SectionHash(HashName(text, 0)), 0);
  // Description lines take some 30 characters; a guess on the high side
  // spares copies of the index as it grows, and is trimmed afterwards.
  const std::size_t expectedKeys = length / 24;
  m_keys.reserve(expectedKeys);
  m_keySlots.reserve(expectedKeys * 2);
  m_openSectionKeys.Clear(0);
  const bool holdsNul = HoldsNul(text, length);
  bool indexing = true;
  typename PositionsOf<Unit>::Type lineEnds(text, length, Unit{'\n'}, Unit{'\r'});
  typename PositionsOf<Unit>::Type equalSigns(text, length, Unit{'='}, Unit{'='});
  // The first '=' at or after the last search: every line that ends before it
  // has none, so a run of lines without one (comment lines, say) costs one
  // search up to the next '=' in all, not one per line.
  std::size_t nextEquals = 0;
  bool equalsSearched = false;

  std::size_t pos = 0;
  while (pos < length) {
    std::size_t start = pos;
    pos = lineEnds.NextFrom(pos);
    std::size_t end = pos;
    while (pos < length && (text[pos] == '\n' || text[pos] == '\r')) ++pos;

    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    if (start == end) continue;

    if (text[start] == '[') {
      std::size_t close = end;
      while (close > start && text[close - 1] != ']') --close;
      if (close > start) {
        std::size_t nameStart = start + 1;
        std::size_t nameEnd = close - 1;
        while (nameStart < nameEnd && IsBlank(text[nameStart])) ++nameStart;
        while (nameEnd > nameStart && IsBlank(text[nameEnd - 1])) --nameEnd;
        if (holdsNul) nameEnd = CutAtNul(text, nameStart, nameEnd);
        OpenSection(text, nameStart, nameEnd - nameStart, indexing);
        continue;
      }
    }
    // Keys of a later section with an earlier section's name are never read.
    if (indexing) {
      if (!equalsSearched || nextEquals < start) {
        nextEquals = equalSigns.NextFrom(start);
        equalsSearched = true;
      }
      AddKey(text, length, start, end, std::min(nextEquals, end), holdsNul);
    }
  }
  CloseSection();
  m_openSectionKeys = HashIndex();
}

// Moves the index of the last section's keys next to those before it.
void ProfileParser::CloseSection() {
  Section& section = m_sections.back();
  // A header with an empty name closes the unnamed section again.
  if (section.keyCount > 0 && section.keySlotMask == 0) {
    const std::vector<std::uint64_t>& slots = m_openSectionKeys.Slots();
    const std::size_t capacity = HashIndex::CapacityFor(section.keyCount);
    section.keySlots = static_cast<std::uint32_t>(m_keySlots.size());
    section.keySlotMask = static_cast<std::uint32_t>(capacity - 1);
    if (capacity == slots.size()) {
      m_keySlots.insert(m_keySlots.end(), slots.begin(), slots.end());
    } else {
      // Sized for the section before: this one gets an index of its own size.
      m_keySlots.resize(m_keySlots.size() + capacity, 0);
      std::uint64_t* target = m_keySlots.data() + section.keySlots;
      for (const std::uint64_t slot : slots) {
        if (slot == 0) continue;
        std::size_t i = static_cast<std::uint32_t>(slot >> 32) & (capacity - 1);
        while (target[i] != 0) i = (i + 1) & (capacity - 1);
        target[i] = slot;
      }
    }
  }
  // The next section is likely to hold as many keys.
  m_openSectionKeys.Clear(section.keyCount);
}

template <typename Unit>
void ProfileParser::OpenSection(const Unit* text, std::size_t offset, std::size_t length,
                                bool& indexing) {
  CloseSection();
  indexing = false;
  // An empty name repeats the unnamed section, which is not listed.
  if (length == 0) return;
  const std::uint32_t hash = SectionHash(HashName(text + offset, length));
  const std::int64_t earlier = m_sectionIndex.Find(hash, [&](std::uint32_t index) {
    const Section& section = m_sections[index];
    return section.nameLength == length &&
           SameName(text + section.nameOffset, text + offset, length);
  });
  Section section;
  section.nameOffset = static_cast<std::uint32_t>(offset);
  section.nameLength = static_cast<std::uint32_t>(length);
  section.firstKey = static_cast<std::uint32_t>(m_keys.size());
  m_sections.push_back(section);
  if (earlier < 0) {
    m_sectionIndex.Insert(hash, static_cast<std::uint32_t>(m_sections.size() - 1));
    indexing = true;
  }
}

template <typename Unit>
void ProfileParser::AddKey(const Unit* text, std::size_t length, std::size_t start, std::size_t end,
                           std::size_t equals, bool holdsNul) {
  Key key{};
  std::size_t nameEnd = end;
  if (equals < end) {
    nameEnd = equals;
    while (nameEnd > start && IsBlank(text[nameEnd - 1])) --nameEnd;
    std::size_t valueStart = equals + 1;
    while (valueStart < end && IsBlank(text[valueStart])) ++valueStart;
    key.valueOffset = static_cast<std::uint32_t>(valueStart);
    const std::size_t valueEnd = holdsNul ? CutAtNul(text, valueStart, end) : end;
    key.valueLength = static_cast<std::uint32_t>(valueEnd - valueStart);
  } else {
    key.valueOffset = kNoValue;
  }
  if (holdsNul) nameEnd = CutAtNul(text, start, nameEnd);
  const std::size_t nameLength = nameEnd - start;
  key.nameOffset = static_cast<std::uint32_t>(start);
  key.nameLength = static_cast<std::uint32_t>(nameLength);

  Section& section = m_sections.back();
  const std::uint32_t hash = KeyHash(HashNameInText(text + start, nameLength, length - start));
  const auto added = m_openSectionKeys.InsertUnlessFound(
      hash, static_cast<std::uint32_t>(m_keys.size()), [&](std::uint32_t index) {
        const Key& other = m_keys[index];
        return index >= section.firstKey && other.nameLength == nameLength &&
               SameName(text + other.nameOffset, text + start, nameLength);
      });
  if (!added) return;  // the first key of a name wins
  m_keys.push_back(key);
  ++section.keyCount;
}

// --- Reading --------------------------------------------------------------------

template <>
const unsigned char* ProfileParser::Text<unsigned char>() const {
  return reinterpret_cast<const unsigned char*>(m_ansi.data());
}

template <>
const char16_t* ProfileParser::Text<char16_t>() const {
  return m_unicodeText.data();
}

template <typename Unit>
const ProfileParser::Section* ProfileParser::FindSection(const char* name) const {
  const char* query = name ? name : "";
  if (m_lastSection != kNoSectionYet && SameQuery(query, m_lastSectionQuery)) {
    return m_lastSection < 0 ? nullptr : &m_sections[static_cast<std::size_t>(m_lastSection)];
  }
  const Unit* text = Text<Unit>();
  const QueryName<Unit> section(query);
  m_lastSection = m_sectionIndex.Find(
      SectionHash(HashName(section.Data(), section.Length())), [&](std::uint32_t index) {
        const Section& candidate = m_sections[index];
        return candidate.nameLength == section.Length() &&
               SameName(text + candidate.nameOffset, section.Data(), section.Length());
      });
  m_lastSectionQuery.assign(query);
  if (m_lastSection < 0) return nullptr;
  const Section& found = m_sections[static_cast<std::size_t>(m_lastSection)];
  m_nextKey = found.firstKey;
  return &found;
}

template <typename Unit>
const ProfileParser::Key* ProfileParser::FindKey(const char* sectionName,
                                                 const char* keyName) const {
  const Section* found = FindSection<Unit>(sectionName);
  if (found == nullptr || found->keyCount == 0) return nullptr;
  const Unit* text = Text<Unit>();
  const char* query = keyName ? keyName : "";
  // Only the first key of each name is kept, so a key whose name matches is
  // the one the index would give.
  if (m_nextKey >= found->firstKey && m_nextKey - found->firstKey < found->keyCount) {
    const Key& next = m_keys[m_nextKey];
    if (IsQueryFor(query, text + next.nameOffset, next.nameLength)) {
      ++m_nextKey;
      return &next;
    }
  }
  const QueryName<Unit> key(query);
  const std::uint32_t hash = KeyHash(HashName(key.Data(), key.Length()));
  const std::uint64_t* slots = m_keySlots.data() + found->keySlots;
  for (std::size_t i = hash & found->keySlotMask;; i = (i + 1) & found->keySlotMask) {
    const std::uint64_t slot = slots[i];
    if (slot == 0) return nullptr;
    if (static_cast<std::uint32_t>(slot >> 32) != hash) continue;
    const std::uint32_t index = static_cast<std::uint32_t>(slot) - 1;
    const Key& candidate = m_keys[index];
    if (candidate.nameLength == key.Length() &&
        SameName(text + candidate.nameOffset, key.Data(), key.Length())) {
      m_nextKey = index + 1;
      return &candidate;
    }
  }
}

template <typename Unit>
std::uint32_t ProfileParser::SectionNames(char* buffer, std::uint32_t size) const {
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  const Unit* text = Text<Unit>();
  std::size_t remaining = size - 1;  // room before the list's closing NUL
  std::size_t written = 0;
  for (const Section& section : m_sections) {
    if (section.nameLength == 0) continue;
    const std::size_t needed = std::size_t{section.nameLength} + 1;
    if (needed >= remaining) {
      // Cut: as much of this name as leaves room for its NUL and the list's.
      WriteAnsi(text + section.nameOffset, remaining - 1, buffer + written);
      buffer[size - 1] = '\0';
      return size - 2;
    }
    WriteAnsi(text + section.nameOffset, section.nameLength, buffer + written);
    written += needed;
    remaining -= needed;
  }
  buffer[written] = '\0';
  return static_cast<std::uint32_t>(written);
}

template <typename Unit>
std::uint32_t ProfileParser::String(const char* section, const char* key, const char* defaultValue,
                                    char* buffer, std::uint32_t size) const {
  const Key* found = FindKey<Unit>(section, key);
  if (found != nullptr && found->valueOffset != kNoValue) {
    const Unit* value = Text<Unit>() + found->valueOffset;
    const CopiedPart part = CopyEntry(value, found->valueLength, true, size);
    return WriteAnsi(value + part.start, part.length, buffer);
  }
  // The default loses its trailing spaces (all but its first character).
  const auto* fallback = reinterpret_cast<const unsigned char*>(defaultValue ? defaultValue : "");
  std::size_t length = NameLength(fallback);
  while (length > 1 && fallback[length - 1] == ' ') --length;
  const CopiedPart part = CopyEntry(fallback, length, m_opened, size);
  return WriteAnsi(fallback + part.start, part.length, buffer);
}

template <typename Unit>
std::uint32_t ProfileParser::Int(const char* section, const char* key, int defaultValue) const {
  const Key* found = FindKey<Unit>(section, key);
  if (found == nullptr || found->valueOffset == kNoValue)
    return static_cast<std::uint32_t>(defaultValue);
  const Unit* value = Text<Unit>() + found->valueOffset;
  const CopiedPart part = CopyEntry(value, found->valueLength, true, kIntBufferSize);
  if (part.length == 0) return static_cast<std::uint32_t>(defaultValue);
  return TextToInteger(value + part.start, part.length);
}

std::uint32_t ProfileParser::GetSectionNames(char* buffer, std::uint32_t size) const {
  if (buffer == nullptr || size == 0) return 0;
  return m_unicode ? SectionNames<char16_t>(buffer, size)
                   : SectionNames<unsigned char>(buffer, size);
}

std::uint32_t ProfileParser::GetString(const char* section, const char* key,
                                       const char* defaultValue, char* buffer,
                                       std::uint32_t size) const {
  if (buffer == nullptr || size == 0) return 0;
  return m_unicode ? String<char16_t>(section, key, defaultValue, buffer, size)
                   : String<unsigned char>(section, key, defaultValue, buffer, size);
}

std::uint32_t ProfileParser::GetInt(const char* section, const char* key, int defaultValue) const {
  return m_unicode ? Int<char16_t>(section, key, defaultValue)
                   : Int<unsigned char>(section, key, defaultValue);
}

ProfileParser::TextMatch ProfileParser::HoldsText(const std::string& bytes) const {
  if (m_unicode) return TextMatch::Unknown;
  return m_ansi == bytes ? TextMatch::Same : TextMatch::Differs;
}

std::size_t ProfileParser::MemoryUsage() const {
  return sizeof(*this) + m_ansi.capacity() + m_unicodeText.capacity() * sizeof(char16_t) +
         m_sections.capacity() * sizeof(Section) + m_keys.capacity() * sizeof(Key) +
         m_sectionIndex.MemoryUsage() + m_keySlots.capacity() * sizeof(std::uint64_t);
}

}  // namespace profile
