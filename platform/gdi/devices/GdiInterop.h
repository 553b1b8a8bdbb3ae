#pragma once
// What the window layer and Qt-drawn controls need of the drawing layer:
// bitmap pixels for image lists and cursors, bitmaps from images, and the
// painter behind a device context. For GUI code only.

#include "platform/base/WinHandles.h"

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace rux::gdi {

// The pixels of a bitmap, valid while the bitmap lives; null for a stale or unknown handle.
const QImage* BitmapPixels(HBITMAP bitmap);
// A new bitmap holding a copy of the image; null for a null image.
HBITMAP CreateBitmapFromImage(const QImage& image);
// The painter of a device context, clipped as the device context is; null when
// drawing goes nowhere. Callers may set pens, brushes and fonts but leave the clipping alone.
QPainter* DeviceContextPainter(HDC dc);

} // namespace rux::gdi

// A device context printing on a printer or PDF writer, which must outlive it.
// The painter starts here and DeleteDC ends it, finishing the document. Null
// when the device cannot be painted on.
HDC CreatePrinterDeviceContext(QPagedPaintDevice* device);
