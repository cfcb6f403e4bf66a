// The compiled resources of the installer, read from the bytes linked into
// the native build: resource lookup and the string table.
#include "platform/posix/resource_data.h"

#include "platform/posix/res_parse.h"
#include "platform/posix/res_reader.h"

namespace resdata {
namespace {

struct RecordHeader {
  NameOrOrdinal type;
  NameOrOrdinal name;
  std::uint16_t language = 0;
};

// The reader covers only the header, so a bad name cannot run into the data. Records start on a
// multiple of four, and so does the header at offset + 8, so AlignDword lines up as it does in the
// file.
bool ReadRecordHeader(const std::uint8_t* header, std::size_t size, RecordHeader& record) {
  ResReader reader(header, size);
  std::uint32_t dataVersion = 0;
  std::uint16_t memoryFlags = 0;
  return reader.ReadNameOrOrdinal(record.type) && reader.ReadNameOrOrdinal(record.name) &&
         reader.AlignDword() && reader.ReadU32(dataVersion) && reader.ReadU16(memoryFlags) &&
         reader.ReadU16(record.language);
}

}  // namespace

bool FindResourceIn(const std::uint8_t* res, std::size_t size, unsigned type, unsigned name,
                    std::vector<std::uint8_t>& data, std::uint16_t* language) {
  std::size_t offset = 0;
  // Each record begins with DataSize and HeaderSize; fewer than eight bytes left ends the search
  // unfound.
  while (size - offset >= 8) {
    ResReader sizes(res + offset, size - offset);
    std::uint32_t dataSize = 0;
    std::uint32_t headerSize = 0;
    sizes.ReadU32(dataSize);
    sizes.ReadU32(headerSize);
    const std::size_t available = size - offset;
    // Checked in this order so available - headerSize cannot underflow and headerSize - 8 below
    // cannot wrap.
    if (headerSize < 8 || headerSize > available || dataSize > available - headerSize) return false;
    RecordHeader record;
    // The header fields after the two sizes, from TYPE on.
    if (!ReadRecordHeader(res + offset + 8, headerSize - 8, record)) return false;
    // Only an ordinal type and an ordinal name can match, and the first matching record wins.
    if (record.type.isOrdinal && record.type.ordinal == type && record.name.isOrdinal &&
        record.name.ordinal == name) {
      const std::uint8_t* begin = res + offset + headerSize;
      data.assign(begin, begin + dataSize);
      if (language != nullptr) *language = record.language;
      return true;
    }
    // With headerSize 32 and dataSize 6, next is 38 and 2 bytes of padding follow, so offset moves
    // by 40.
    const std::size_t next = std::size_t{headerSize} + dataSize;
    offset += next + (4 - next % 4) % 4;
    // Offset equal to size ends the loop normally; going past it means only the padding was
    // missing.
    if (offset > size) return false;
  }
  return false;
}

// Walks the entries, each a 16-bit length followed by that many UTF-16 units, and skips those
// before index. For example, index 2 with lengths 0 and 3 skips 0 bytes and then 6 bytes.
bool ParseStringBlock(const std::vector<std::uint8_t>& block, unsigned index, std::string& text) {
  if (index > 15) return false;
  ResReader reader(block.data(), block.size());
  for (unsigned i = 0;; ++i) {
    std::uint16_t length = 0;
    if (!reader.ReadU16(length)) return false;
    if (i == index) {
      // Checking the unit count first means the reads below cannot fail.
      if (length == 0 || reader.Remaining() / 2 < length) return false;
      std::u16string wide(length, u'\0');
      for (char16_t& unit : wide) {
        std::uint16_t value = 0;
        reader.ReadU16(value);
        unit = static_cast<char16_t>(value);
      }
      text = Utf16ToAnsi(wide);
      return true;
    }
    if (!reader.Skip(std::size_t{length} * 2)) return false;
  }
}

bool FindResource(unsigned type, unsigned name, std::vector<std::uint8_t>& data,
                  std::uint16_t* language) {
  return FindResourceIn(kTolvaneRes, kTolvaneResSize, type, name, data, language);
}

bool LoadString(unsigned id, std::string& text, std::uint16_t* language) {
  // Sixteen strings a block; block n holds the ids 16 * (n - 1) to 16 * n - 1.
  if (id > 0xFFFF) return false;
  std::vector<std::uint8_t> block;
  std::uint16_t blockLanguage = 0;
  // Id 37 is entry 37 % 16 = 5 of block 37 / 16 + 1 = 3.
  if (!FindResource(kTypeString, id / 16 + 1, block, &blockLanguage)) return false;
  if (!ParseStringBlock(block, id % 16, text)) return false;
  // The language is the block's and is written only on success.
  if (language != nullptr) *language = blockLanguage;
  return true;
}

bool LoadDialog(unsigned id, DialogTemplate& dialog) {
  std::vector<std::uint8_t> data;
  std::uint16_t language = 0;
  DialogTemplate result;
  if (!FindResource(kTypeDialog, id, data, &language) || !ParseDialog(data, result)) return false;
  // ParseDialog leaves the language alone, so it comes from the record header here.
  result.language = language;
  dialog = std::move(result);
  return true;
}

bool LoadBitmap(unsigned id, Bitmap& bitmap) {
  std::vector<std::uint8_t> data;
  Bitmap result;
  if (!FindResource(kTypeBitmap, id, data) || !ParseBitmap(data, result)) return false;
  // bitmap is assigned only after both steps succeed, so it is untouched on failure.
  bitmap = std::move(result);
  return true;
}

}  // namespace resdata
