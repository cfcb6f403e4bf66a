// What the Win32 backend reads of its own dialog templates (the platform's
// dialog manager reads the rest): the font and the picture items.
#pragma once

#include "platform/win32/win32.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

// The font a template gives its dialog (DS_SETFONT).
struct TemplateFont {
  int pointSize = 0;
  std::wstring face;
};

// A picture item of a dialog template: its bitmap and its frame in dialog units.
struct TemplatePicture {
  int bitmapId = 0;
  RECT frame{};  // left, top, width, height (not right and bottom)
};

// From a DLGTEMPLATE or DLGTEMPLATEEX; false for a template without a font or
// data that ends too early.
bool FindTemplateFont(const std::uint8_t* data, std::size_t size, TemplateFont& font);

// The picture items: static controls with SS_BITMAP whose text names a bitmap
// by number. Data that ends too early ends the list.
std::vector<TemplatePicture> FindTemplatePictures(const std::uint8_t* data, std::size_t size);

// A dialog template of the executable, as bytes (null when missing).
const std::uint8_t* DialogTemplateData(int templateId, std::size_t& size);
// The first dialog template of the executable; false when it has none.
bool FirstDialogTemplate(int& templateId);

}  // namespace win32
