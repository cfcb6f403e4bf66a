/*
 * Reads a bitmap's list of version ids, picks the stored version nearest to a wanted size, and
 * works out how an image strip is cut at the display scale. ChooseImageStrip loads the versions,
 * counts the images from the first (the bitmap itself), scales the image size with
 * ScaleForDisplay, and asks NearestArtwork for the version to draw them from.
 */
#include "platform/artwork.h"

#include "platform/display.h"

#include <algorithm>

std::vector<int> ParseArtworkList(const std::uint8_t* data, std::size_t size) {
  std::vector<int> ids;
  for (std::size_t offset = 0; data != nullptr && offset + 1 < size; offset += 2)
    ids.push_back(data[offset] | (data[offset + 1] << 8));
  return ids;
}

namespace {

// The factor is always at least 1, whichever way the picture is scaled: have 32 and want 16 gives
// 0.5, turned into 2.
double Factor(int have, int want) {
  const double ratio = static_cast<double>(want) / have;
  return ratio >= 1 ? ratio : 1 / ratio;
}

}  // namespace

const ArtworkVersion* NearestArtwork(const std::vector<ArtworkVersion>& versions, int width,
                                     int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const ArtworkVersion* best = nullptr;
  double bestFactor = 0;
  for (const ArtworkVersion& version : versions) {
    if (version.width <= 0 || version.height <= 0) continue;
    // A version counts as far as its worse axis: 32 x 16 for a 24 x 24 picture gives max(1.333,
    // 1.5) = 1.5.
    const double factor = std::max(Factor(version.width, width), Factor(version.height, height));
    const bool larger = best != nullptr && static_cast<long long>(version.width) * version.height >
                                               static_cast<long long>(best->width) * best->height;
    // The first usable version is always taken; after that a factor smaller by more than the 1e-9
    // tolerance wins, and a tie within it goes to the larger area.
    if (best == nullptr || factor < bestFactor - 1e-9 || (factor <= bestFactor + 1e-9 && larger)) {
      best = &version;
      bestFactor = factor;
    }
  }
  return best;
}

std::optional<ImageStripChoice> ChooseImageStrip(int bitmapId, int cx) {
  if (cx <= 0) return std::nullopt;
  const std::vector<ArtworkVersion> versions = LoadArtworkVersions(bitmapId);
  // The strip must hold a whole number of images: 160 pixels wide with cx 16 gives 10.
  if (versions.empty() || versions.front().width % cx != 0) return std::nullopt;
  ImageStripChoice choice;
  choice.count = versions.front().width / cx;
  choice.size = ScaleForDisplay(cx);
  // The strip is wanted at count images of the scaled size: 10 images of 24 pixels ask for 240 x
  // 24.
  const ArtworkVersion* nearest = NearestArtwork(versions, choice.count * choice.size, choice.size);
  if (nearest == nullptr) return std::nullopt;
  choice.version = *nearest;
  return choice;
}
