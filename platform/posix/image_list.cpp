// CImageList from a bitmap resource: the strip is cut into images of the
// given width at the display's scale, from the version of the strip drawn
// nearest to it; only the count and sizes are kept, nothing is drawn.
#include "platform/window.h"

#include "platform/artwork.h"
#include "platform/posix/gdi_store.h"

CImageList::~CImageList() {
  gdi_store::DestroyImageList(m_hImageList);
  m_hImageList = nullptr;
}

bool CImageList::Create(int bitmapId, int cx, int grow, ColorRef mask) {
  if (m_hImageList != nullptr || bitmapId < 0) return false;
  const std::optional<ImageStripChoice> strip = ChooseImageStrip(bitmapId, cx);
  if (!strip) return false;
  ImageListObject images;
  images.bitmapId = strip->version.bitmapId;
  images.cx = strip->size;
  images.cy = strip->size;
  images.count = strip->count;
  images.grow = grow;
  images.mask = mask;
  images.scaled = !strip->Exact();
  m_hImageList = gdi_store::CreateImageList(images);
  return true;
}

int CImageList::GetImageCount() const {
  const ImageListObject* images = gdi_store::FindImageList(m_hImageList);
  return images == nullptr ? 0 : images->count;
}
