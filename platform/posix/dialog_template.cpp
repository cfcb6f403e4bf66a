#include "platform/posix/dialog_template.h"

#include "platform/posix/resource_data.h"
#include "platform/posix/window_store.h"

#include <cstdint>

namespace dialog_template {
namespace {

constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

// MulDiv: the product divided, rounded half away from zero.
int MulDiv(int value, int numerator, int denominator) {
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  const std::int64_t half = denominator / 2;
  const std::int64_t rounded =
      product >= 0 ? (product + half) / denominator : (product - half) / denominator;
  return static_cast<int>(rounded);
}

CRect PixelRect(int x, int y, int cx, int cy) {
  CRect rect;
  rect.left = UnitsToPixelsX(x);
  rect.top = UnitsToPixelsY(y);
  rect.right = rect.left + UnitsToPixelsX(cx);
  rect.bottom = rect.top + UnitsToPixelsY(cy);
  return rect;
}

}  // namespace

int UnitsToPixelsX(int units) { return MulDiv(units, kBaseUnitX, 4); }
int UnitsToPixelsY(int units) { return MulDiv(units, kBaseUnitY, 8); }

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
  window->rect = PixelRect(0, 0, dialog.cx, dialog.cy);
  for (const resdata::DialogItem& item : dialog.items) {
    WindowObject* child = window_store::Create(window);
    child->id = item.id;
    child->className = item.className;
    child->style = item.style;
    child->exStyle = item.exStyle;
    child->text = item.text;
    child->bitmapId = item.textResourceId;
    child->rect = PixelRect(item.x, item.y, item.cx, item.cy);
  }
  return window;
}

}  // namespace dialog_template
