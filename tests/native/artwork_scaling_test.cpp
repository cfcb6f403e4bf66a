// What the framework draws when the display needs a picture at a size the
// resources do not hold: the choice of the nearest version and the scaling of
// the rest, pictures and image strips with a transparent key colour.
#include "platform/artwork.h"
#include "platform/display.h"
#include "platform/pixel_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kKey = 0xFF00FF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

PixelImage Filled(int width, int height, std::uint32_t colour) {
  return PixelImage{width, height,
                    std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), colour)};
}

std::uint32_t Pixel(const PixelImage& image, int x, int y) {
  return image.pixels.at(static_cast<std::size_t>(y * image.width + x));
}

TEST(ArtworkScaling, BoxFilterAveragesWhatANewPixelCovers) {
  // Two columns, red and blue: halved, they meet in one purple pixel; the
  // same size gives the picture back; doubled, each pixel covers half of an
  // old one and keeps its colour.
  PixelImage twoColumns = Filled(2, 1, kRed);
  twoColumns.pixels[1] = kBlue;
  const PixelImage halved = ScaleImage(twoColumns, 1, 1);
  ASSERT_EQ(1u, halved.pixels.size());
  EXPECT_EQ(0x800080u, halved.pixels[0]);
  EXPECT_EQ(twoColumns.pixels, ScaleImage(twoColumns, 2, 1).pixels);
  const PixelImage doubled = ScaleImage(twoColumns, 4, 2);
  EXPECT_EQ((std::vector<std::uint32_t>{kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}),
            doubled.pixels);
  // A near size changes only the pixels along the seam: 4 -> 5 columns.
  PixelImage four = Filled(4, 1, kRed);
  four.pixels[2] = four.pixels[3] = kBlue;
  const PixelImage five = ScaleImage(four, 5, 1);
  EXPECT_EQ(kRed, Pixel(five, 0, 0));
  EXPECT_EQ(kRed, Pixel(five, 1, 0));
  EXPECT_EQ(kBlue, Pixel(five, 3, 0));
  EXPECT_EQ(kBlue, Pixel(five, 4, 0));
  EXPECT_TRUE(ScaleImage(four, 0, 3).pixels.empty());
  EXPECT_TRUE(ScaleImage(PixelImage{}, 3, 3).pixels.empty());
}

TEST(ArtworkScaling, StripImagesKeepHardEdgesOnTheKeyAndStayApart) {
  // Two 4 x 4 images: a red left half on the key, and a blue square.
  PixelImage strip = Filled(8, 4, kKey);
  for (int y = 0; y < 4; ++y) {
    strip.pixels[static_cast<std::size_t>(y * 8)] = kRed;
    strip.pixels[static_cast<std::size_t>(y * 8 + 1)] = kRed;
    for (int x = 4; x < 8; ++x) strip.pixels[static_cast<std::size_t>(y * 8 + x)] = kBlue;
  }
  // To 5 x 5: the middle column of the first image covers half red and half
  // key, and turns red rather than a red blended with the key.
  const PixelImage scaled = ScaleImageStrip(strip, 2, 5, 5, kKey);
  ASSERT_EQ(10, scaled.width);
  ASSERT_EQ(5, scaled.height);
  for (int y = 0; y < 5; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(kRed, Pixel(scaled, 0, y));
    EXPECT_EQ(kRed, Pixel(scaled, 2, y));
    EXPECT_EQ(kKey, Pixel(scaled, 3, y));
    EXPECT_EQ(kKey, Pixel(scaled, 4, y));
    // The blue image does not bleed into its neighbour, nor the key into it.
    for (int x = 5; x < 10; ++x) EXPECT_EQ(kBlue, Pixel(scaled, x, y));
  }
  // A pixel less than half opaque is transparent: one white pixel in a 3 x 3
  // block of key, shrunk to one pixel.
  PixelImage speck = Filled(3, 3, kKey);
  speck.pixels[4] = kWhite;
  EXPECT_EQ(kKey, ScaleImageStrip(speck, 1, 1, 1, kKey).pixels.at(0));
  EXPECT_TRUE(ScaleImageStrip(speck, 2, 1, 1, kKey).pixels.empty()) << "3 is no 2 images";
}

TEST(ArtworkScaling, NearestVersionByTheLargerScalingFactor) {
  const std::vector<ArtworkVersion> panel = {
      {131, 164, 314}, {132, 205, 393}, {133, 246, 471}, {134, 328, 628}};
  struct Case {
    int width, height, expected;
  };
  const Case cases[] = {
      {164, 314, 131},  // the frame at 96 DPI
      {218, 386, 132},  // 120 DPI: wider than 125 %, but 150 % would be too tall
      {245, 483, 133},  // 144 DPI
      {327, 627, 134},  // 192 DPI
      {300, 555, 134},  // 175 %: shrink from 200 % rather than enlarge 150 %
      {100, 200, 131},  // below 100 %
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const ArtworkVersion* nearest = NearestArtwork(panel, c.width, c.height);
    ASSERT_NE(nullptr, nearest);
    EXPECT_EQ(c.expected, nearest->bitmapId);
  }
  // Equally near: the larger version.
  const std::vector<ArtworkVersion> strips = {{1, 24, 24}, {2, 32, 32}};
  EXPECT_EQ(2, NearestArtwork(strips, 28, 28)->bitmapId);
  EXPECT_EQ(nullptr, NearestArtwork(strips, 0, 28));
  EXPECT_EQ(nullptr, NearestArtwork({}, 28, 28));
}

TEST(ArtworkScaling, VersionListsAreLittleEndianWords) {
  const std::uint8_t list[] = {0x84, 0x00, 0x85, 0x00, 0x01, 0x02, 0x07};
  EXPECT_EQ((std::vector<int>{0x84, 0x85, 0x0201}), ParseArtworkList(list, sizeof(list)));
  EXPECT_TRUE(ParseArtworkList(nullptr, 4).empty());
}

TEST(ArtworkScaling, MulDivRoundsHalvesAwayFromZero) {
  EXPECT_EQ(17, MulDivRounded(11, 144, 96));
  EXPECT_EQ(-17, MulDivRounded(-11, 144, 96));
  EXPECT_EQ(24, MulDivRounded(16, 144, 96));
  EXPECT_EQ(0, MulDivRounded(5, 1, 0));
}

}  // namespace
