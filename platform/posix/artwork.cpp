// The versions of a bitmap, read from the compiled resources.
#include "platform/artwork.h"

#include "platform/posix/resource_data.h"

namespace {

constexpr unsigned kTypeRcData = 10;  // RT_RCDATA

// Fills version with the id and the pixel size of the loaded bitmap. It returns false for a
// negative id or for a bitmap the resources lack.
bool BitmapSize(int id, ArtworkVersion& version) {
  resdata::Bitmap bitmap;
  if (id < 0 || !resdata::LoadBitmap(static_cast<unsigned>(id), bitmap)) return false;
  version = {id, bitmap.width, bitmap.height};
  return true;
}

}  // namespace

// The bitmap itself comes first. Then each id listed in an RT_RCDATA resource with the same id is
// added, in list order, when it loads. An unloadable bitmapId gives an empty vector.
std::vector<ArtworkVersion> LoadArtworkVersions(int bitmapId) {
  std::vector<ArtworkVersion> versions;
  ArtworkVersion own;
  if (!BitmapSize(bitmapId, own)) return versions;
  versions.push_back(own);
  std::vector<std::uint8_t> list;
  if (!resdata::FindResource(kTypeRcData, static_cast<unsigned>(bitmapId), list)) return versions;
  for (const int id : ParseArtworkList(list.data(), list.size())) {
    ArtworkVersion version;
    if (BitmapSize(id, version)) versions.push_back(version);
  }
  return versions;
}
