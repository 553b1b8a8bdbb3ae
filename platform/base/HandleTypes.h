#pragma once
// The kinds of handles of windows and drawing objects. Each kind is a distinct
// type, so a pen cannot be passed where a window is expected. The window layer
// gives them their values (platform/base/WinHandles.h); interfaces of the
// object model that take a handle need only these declarations.

#include "platform/base/WinTypes.h"

#define RUX_DECLARE_HANDLE(name) \
    struct name##__;             \
    using name = name##__*

RUX_DECLARE_HANDLE(HWND);
RUX_DECLARE_HANDLE(HDC);
RUX_DECLARE_HANDLE(HBITMAP);
RUX_DECLARE_HANDLE(HFONT);
RUX_DECLARE_HANDLE(HPEN);
RUX_DECLARE_HANDLE(HBRUSH);
RUX_DECLARE_HANDLE(HRGN);
RUX_DECLARE_HANDLE(HIMAGELIST);
RUX_DECLARE_HANDLE(HCURSOR);
RUX_DECLARE_HANDLE(HICON);
RUX_DECLARE_HANDLE(HMENU);
RUX_DECLARE_HANDLE(HINSTANCE);

#undef RUX_DECLARE_HANDLE
