// The display's DPI on the headless backend: 96 until a test sets another.
// The dialog font is modelled to grow with the DPI as a TrueType font would:
// its base units are 6 x 13 at 96 DPI, scaled and rounded as MulDiv does.
#include "platform/display.h"

#include "platform/headless.h"
#include "platform/posix/dialog_template.h"
#include "platform/posix/headless_state.h"

int GetDisplayDpi() { return headless_state::GetSettings().displayDpi; }

DisplayScale GetDisplayScale() {
  using namespace dialog_template;
  DisplayScale scale{GetDisplayDpi(), kDefaultDpi};
  scale = SmallerScale(scale, {BaseUnitX(), kBaseUnitX96});
  return SmallerScale(scale, {BaseUnitY(), kBaseUnitY96});
}

namespace headless {

void SetDisplayDpi(int dpi) {
  headless_state::GetSettings().displayDpi = dpi > 0 ? dpi : kDefaultDpi;
}

}  // namespace headless
