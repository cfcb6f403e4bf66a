// A bitmap of the resources and the versions of it drawn for larger display
// scales. res/Tolvane.rc lists a bitmap's versions in a data resource under
// the bitmap's own id; where a dialog or an image list needs the bitmap at a
// size the resources do not hold, the framework takes the version nearest to
// that size and scales only what remains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct ArtworkVersion {
  int bitmapId = 0;
  int width = 0;
  int height = 0;
};

// The ids of a versions list: 16-bit little-endian words (a trailing odd
// byte is ignored).
std::vector<int> ParseArtworkList(const std::uint8_t* data, std::size_t size);

// The version to draw a width x height picture from: the one whose larger
// scaling factor (up or down, across or along) is smallest. Of two equally
// near versions the larger wins: shrinking keeps more detail than enlarging.
// Null when there is none or the size is empty.
const ArtworkVersion* NearestArtwork(const std::vector<ArtworkVersion>& versions, int width,
                                     int height);

// How an image list is made from a strip of images cx pixels wide at 100 %:
// how many images, their size at the display scale (square), and the version
// of the strip to take them from. Empty when the bitmap is missing or its
// width is no whole number of images.
struct ImageStripChoice {
  ArtworkVersion version;
  int count = 0;
  int size = 0;
  bool Exact() const { return version.width == count * size && version.height == size; }
};
std::optional<ImageStripChoice> ChooseImageStrip(int bitmapId, int cx);

// Backend: the bitmap itself (first) and the versions its list names, with
// their sizes; versions that cannot be read are left out. Empty when the
// bitmap is missing.
std::vector<ArtworkVersion> LoadArtworkVersions(int bitmapId);
