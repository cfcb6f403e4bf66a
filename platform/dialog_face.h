// A dialog template with another font face. Where the templates' own face
// cannot be drawn large enough for the display (a bitmap font comes in a few
// sizes only), the Win32 backend lays its dialogs out from a copy of the
// template that names a scalable face at the same point size, and leaves the
// rest of the template as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A copy of a DLGTEMPLATE or DLGTEMPLATEEX (as bytes, little-endian) whose
// font face is `face`: the header's other fields and every item are copied
// unchanged, the items moved so that they still start on a 4-byte boundary.
// Empty for a template without a font (DS_SETFONT), a header that ends too
// early, or an empty face or one with a null in it.
std::vector<std::uint8_t> DialogTemplateWithFace(const std::uint8_t* data, std::size_t size,
                                                 std::u16string_view face);
