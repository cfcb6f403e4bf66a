/*
 * Builds headless windows from a dialog template. It makes the dialog, which is not visible yet,
 * and one child per item. Positions and sizes are converted from dialog units to pixels, using
 * base units scaled from 96 DPI. A bitmap picture item gets the version of its bitmap nearest its
 * frame and is marked scaled when that version's size differs from the frame.
 */
#include "platform/posix/dialog_template.h"

#include "platform/artwork.h"
#include "platform/display.h"
#include "platform/posix/resource_data.h"
#include "platform/posix/window_store.h"

#include <cstdint>

namespace dialog_template {
namespace {

CRect PixelRect(int x, int y, int cx, int cy) {
  CRect rect;
  rect.left = UnitsToPixelsX(x);
  rect.top = UnitsToPixelsY(y);
  // The size is converted on its own and added to the converted position. Rounding can therefore
  // differ from converting x + cx.
  rect.right = rect.left + UnitsToPixelsX(cx);
  rect.bottom = rect.top + UnitsToPixelsY(cy);
  return rect;
}

// A picture item shows its bitmap drawn for its frame, from the bitmap's
// nearest version, as the platform backend fits it.
void FitPicture(WindowObject& picture) {
  // Only SS_BITMAP items with a bitmap id are fitted.
  if ((picture.style & wstyle::kStaticTypeMask) != wstyle::kSsBitmap || picture.bitmapId < 0)
    return;
  const int width = picture.rect.Width();
  const int height = picture.rect.Height();
  const std::vector<ArtworkVersion> versions = LoadArtworkVersions(picture.bitmapId);
  const ArtworkVersion* nearest = NearestArtwork(versions, width, height);
  if (nearest == nullptr) return;
  picture.bitmapId = nearest->bitmapId;
  picture.imageWidth = width;
  picture.imageHeight = height;
  // The image is always drawn at the frame size. The flag only tells whether the chosen version
  // had to be resized to fit.
  picture.imageScaled = nearest->width != width || nearest->height != height;
}

}  // namespace

// The base units grow with the DPI. At 192 DPI they are 12 and 26 pixels.
int BaseUnitX() { return MulDivRounded(kBaseUnitX96, GetDisplayDpi(), kDefaultDpi); }
int BaseUnitY() { return MulDivRounded(kBaseUnitY96, GetDisplayDpi(), kDefaultDpi); }

// An x unit is a quarter and a y unit an eighth of the base unit. At 96 DPI, 100 x units give 150
// pixels and 80 y units give 130.
int UnitsToPixelsX(int units) { return MulDivRounded(units, BaseUnitX(), 4); }
int UnitsToPixelsY(int units) { return MulDivRounded(units, BaseUnitY(), 8); }

WindowObject* Build(int templateId) {
  resdata::DialogTemplate dialog;
  if (templateId < 0 || !resdata::LoadDialog(static_cast<unsigned>(templateId), dialog))
    return nullptr;
  WindowObject* window = window_store::Create(nullptr);
  window->className = "#32770";
  // The platform shows a dialog only once it is initialised.
  window->style = dialog.style & ~wstyle::kVisible;
  window->exStyle = dialog.exStyle;
  window->text = dialog.caption;
  // The dialog is placed at the origin; only its size comes from the template.
  window->rect = PixelRect(0, 0, dialog.cx, dialog.cy);
  for (const resdata::DialogItem& item : dialog.items) {
    WindowObject* child = window_store::Create(window);
    child->id = item.id;
    child->className = item.className;
    child->style = item.style;
    child->exStyle = item.exStyle;
    child->text = item.text;
    // The item's text resource id is kept as the bitmap id, which FitPicture reads for picture
    // items.
    child->bitmapId = item.textResourceId;
    child->rect = PixelRect(item.x, item.y, item.cx, item.cy);
    FitPicture(*child);
  }
  return window;
}

}  // namespace dialog_template
