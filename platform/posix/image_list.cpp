// CImageList from a bitmap resource: the strip is cut into images of the
// given width; only the count and sizes are kept, nothing is drawn.
#include "platform/window.h"

#include "platform/posix/gdi_store.h"
#include "platform/posix/resource_data.h"

CImageList::~CImageList() {
  gdi_store::DestroyImageList(m_hImageList);
  m_hImageList = nullptr;
}

bool CImageList::Create(int bitmapId, int cx, int grow, ColorRef mask) {
  if (m_hImageList != nullptr || bitmapId < 0 || cx <= 0) return false;
  resdata::Bitmap bitmap;
  if (!resdata::LoadBitmap(static_cast<unsigned>(bitmapId), bitmap)) return false;
  ImageListObject images;
  images.bitmapId = bitmapId;
  images.cx = cx;
  images.cy = bitmap.height;
  images.count = bitmap.width / cx;
  images.grow = grow;
  images.mask = mask;
  m_hImageList = gdi_store::CreateImageList(images);
  return true;
}

int CImageList::GetImageCount() const {
  const ImageListObject* images = gdi_store::FindImageList(m_hImageList);
  return images == nullptr ? 0 : images->count;
}
