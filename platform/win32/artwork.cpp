// Bitmap resources of the executable at the sizes the display needs.
#include "platform/win32/artwork.h"

#include <cstring>

namespace {

// The size in a bitmap resource's header (a DIB without its file header).
bool BitmapResourceSize(int bitmapId, int& width, int& height) {
  const HMODULE module = win32::ResourceModule();
  const HRSRC found = ::FindResourceA(module, win32::ResourceName(bitmapId), RT_BITMAP);
  // A resource shorter than a header is refused before the copy below reads that many bytes.
  if (found == nullptr || ::SizeofResource(module, found) < sizeof(BITMAPINFOHEADER)) return false;
  const HGLOBAL loaded = ::LoadResource(module, found);
  const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (data == nullptr) return false;
  BITMAPINFOHEADER header;
  std::memcpy(&header, data, sizeof(header));
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0)
    return false;
  width = header.biWidth;
  // A negative height marks a top-down DIB; either way the rows count as its absolute value.
  height = header.biHeight > 0 ? header.biHeight : -header.biHeight;
  return true;
}

// The ids of the bitmap's other versions, from an RCDATA resource of the same id; empty when there
// is none or it cannot be loaded.
std::vector<int> ListedVersions(int bitmapId) {
  const HMODULE module = win32::ResourceModule();
  const HRSRC found = ::FindResourceA(module, win32::ResourceName(bitmapId), RT_RCDATA);
  if (found == nullptr) return {};
  const HGLOBAL loaded = ::LoadResource(module, found);
  const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (data == nullptr) return {};
  return ParseArtworkList(static_cast<const std::uint8_t*>(data), ::SizeofResource(module, found));
}

}  // namespace

// The bitmap itself always comes first. When its own size cannot be read, the result is empty even
// if versions are listed. A listed version whose size cannot be read is left out.
std::vector<ArtworkVersion> LoadArtworkVersions(int bitmapId) {
  std::vector<ArtworkVersion> versions;
  ArtworkVersion own{bitmapId, 0, 0};
  if (!BitmapResourceSize(bitmapId, own.width, own.height)) return versions;
  versions.push_back(own);
  for (const int id : ListedVersions(bitmapId)) {
    ArtworkVersion version{id, 0, 0};
    if (BitmapResourceSize(id, version.width, version.height)) versions.push_back(version);
  }
  return versions;
}

namespace win32 {

// Sizes 0, 0 keep the resource's own size; LR_CREATEDIBSECTION keeps its own depth rather than the
// display's format.
UniqueBitmap LoadBitmapResource(int bitmapId) {
  return UniqueBitmap(static_cast<HBITMAP>(::LoadImageA(ResourceModule(), ResourceName(bitmapId),
                                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

namespace {

// An uncompressed DIB whose top row comes first.
BITMAPINFO TopDownDib(int width, int height, WORD bitCount) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks for top-down rows, so row 0 of the buffer is the image's top row, as
  // PixelImage stores it.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bitCount;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

bool LoadBitmapPixels(int bitmapId, PixelImage& image) {
  const UniqueBitmap bitmap = LoadBitmapResource(bitmapId);
  BITMAP info{};
  if (!bitmap || ::GetObjectA(bitmap.get(), sizeof(info), &info) == 0) return false;
  // 32 bits per pixel, so each pixel fills exactly one uint32_t of result.pixels and rows need no
  // padding.
  BITMAPINFO request = TopDownDib(info.bmWidth, info.bmHeight, 32);
  PixelImage result;
  result.width = info.bmWidth;
  result.height = info.bmHeight;
  result.pixels.resize(static_cast<std::size_t>(info.bmWidth) *
                       static_cast<std::size_t>(info.bmHeight));
  // GetDIBits converts through a device context; the screen's is borrowed and released right
  // after.
  const HDC screen = ::GetDC(nullptr);
  const int rows = ::GetDIBits(screen, bitmap.get(), 0, static_cast<UINT>(info.bmHeight),
                               result.pixels.data(), &request, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  // Fewer rows than the height counts as failure, and image is left as it was.
  if (rows != info.bmHeight) return false;
  // Clearing the top byte lets pixels compare equal to 0x00RRGGBB colour keys.
  for (std::uint32_t& pixel : result.pixels) pixel &= 0x00FFFFFF;  // BGRA words: 0x00RRGGBB
  // image changes only on success.
  image = std::move(result);
  return true;
}

UniqueBitmap CreateBitmapFromPixels(const PixelImage& image) {
  // A zero or negative size gives null rather than an empty DIB section.
  if (image.width <= 0 || image.height <= 0) return nullptr;
  BITMAPINFO info = TopDownDib(image.width, image.height, 24);
  void* bits = nullptr;
  UniqueBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || bits == nullptr) return nullptr;
  // Rows of a 24-bit DIB are padded to whole 4-byte words: width 5 takes 15 bytes, (15 + 3) / 4 *
  // 4 = 16.
  const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
  auto* rows = static_cast<std::uint8_t*>(bits);
  const auto width = static_cast<std::size_t>(image.width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    std::uint8_t* out = rows + stride * y;
    for (std::size_t x = 0; x < width; ++x) {
      // Each pixel is 0x00RRGGBB, so the low byte is blue; a DIB stores blue, green, red in that
      // order.
      const std::uint32_t pixel = image.pixels[y * width + x];
      *out++ = static_cast<std::uint8_t>(pixel);        // blue
      *out++ = static_cast<std::uint8_t>(pixel >> 8);   // green
      *out++ = static_cast<std::uint8_t>(pixel >> 16);  // red
    }
  }
  ::GdiFlush();
  return bitmap;
}

UniqueBitmap LoadArtworkAtSize(int bitmapId, int width, int height) {
  const std::vector<ArtworkVersion> versions = LoadArtworkVersions(bitmapId);
  const ArtworkVersion* nearest = NearestArtwork(versions, width, height);
  if (nearest == nullptr) return nullptr;
  // An exact size is loaded as it is, without scaling.
  if (nearest->width == width && nearest->height == height)
    return LoadBitmapResource(nearest->bitmapId);
  PixelImage pixels;
  // Otherwise the nearest version is read as pixels and scaled to the requested size.
  if (!LoadBitmapPixels(nearest->bitmapId, pixels)) return nullptr;
  return CreateBitmapFromPixels(ScaleImage(pixels, width, height));
}

HIMAGELIST CreateScaledImageList(const PixelImage& strip, int count, int size, int grow,
                                 COLORREF mask) {
  // The mask colour as the pixels hold it (0x00RRGGBB; a COLORREF is 0x00BBGGRR).
  const std::uint32_t key = (static_cast<std::uint32_t>(GetRValue(mask)) << 16) |
                            (static_cast<std::uint32_t>(GetGValue(mask)) << 8) | GetBValue(mask);
  // The key tells the strip's scaling which colour is the mask.
  const UniqueBitmap scaled =
      CreateBitmapFromPixels(ScaleImageStrip(strip, count, size, size, key));
  if (!scaled) return nullptr;
  const HIMAGELIST list = ::ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, count, grow);
  // Pixels of the mask colour become transparent; when adding fails the list is destroyed so that
  // null, not a half-filled list, is returned.
  if (list != nullptr && ::ImageList_AddMasked(list, scaled.get(), mask) < 0) {
    ::ImageList_Destroy(list);
    return nullptr;
  }
  // The caller owns the list and destroys it.
  return list;
}

}  // namespace win32
