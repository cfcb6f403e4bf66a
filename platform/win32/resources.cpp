// String-table entries of the executable, in the ANSI code page.
#include "platform/resources.h"

#include "platform/win32/win32.h"

#include <vector>

bool LoadResString(unsigned id, std::string& text) {
  // LoadStringA copies what fits and cuts the rest: grow until it fits.
  std::vector<char> buffer(256);
  for (;;) {
    const int copied =
        ::LoadStringA(win32::ResourceModule(), id, buffer.data(), static_cast<int>(buffer.size()));
    if (copied <= 0) return false;
    const auto length = static_cast<std::size_t>(copied);
    if (length + 1 < buffer.size()) {
      text.assign(buffer.data(), length);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}
