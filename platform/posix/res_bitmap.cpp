// Bitmap resources: a device-independent bitmap without its file header,
// decoded to 0x00RRGGBB pixels with the top row first.
#include "platform/posix/res_parse.h"
#include "platform/posix/res_reader.h"

#include <cstdint>
#include <limits>

namespace resdata {
namespace {

constexpr std::uint32_t kBiRgb = 0;

struct InfoHeader {
  std::uint32_t size = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
};

bool ReadInfoHeader(ResReader& reader, InfoHeader& info) {
  std::uint32_t sizeImage = 0;
  std::int32_t xPelsPerMeter = 0;
  std::int32_t yPelsPerMeter = 0;
  std::uint32_t colorsImportant = 0;
  return reader.ReadU32(info.size) && reader.ReadI32(info.width) && reader.ReadI32(info.height) &&
         reader.ReadU16(info.planes) && reader.ReadU16(info.bitCount) &&
         reader.ReadU32(info.compression) && reader.ReadU32(sizeImage) &&
         reader.ReadI32(xPelsPerMeter) && reader.ReadI32(yPelsPerMeter) &&
         reader.ReadU32(info.colorsUsed) && reader.ReadU32(colorsImportant);
}

bool SupportedDepth(std::uint16_t bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

std::uint32_t Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

}  // namespace

bool ParseBitmap(const std::vector<std::uint8_t>& data, Bitmap& bitmap) {
  ResReader reader(data.data(), data.size());
  InfoHeader info;
  if (!ReadInfoHeader(reader, info)) return false;
  // BITMAPINFOHEADER or one of its longer successors; the extra fields of
  // those do not matter for BI_RGB.
  if (info.size < 40 || !reader.Skip(info.size - 40)) return false;
  if (info.planes != 1 || !SupportedDepth(info.bitCount) || info.compression != kBiRgb)
    return false;
  if (info.width <= 0 || info.height == 0 ||
      info.height == std::numeric_limits<std::int32_t>::min())
    return false;
  const bool bottomUp = info.height > 0;
  const std::size_t width = static_cast<std::size_t>(info.width);
  const std::size_t height = static_cast<std::size_t>(bottomUp ? info.height : -info.height);

  // The palette: every entry the header announces, all 2^bpp when it says 0.
  std::vector<std::uint32_t> palette;
  std::size_t colors = info.colorsUsed;
  if (info.bitCount <= 8) {
    const std::size_t full = std::size_t{1} << info.bitCount;
    if (colors == 0) colors = full;
    if (colors > full) return false;
  }
  if (colors > reader.Remaining() / 4) return false;
  palette.resize(colors);
  for (std::uint32_t& entry : palette) {
    std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
    reader.ReadU8(blue);
    reader.ReadU8(green);
    reader.ReadU8(red);
    reader.ReadU8(reserved);
    entry = Rgb(red, green, blue);
  }

  // Rows are padded to four bytes; all of them must be there. Checking the
  // size before multiplying keeps the product from overflowing.
  const unsigned depth = info.bitCount;
  if (width > std::numeric_limits<std::size_t>::max() / 32) return false;
  const std::size_t bitsPerRow = width * depth;
  const std::size_t stride = (bitsPerRow + 31) / 32 * 4;
  if (height > reader.Remaining() / stride) return false;
  const std::uint8_t* bits = data.data() + reader.Offset();

  Bitmap result;
  result.width = info.width;
  result.height = static_cast<int>(height);
  result.bitsPerPixel = info.bitCount;
  result.pixels.resize(width * height);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* row = bits + (bottomUp ? height - 1 - y : y) * stride;
    std::uint32_t* out = &result.pixels[y * width];
    for (std::size_t x = 0; x < width; ++x) {
      if (depth >= 24) {
        const std::uint8_t* pixel = row + x * (depth / 8);
        out[x] = Rgb(pixel[2], pixel[1], pixel[0]);
        continue;
      }
      const std::size_t bit = x * depth;
      const unsigned shift = 8u - depth - static_cast<unsigned>(bit % 8);
      const unsigned mask = (1u << depth) - 1;
      const std::size_t index = (row[bit / 8] >> shift) & mask;
      // An index past the palette's end shows as black.
      out[x] = index < palette.size() ? palette[index] : 0;
    }
  }
  bitmap = std::move(result);
  return true;
}

}  // namespace resdata
