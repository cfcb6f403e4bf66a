// The mouse cursor of the headless backend: the system's arrow and hourglass
// and the cursor currently shown.
#pragma once

#include "platform/types.h"

namespace cursors {

CursorHandle Arrow();
CursorHandle Wait();
CursorHandle& Current();

}  // namespace cursors
