// The temporary files a copy is written to beside its destination before it
// replaces it. Their names cannot be guessed ("~tv" and 16 random hex digits),
// and the next run that writes into a folder removes what a killed run left
// there: files of that pattern only, and only plain files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t kTemporaryNameLength = 23;  // "~tv" + 16 hex digits + ".tmp"

// The temporary file name made from 64 random bits.
std::string TemporaryName(std::uint64_t random);

// True for a name of the temporary pattern (in any letter case, as the
// platform's names match).
bool IsTemporaryName(const std::string& name);

// Removes the plain files of the temporary pattern in folder; returns the
// paths it removed.
std::vector<std::string> RemoveLeftovers(const std::string& folder);
