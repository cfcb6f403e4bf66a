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
  if (m_hImageList != nullptr || cx <= 0) return false;  // one list per object
  const std::vector<ArtworkVersion> versions = LoadArtworkVersions(bitmapId);
  if (versions.empty() || versions.front().width % cx != 0) return false;
  const int count = versions.front().width / cx;
  const int size = ScaleForDisplay(cx);
  const ArtworkVersion* nearest = NearestArtwork(versions, count * size, size);
  if (nearest == nullptr) return false;

  HIMAGELIST list = nullptr;
  if (nearest->width == count * size && nearest->height == size) {
    list = ::ImageList_LoadImageA(win32::ResourceModule(), win32::ResourceName(nearest->bitmapId),
                                  size, grow, static_cast<COLORREF>(mask), IMAGE_BITMAP,
                                  LR_DEFAULTCOLOR);
  } else {
    PixelImage strip;
    if (!win32::LoadBitmapPixels(nearest->bitmapId, strip)) return false;
    list = win32::CreateScaledImageList(strip, count, size, grow, static_cast<COLORREF>(mask));
  }
  m_hImageList = win32::ToOpaque<ImageListHandle>(list);
  return list != nullptr;
}

int CImageList::GetImageCount() const {
  if (m_hImageList == nullptr) return 0;
  return ::ImageList_GetImageCount(win32::Native(m_hImageList));
}
