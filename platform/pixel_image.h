// Pictures as plain pixels, for what the framework has to draw at a size the
// resources do not hold: a picture fitted to its frame, an image strip for
// another icon size.
#pragma once

#include <cstdint>
#include <vector>

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
};

// The picture resampled to width x height. Every new pixel is the average of
// the part of the picture it covers (a box filter), weighted by how much of
// each old pixel lies in it: from a picture drawn for a near size the result
// stays as sharp as the small difference allows. Empty for a size of 0.
PixelImage ScaleImage(const PixelImage& image, int width, int height);

// A strip of `count` images side by side, on a key colour that a mask makes
// transparent, made into a strip of images of width x height. Each image is
// scaled by itself, so none bleeds into its neighbour. A new pixel is the key
// when less than half of what it covers is opaque, else the average of the
// opaque part only: the edges stay hard and never blend into the key.
PixelImage ScaleImageStrip(const PixelImage& strip, int count, int width, int height,
                           std::uint32_t key);
