// The program's dialogs, made from their templates in the layout's face.
#include "platform/dialog_face.h"
#include "platform/win32/dialog_layout.h"
#include "platform/win32/dialog_template.h"

#include <string>
#include <vector>

namespace win32 {

HWND CreateLaidOutDialog(int templateId, HWND owner, DLGPROC proc, LPARAM param) {
  const std::wstring& face = GetDialogLayout().layoutFace;
  if (!face.empty()) {
    std::size_t size = 0;
    const std::uint8_t* data = DialogTemplateData(templateId, size);
    const std::u16string face16(face.begin(), face.end());
    // The copy is read only while the dialog is made, within this call.
    const std::vector<std::uint8_t> copy = DialogTemplateWithFace(data, size, face16);
    if (!copy.empty())
      return ::CreateDialogIndirectParamA(
          ResourceModule(), reinterpret_cast<LPCDLGTEMPLATEA>(copy.data()), owner, proc, param);
  }
  return ::CreateDialogParamA(ResourceModule(), ResourceName(templateId), owner, proc, param);
}

}  // namespace win32
