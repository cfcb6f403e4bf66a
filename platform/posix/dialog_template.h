// Headless windows built from a dialog template of the resources: the dialog
// and one child per item, with the template's styles, texts and sizes.
#pragma once

#include "platform/posix/window_record.h"

namespace dialog_template {

// The base units of 8-point "MS Sans Serif" at 96 DPI; at other DPIs they
// are scaled as a TrueType dialog font would grow (rounded as MulDiv does).
constexpr int kBaseUnitX96 = 6;
constexpr int kBaseUnitY96 = 13;
int BaseUnitX();
int BaseUnitY();

// Dialog units to pixels with those base units.
int UnitsToPixelsX(int units);
int UnitsToPixelsY(int units);

// The dialog window (hidden) with its items, or null when the template is
// missing.
WindowObject* Build(int templateId);

}  // namespace dialog_template
