/*
 * Keeps one map per record type, from each record's address to the unique_ptr that owns it. Add
 * moves the given object onto the heap and returns its address, which serves as the handle. Lookup
 * and Remove both check the map first, so a null, deleted or unknown handle gives null or false.
 * The records stay in place while the map grows, so a handle stays valid until it is removed.
 */
#include "platform/posix/gdi_store.h"

#include <memory>
#include <unordered_map>

namespace gdi_store {
namespace {

template <class Object>
using Store = std::unordered_map<const Object*, std::unique_ptr<Object>>;

template <class Object>
Store<Object>& Objects() {
  // A function-local static, one per record type, built on first use.
  static Store<Object> objects;
  return objects;
}

template <class Object>
Object* Add(Object object) {
  auto record = std::make_unique<Object>(std::move(object));
  Object* raw = record.get();
  Objects<Object>().emplace(raw, std::move(record));
  return raw;
}

template <class Object>
Object* Lookup(const Object* handle) {
  if (handle == nullptr) return nullptr;
  const auto found = Objects<Object>().find(handle);
  return found == Objects<Object>().end() ? nullptr : found->second.get();
}

template <class Object>
bool Remove(const Object* handle) {
  // Erasing frees the record, so any pointer returned earlier by Find now dangles.
  return handle != nullptr && Objects<Object>().erase(handle) != 0;
}

}  // namespace

BrushHandle CreateBrush(ColorRef color) {
  BrushObject brush;
  brush.color = color;
  return Add(brush);
}
bool DeleteBrush(BrushHandle brush) { return Remove<BrushObject>(brush); }
const BrushObject* FindBrush(BrushHandle brush) { return Lookup<BrushObject>(brush); }
// The number of brushes created and not yet deleted, for tests to count leaks.
std::size_t LiveBrushes() { return Objects<BrushObject>().size(); }

FontHandle CreateFont(const LogFont& desc) {
  FontObject font;
  font.desc = desc;
  return Add(font);
}
bool DeleteFont(FontHandle font) { return Remove<FontObject>(font); }
const FontObject* FindFont(FontHandle font) { return Lookup<FontObject>(font); }
std::size_t LiveFonts() { return Objects<FontObject>().size(); }

DcHandle CreateDc(WindowObject* window) {
  DcObject dc;
  dc.window = window;
  return Add(dc);
}
void DeleteDc(DcHandle dc) { Remove<DcObject>(dc); }
DcObject* FindDc(DcHandle dc) { return Lookup<DcObject>(dc); }

ImageListHandle CreateImageList(const ImageListObject& images) { return Add(images); }
void DestroyImageList(ImageListHandle images) { Remove<ImageListObject>(images); }
const ImageListObject* FindImageList(ImageListHandle images) {
  return Lookup<ImageListObject>(images);
}

}  // namespace gdi_store
