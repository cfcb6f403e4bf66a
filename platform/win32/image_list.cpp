// CImageList: an image strip cut from a bitmap of the executable, its images
// at the display's scale.
#include "platform/window.h"

#include "platform/display.h"
#include "platform/win32/artwork.h"
#include "platform/win32/win32.h"

CImageList::~CImageList() {
  if (m_hImageList != nullptr) ::ImageList_Destroy(win32::Native(m_hImageList));
}

// cx is the image width of the bitmap itself, the one drawn for 100 %; the
// images are made ScaleForDisplay(cx) pixels square (16 pixels are 24 at
// 150 %), from the version of the strip nearest to that, scaled where none
// has the size exactly.
bool CImageList::Create(int bitmapId, int cx, int grow, ColorRef mask) {
  if (m_hImageList != nullptr) return false;  // one list per object
  const std::optional<ImageStripChoice> strip = ChooseImageStrip(bitmapId, cx);
  if (!strip) return false;

  HIMAGELIST list = nullptr;
  if (strip->Exact()) {
    list = ::ImageList_LoadImageA(win32::ResourceModule(),
                                  win32::ResourceName(strip->version.bitmapId), strip->size, grow,
                                  static_cast<COLORREF>(mask), IMAGE_BITMAP, LR_DEFAULTCOLOR);
  } else {
    PixelImage pixels;
    if (!win32::LoadBitmapPixels(strip->version.bitmapId, pixels)) return false;
    list = win32::CreateScaledImageList(pixels, strip->count, strip->size, grow,
                                        static_cast<COLORREF>(mask));
  }
  m_hImageList = win32::ToOpaque<ImageListHandle>(list);
  return list != nullptr;
}

int CImageList::GetImageCount() const {
  if (m_hImageList == nullptr) return 0;
  return ::ImageList_GetImageCount(win32::Native(m_hImageList));
}
