#pragma once
// Painting windows. What InvalidateRect marks is painted at the next paint:
// the window gets WM_ERASEBKGND (when an erase was asked for) and WM_PAINT,
// whose handler draws through the device context of BeginPaint. UpdateWindow
// paints at once. GetDC gives a device context that draws into the window
// outside a paint; what it draws shows when it is released.

#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"
#include "platform/base/WinTypes.h"

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE; // the background is still to be erased by the paint handler
    RECT rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32] = {};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// Null rect: the whole client area. A null window fails.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL UpdateWindow(HWND window);
// A null window gives a device context of the screen that draws nowhere.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
