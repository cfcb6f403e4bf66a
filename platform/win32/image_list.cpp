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
    // The mask colour as the pixels hold it (0x00RRGGBB; a ColorRef is 0x00BBGGRR).
    const std::uint32_t key = ((mask & 0xFF) << 16) | (mask & 0xFF00) | ((mask >> 16) & 0xFF);
    PixelImage strip;
    if (!win32::LoadBitmapPixels(nearest->bitmapId, strip)) return false;
    const win32::UniqueBitmap scaled =
        win32::CreateBitmapFromPixels(ScaleImageStrip(strip, count, size, size, key));
    if (!scaled) return false;
    list = ::ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, count, grow);
    if (list != nullptr &&
        ::ImageList_AddMasked(list, scaled.get(), static_cast<COLORREF>(mask)) < 0) {
      ::ImageList_Destroy(list);
      list = nullptr;
    }
  }
  m_hImageList = win32::ToOpaque<ImageListHandle>(list);
  return list != nullptr;
}

int CImageList::GetImageCount() const {
  if (m_hImageList == nullptr) return 0;
  return ::ImageList_GetImageCount(win32::Native(m_hImageList));
}
