// CImageList: an image strip cut from a bitmap of the executable.
#include "platform/window.h"

#include "platform/win32/win32.h"

CImageList::~CImageList() {
  if (m_hImageList != nullptr) ::ImageList_Destroy(win32::Native(m_hImageList));
}

bool CImageList::Create(int bitmapId, int cx, int grow, ColorRef mask) {
  if (m_hImageList != nullptr) return false;  // one list per object
  const HIMAGELIST list =
      ::ImageList_LoadImageA(win32::ResourceModule(), win32::ResourceName(bitmapId), cx, grow,
                             static_cast<COLORREF>(mask), IMAGE_BITMAP, LR_DEFAULTCOLOR);
  m_hImageList = win32::ToOpaque<ImageListHandle>(list);
  return list != nullptr;
}

int CImageList::GetImageCount() const {
  if (m_hImageList == nullptr) return 0;
  return ::ImageList_GetImageCount(win32::Native(m_hImageList));
}
