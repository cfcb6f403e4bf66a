// File-system helpers of the kit: existence, the shell's copy, the temporary
// folder and the shell's special folders.
#pragma once

#include "platform/files.h"

#include <string>

// True when the path names an existing file or folder.
bool FileExists(const char* path);

// Copies source to destination with the shell (replace without asking, create
// missing folders without asking). The result tells whether the copy succeeded.
ShellCopyResult ShellCopyFiles(std::string source, std::string destination,
                               ShellCopyMode mode = ShellCopyMode::Interactive);

// The environment variable TEMP exactly, or "C:\" when it is not set.
std::string GetTempFolder();

// The shell special folder's path, or "" when the shell cannot give it.
std::string GetSpecialFolder(int csidl);
