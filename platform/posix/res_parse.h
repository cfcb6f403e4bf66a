// The parsers behind resource_data.h, over any bytes: a compiled resource
// file and the resources in it. They check every length against the data and
// return false for whatever does not fit, so that tests and fuzzers can feed
// them broken input.
#pragma once

#include "platform/posix/resource_data.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace resdata {

// Resource types (RT_*) the loader looks up.
constexpr unsigned kTypeBitmap = 2;
constexpr unsigned kTypeDialog = 5;
constexpr unsigned kTypeString = 6;

// Finds the first resource of the given type and name (both ordinals) in a
// .res file: a run of RESOURCEHEADER records, each followed by its data and
// padded to four bytes.
bool FindResourceIn(const std::uint8_t* res, std::size_t size, unsigned type, unsigned name,
                    std::vector<std::uint8_t>& data, std::uint16_t* language);

// Entry `index` (0-15) of a string-table block. An empty entry counts as
// missing, as it does for the platform's LoadString.
bool ParseStringBlock(const std::vector<std::uint8_t>& block, unsigned index, std::string& text);

// A dialog template, DLGTEMPLATEEX or DLGTEMPLATE (language left untouched).
bool ParseDialog(const std::vector<std::uint8_t>& data, DialogTemplate& dialog);

// A bitmap resource: BITMAPINFOHEADER, palette, bits (BI_RGB, 1/4/8/24/32 bpp).
bool ParseBitmap(const std::vector<std::uint8_t>& data, Bitmap& bitmap);

}  // namespace resdata
