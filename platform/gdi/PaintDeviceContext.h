#pragma once
// Device contexts that the window layer hands to a window's paint and erase
// handlers. A window paints through a QPainter opened on its widget for the
// duration of one paint; the device context wraps that painter, so the handler
// draws with the ordinary drawing calls. Display metrics (GetDeviceCaps) are the
// screen's, as for any display device context.

#include "platform/win/WinHandles.h"

class QPainter;

// A device context drawing through painter, which must stay active until
// ReleasePaintDeviceContext; the painter stays the caller's. Null for a null or inactive painter.
HDC CreatePaintDeviceContext(QPainter* painter);
// Ends a device context made by CreatePaintDeviceContext: the painter gets back the
// state it came with and the handle dies. FALSE for any other handle.
BOOL ReleasePaintDeviceContext(HDC dc);

// A device context for a window outside its paint (GetDC): screen metrics, and
// drawing that goes into a scratch surface of width by height pixels and is never shown.
HDC CreateWindowDeviceContext(int width, int height);
// Frees a device context made by CreateWindowDeviceContext (ReleaseDC). FALSE for any other handle.
BOOL ReleaseWindowDeviceContext(HDC dc);
