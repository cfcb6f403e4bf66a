/*
 * Holds the process-wide stack of handler frames that dispatch::Run pushes and that RequestDefault
 * marks.
 */
#include "platform/posix/dispatch.h"

namespace dispatch {

std::vector<Frame>& Frames() {
  static std::vector<Frame> frames;
  return frames;
}

void RequestDefault(const CWnd* wnd) {
  std::vector<Frame>& frames = Frames();
  for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
    if (frame->wnd == wnd) {
      frame->wantsDefault = true;
      return;
    }
  }
}

}  // namespace dispatch
