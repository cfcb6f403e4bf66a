// Standard output and error of the program. A GUI executable started from a
// console writes to that console; redirected handles are used as they are.
#pragma once

#include <string>

void AttachParentConsole();
void WriteStdout(const std::string& text);
void WriteStderr(const std::string& text);
