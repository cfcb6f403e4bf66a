// Sleep on the portable backend: recorded, and slept for the requested time
// times the scale a test set (0: not at all).
#include "platform/files.h"

#include "platform/posix/headless_state.h"

#include <chrono>
#include <thread>

void SleepMilliseconds(unsigned milliseconds) {
  headless_state::GetLogs().sleeps.push_back(milliseconds);
  headless_state::Note("Sleep " + std::to_string(milliseconds));
  const double scale = headless_state::GetSettings().sleepScale;
  if (scale > 0)
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds * scale));
}
