#pragma once
// The stock pens, brushes and fonts, made once per process as the handles of
// GetStockObject, and the placeholder bitmap of fresh memory device contexts.
// DeleteObject leaves them alone.

#include "platform/gdi/objects/GdiBitmap.h"
#include "platform/gdi/objects/GdiObjects.h"

#include <memory>

namespace rux::gdi {

template <class Handle, class Object>
struct Selection;

std::shared_ptr<GdiPen> StockPen(int index);
std::shared_ptr<GdiBrush> StockBrush(int index);
std::shared_ptr<GdiFont> StockFont(int index);
Selection<HBITMAP, GdiBitmap> PlaceholderBitmap();
bool IsStockObject(HGDIOBJ object);

} // namespace rux::gdi
