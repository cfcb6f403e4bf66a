// Headless windows built from a dialog template of the resources: the dialog
// and one child per item, with the template's styles, texts and sizes.
#pragma once

#include "platform/posix/window_record.h"

namespace dialog_template {

// Dialog units to pixels with the base units of 8-point "MS Sans Serif".
int UnitsToPixelsX(int units);
int UnitsToPixelsY(int units);

// The dialog window (hidden) with its items, or null when the template is
// missing.
WindowObject* Build(int templateId);

}  // namespace dialog_template
