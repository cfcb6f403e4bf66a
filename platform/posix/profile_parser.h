// The profile-file reader of the portable backend: one file's text parsed once
// into sections and keys, then any number of reads answered from it with the
// results, buffer handling and return values of the platform's
// GetPrivateProfileSectionNamesA, GetPrivateProfileStringA and
// GetPrivateProfileIntA. It makes no call to the operating system, so the
// Windows tests can run it beside the platform's own functions.
//
// The layout rules it follows:
// - Lines end at CR, LF or any run of them; the last line needs no line end.
// - Blanks (space, tab, VT, FF, CR, 0x1A) around a line and around the first
//   '=' are dropped. There are no comments: ';' is an ordinary character.
// - A line starting with '[' that holds a ']' opens a section named by the
//   text between the '[' and the last ']', trimmed. A '[' line without ']'
//   is an ordinary line. Lines before the first header belong to a section
//   with the empty name, which is never listed.
// - Other lines are keys: the name before the first '=' and the value after
//   it. A line without '=' is a key without a value, which reads as missing.
// - Section and key names match regardless of ASCII letter case. Every named
//   section is listed, but reads go to the first section of a name, and to
//   the first key of a name within it.
// - A NUL character ends a name or value.
// - Reading a value strips one pair of enclosing quotes (" or '), within the
//   caller's buffer as the platform does it; integers are read from the same
//   cleaned value with the platform's integer conversion (sign, 0x, 0o, 0b,
//   wrapping modulo 2^32, at most 29 characters).
// - Without a byte-order mark the text is code page 1252. A UTF-8 or UTF-16
//   byte-order mark makes it Unicode; names then match in Unicode and values
//   come back converted to code page 1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace profile {

class ProfileParser {
 public:
  // A file that does not exist: no sections, every read gives its default.
  ProfileParser() = default;

  // A file whose bytes were read. Bytes past kMaxTextSize are left out.
  static constexpr std::size_t kMaxTextSize = 0xFFFFFFF0u;
  static ProfileParser Parse(std::string bytes);

  // A file that exists but cannot be opened (a folder, no access, a folder
  // of the path missing): as a missing file, except that the platform then
  // copies a default value without stripping its quotes.
  static ProfileParser Unreadable();

  // Reads remember the section and key they found last, so one object serves
  // one thread at a time.
  std::uint32_t GetSectionNames(char* buffer, std::uint32_t size) const;
  std::uint32_t GetString(const char* section, const char* key, const char* defaultValue,
                          char* buffer, std::uint32_t size) const;
  std::uint32_t GetInt(const char* section, const char* key, int defaultValue) const;

  // Whether a file's bytes begin with a UTF-8 or UTF-16 byte-order mark,
  // which makes the parser read it as Unicode.
  static bool HasByteOrderMark(const std::string& bytes);

  // Whether bytes are those this object was parsed from. Only the text of a
  // file without a byte-order mark is kept as it was read.
  enum class TextMatch { Same, Differs, Unknown };
  TextMatch HoldsText(const std::string& bytes) const;

  // Bytes held by this object, for the cache's memory budget.
  std::size_t MemoryUsage() const;

  std::size_t SectionCount() const { return m_sections.size(); }

 private:
  struct Section {
    std::uint32_t nameOffset = 0;
    std::uint32_t nameLength = 0;
    std::uint32_t firstKey = 0;  // keys of the first section of a name only
    std::uint32_t keyCount = 0;
    // Its keys' index: keySlotMask + 1 slots from keySlots in m_keySlots.
    std::uint32_t keySlots = 0;
    std::uint32_t keySlotMask = 0;
  };
  struct Key {
    std::uint32_t nameOffset;
    std::uint32_t nameLength;
    std::uint32_t valueOffset;  // kNoValue for a line without '='
    std::uint32_t valueLength;
  };
  static constexpr std::uint32_t kNoValue = 0xFFFFFFFFu;

  // Open addressing over indices; each slot holds the name's hash in its high
  // half and index + 1 in its low half (0 is an empty slot).
  class HashIndex {
   public:
    void Reserve(std::size_t count);
    // Empty, with room for expected entries.
    void Clear(std::size_t expected);
    static std::size_t CapacityFor(std::size_t count);
    const std::vector<std::uint64_t>& Slots() const { return m_slots; }
    // Calls matches(index) for each entry with this hash, in insertion order
    // of equal hashes; returns the first index it accepts, or -1.
    template <typename Matches>
    std::int64_t Find(std::uint32_t hash, Matches matches) const;
    void Insert(std::uint32_t hash, std::uint32_t index);
    // Inserts unless matches(index) accepts an entry with this hash; returns
    // whether it inserted.
    template <typename Matches>
    bool InsertUnlessFound(std::uint32_t hash, std::uint32_t index, Matches matches);
    std::size_t MemoryUsage() const { return m_slots.capacity() * sizeof(std::uint64_t); }

   private:
    std::vector<std::uint64_t> m_slots;
    std::size_t m_count = 0;
  };

  template <typename Unit>
  void Build(const Unit* text, std::size_t length);
  template <typename Unit>
  void OpenSection(const Unit* text, std::size_t offset, std::size_t length, bool& indexing);
  void CloseSection();
  template <typename Unit>
  // A key line [start, end) of a text of length units whose first '=' is at
  // equals (end without one).
  void AddKey(const Unit* text, std::size_t length, std::size_t start, std::size_t end,
              std::size_t equals, bool holdsNul);
  template <typename Unit>
  const Unit* Text() const;
  template <typename Unit>
  std::uint32_t SectionNames(char* buffer, std::uint32_t size) const;
  template <typename Unit>
  const Section* FindSection(const char* name) const;
  template <typename Unit>
  const Key* FindKey(const char* section, const char* key) const;
  template <typename Unit>
  std::uint32_t String(const char* section, const char* key, const char* defaultValue, char* buffer,
                       std::uint32_t size) const;
  template <typename Unit>
  std::uint32_t Int(const char* section, const char* key, int defaultValue) const;

  bool m_opened = true;
  bool m_unicode = false;
  std::string m_ansi;               // the text of a code page 1252 file
  std::u16string m_unicodeText;     // the text of a file with a byte-order mark
  std::vector<Section> m_sections;  // in file order; index 0 is the unnamed one
  std::vector<Key> m_keys;
  HashIndex m_sectionIndex;  // first section of each name
  // One small index per section, side by side, so that the many reads of one
  // section's keys stay within a few kilobytes.
  std::vector<std::uint64_t> m_keySlots;
  HashIndex m_openSectionKeys;  // while parsing: the section being read

  // Readers ask for one section's keys in a row, mostly in file order: the
  // last section asked for (the name as given, and its index or -1), and the
  // key after the last one found, which is tried before the index.
  mutable std::string m_lastSectionQuery;
  mutable std::int64_t m_lastSection = kNoSectionYet;
  mutable std::uint32_t m_nextKey = 0;
  static constexpr std::int64_t kNoSectionYet = -2;
};

}  // namespace profile
