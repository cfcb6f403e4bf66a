// Small file-system helpers for setting up and checking a test's folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Creates the folder and every missing folder above it.
bool MakeFolders(const std::string& path);
// Writes the bytes as they are, making missing folders first.
bool WriteBytes(const std::string& path, const std::string& bytes);
std::optional<std::string> ReadBytes(const std::string& path);
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);
// Removes a folder with everything in it; true when nothing is left of it.
bool RemoveTree(const std::string& path);
// Every file below the folder, as paths relative to it ('\' separators).
std::vector<std::string> FilesBelow(const std::string& folder);
