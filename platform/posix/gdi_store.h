// The live GDI objects of the headless backend: brushes, fonts, device
// contexts and image lists. Handles are the records' addresses, looked up
// before use, so that a deleted handle reads as nothing.
#pragma once

#include "platform/posix/window_record.h"

#include <cstddef>

namespace gdi_store {

BrushHandle CreateBrush(ColorRef color);
bool DeleteBrush(BrushHandle brush);
const BrushObject* FindBrush(BrushHandle brush);
std::size_t LiveBrushes();

FontHandle CreateFont(const LogFont& desc);
bool DeleteFont(FontHandle font);
const FontObject* FindFont(FontHandle font);
std::size_t LiveFonts();

DcHandle CreateDc(WindowObject* window);
void DeleteDc(DcHandle dc);
DcObject* FindDc(DcHandle dc);

ImageListHandle CreateImageList(const ImageListObject& images);
void DestroyImageList(ImageListHandle images);
const ImageListObject* FindImageList(ImageListHandle images);

}  // namespace gdi_store
