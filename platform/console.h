// Standard output and error of the program. A GUI executable started from a
// console writes to that console; redirected handles are used as they are.
#pragma once

#include <string>

// True when standard output reaches somewhere (a console, a file, a pipe):
// false for a program started without one (a double-click, the Run box).
bool AttachParentConsole();
void WriteStdout(const std::string& text);
void WriteStderr(const std::string& text);
