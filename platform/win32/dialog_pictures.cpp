#include "platform/win32/dialog_pictures.h"

#include "platform/win32/artwork.h"
#include "platform/win32/dialog_template.h"

#include <memory>

namespace win32 {
namespace {

constexpr char kPicturesProperty[] = "Tolvane.DialogPictures";

// The bitmaps of one dialog's pictures, kept in a property of the dialog.
struct DialogPictures {
  std::vector<UniqueBitmap> bitmaps;
};

// The picture control at the frame's place: the frame's corner does not move
// when the control resizes itself to its bitmap.
HWND PictureAt(HWND dialog, const RECT& pixels) {
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if ((::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP) continue;
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    if (rect.left == pixels.left && rect.top == pixels.top) return child;
  }
  return nullptr;
}

}  // namespace

void FitDialogPictures(HWND dialog, int templateId) {
  std::size_t size = 0;
  const std::uint8_t* data = DialogTemplateData(templateId, size);
  if (data == nullptr) return;
  auto owned = std::make_unique<DialogPictures>();
  for (const TemplatePicture& picture : FindTemplatePictures(data, size)) {
    // Each field maps by itself, as the dialog manager places a control.
    RECT pixels = picture.frame;
    ::MapDialogRect(dialog, &pixels);
    const int width = pixels.right;
    const int height = pixels.bottom;
    const HWND control = PictureAt(dialog, pixels);
    const std::vector<ArtworkVersion> versions = LoadArtworkVersions(picture.bitmapId);
    if (control == nullptr || versions.empty() || width <= 0 || height <= 0) continue;
    // The template's bitmap already fills the frame: the control stays as made.
    if (versions.front().width == width && versions.front().height == height) continue;
    UniqueBitmap bitmap = LoadArtworkAtSize(picture.bitmapId, width, height);
    if (!bitmap) continue;
    // The control loaded the template's bitmap for itself and never frees it.
    const auto previous = reinterpret_cast<HBITMAP>(::SendMessageA(
        control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get())));
    if (previous != nullptr && previous != bitmap.get()) ::DeleteObject(previous);
    ::SetWindowPos(control, nullptr, pixels.left, pixels.top, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    owned->bitmaps.push_back(std::move(bitmap));
  }
  if (!owned->bitmaps.empty() && ::SetPropA(dialog, kPicturesProperty, owned.get()) != FALSE)
    owned.release();  // the property holds it until ReleaseDialogPictures
}

void ReleaseDialogPictures(HWND dialog) {
  std::unique_ptr<DialogPictures> owned(
      static_cast<DialogPictures*>(::RemovePropA(dialog, kPicturesProperty)));
}

}  // namespace win32
