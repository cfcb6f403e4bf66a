#include "platform/posix/dispatch.h"

namespace dispatch {

std::vector<bool>& Frames() {
  static std::vector<bool> frames;
  return frames;
}

void RequestDefault() {
  if (!Frames().empty()) Frames().back() = true;
}

}  // namespace dispatch
