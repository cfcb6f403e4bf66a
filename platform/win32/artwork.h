// The backend's side of the artwork versions (platform/artwork.h): bitmaps
// of the executable as GDI bitmaps and as pixels.
#pragma once

#include "platform/artwork.h"
#include "platform/pixel_image.h"
#include "platform/win32/win32.h"

#include <memory>
#include <type_traits>

namespace win32 {

// Owns one GDI bitmap (DeleteObject on release).
struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const {
    if (bitmap != nullptr) ::DeleteObject(bitmap);
  }
};
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// The bitmap resource as a DIB section of its own depth.
UniqueBitmap LoadBitmapResource(int bitmapId);
// The bitmap resource's pixels; false when it cannot be read.
bool LoadBitmapPixels(int bitmapId, PixelImage& image);
// A 24-bit DIB section holding the pixels.
UniqueBitmap CreateBitmapFromPixels(const PixelImage& image);

// The bitmap at exactly width x height, drawn from the nearest of its
// versions: that version itself when it has the size, else scaled.
UniqueBitmap LoadArtworkAtSize(int bitmapId, int width, int height);

// An image list of `count` images of size x size scaled from a strip on the
// mask colour (ILC_COLOR24 | ILC_MASK); null when it cannot be made.
HIMAGELIST CreateScaledImageList(const PixelImage& strip, int count, int size, int grow,
                                 COLORREF mask);

}  // namespace win32
