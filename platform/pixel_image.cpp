#include "platform/pixel_image.h"

#include <algorithm>
#include <cstddef>

namespace {

// The place of a pixel in a picture's row-by-row array (every argument >= 0).
std::size_t At(int row, int width, int column) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(column);
}

// How much of each old pixel lies in new pixel `index` (a span of
// oldLength / newLength old pixels), as (old index, weight) pairs.
struct Weight {
  int index;
  double weight;
};

std::vector<std::vector<Weight>> SpanWeights(int oldLength, int newLength) {
  std::vector<std::vector<Weight>> spans(At(0, 0, newLength));
  const double ratio = static_cast<double>(oldLength) / newLength;
  for (int i = 0; i < newLength; ++i) {
    const double begin = i * ratio;
    const double end = (i + 1) * ratio;
    const int first = static_cast<int>(begin);
    const int last = std::min(oldLength - 1, static_cast<int>(end - 1e-9));
    for (int old = first; old <= last; ++old) {
      const double covered = std::min(end, old + 1.0) - std::max(begin, static_cast<double>(old));
      if (covered > 1e-12) spans[At(0, 0, i)].push_back({old, covered});
    }
  }
  return spans;
}

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

std::uint32_t Rounded(double sum, double weight) {
  const double value = sum / weight + 0.5;
  return static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0));
}

// One image of width x height scaled from the rectangle of `image` that
// starts at column `left` and is `oldWidth` wide; with `key`, the mask rule
// of image strips applies.
void ScaleInto(const PixelImage& image, int left, int oldWidth, int width, int height,
               const std::uint32_t* key, PixelImage& out, int outLeft) {
  const auto columns = SpanWeights(oldWidth, width);
  const auto rows = SpanWeights(image.height, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double total = 0, opaque = 0, red = 0, green = 0, blue = 0;
      for (const Weight& row : rows[At(0, 0, y)]) {
        for (const Weight& column : columns[At(0, 0, x)]) {
          const double weight = row.weight * column.weight;
          const std::uint32_t pixel = image.pixels[At(row.index, image.width, left + column.index)];
          total += weight;
          if (key != nullptr && pixel == *key) continue;
          opaque += weight;
          red += weight * Channel(pixel, 16);
          green += weight * Channel(pixel, 8);
          blue += weight * Channel(pixel, 0);
        }
      }
      std::uint32_t result = 0;
      // Half covered counts as opaque, whatever the rounding of the spans.
      if (key != nullptr && opaque * 2 < total * (1 - 1e-9)) {
        result = *key;
      } else if (opaque > 0) {
        result =
            (Rounded(red, opaque) << 16) | (Rounded(green, opaque) << 8) | Rounded(blue, opaque);
      }
      out.pixels[At(y, out.width, outLeft + x)] = result;
    }
  }
}

bool Usable(const PixelImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.pixels.size() == At(image.height, image.width, 0);
}

}  // namespace

PixelImage ScaleImage(const PixelImage& image, int width, int height) {
  PixelImage out;
  if (!Usable(image) || width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(At(height, width, 0));
  ScaleInto(image, 0, image.width, width, height, nullptr, out, 0);
  return out;
}

PixelImage ScaleImageStrip(const PixelImage& strip, int count, int width, int height,
                           std::uint32_t key) {
  PixelImage out;
  if (!Usable(strip) || count <= 0 || width <= 0 || height <= 0 || strip.width % count != 0)
    return out;
  const int oldWidth = strip.width / count;
  out.width = width * count;
  out.height = height;
  out.pixels.resize(At(height, out.width, 0));
  for (int image = 0; image < count; ++image)
    ScaleInto(strip, image * oldWidth, oldWidth, width, height, &key, out, image * width);
  return out;
}
