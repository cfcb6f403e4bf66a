// The compiled resources (the .res file that windres makes of res/Tolvane.rc),
// linked into the native build as bytes, and a small reader over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" const unsigned char kTolvaneRes[];
extern "C" const std::size_t kTolvaneResSize;

namespace resdata {

// One item of a dialog template (DLGITEMTEMPLATEEX), texts converted to ANSI.
struct DialogItem {
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::int32_t id = 0;
  std::string className;  // atoms become "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"
  std::string text;
  int textResourceId = -1;  // text given as an ordinal (a picture's bitmap id), else -1
};

// A dialog template (DLGTEMPLATEEX or DLGTEMPLATE).
struct DialogTemplate {
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  std::string fontName;
  std::uint16_t pointSize = 0;
  std::uint16_t language = 0;  // the resource's language id
  std::vector<DialogItem> items;
};

// A bitmap resource decoded to 0x00RRGGBB pixels, top row first.
struct Bitmap {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  std::vector<std::uint32_t> pixels;
};

// Raw resource lookup: type and name are ordinals (RT_STRING = 6 and so on).
bool FindResource(unsigned type, unsigned name, std::vector<std::uint8_t>& data,
                  std::uint16_t* language = nullptr);

bool LoadString(unsigned id, std::string& text, std::uint16_t* language = nullptr);
bool LoadDialog(unsigned id, DialogTemplate& dialog);
bool LoadBitmap(unsigned id, Bitmap& bitmap);

}  // namespace resdata
