#pragma once
// Device contexts that the window layer hands out. A window paints through a
// QPainter opened on its widget for the duration of one paint; the device
// context wraps that painter, so the paint handler draws with the ordinary
// drawing calls. Outside a paint (GetDC) a window's device context draws into
// an image the window layer keeps and shows. Display metrics (GetDeviceCaps)
// are the screen's, as for any display device context.

#include "platform/base/WinHandles.h"

#include <functional>

class QImage;
class QPainter;

// A device context drawing through painter, which must stay active until
// ReleasePaintDeviceContext; the painter stays the caller's. Null for a null or inactive painter.
// beforeFirstUse, when given, runs once, before the device context first
// draws or its pixels are read: the window layer fills then what the paint
// may reach of the surface it has not drawn yet.
HDC CreatePaintDeviceContext(QPainter* painter, std::function<void()> beforeFirstUse = {});
// Ends a device context made by CreatePaintDeviceContext: the painter gets back the
// state it came with and the handle dies. FALSE for any other handle.
BOOL ReleasePaintDeviceContext(HDC dc);

// A device context for a window outside its paint (GetDC): drawing goes into
// surface, which the caller owns and must keep alive and unpainted until
// ReleaseWindowDeviceContext; BitBlt can copy from it. With a null surface
// drawing succeeds and goes nowhere. beforeFirstUse as above.
HDC CreateWindowDeviceContext(QImage* surface, std::function<void()> beforeFirstUse = {});
// Frees a device context made by CreateWindowDeviceContext (ReleaseDC). FALSE for any other handle.
BOOL ReleaseWindowDeviceContext(HDC dc);
