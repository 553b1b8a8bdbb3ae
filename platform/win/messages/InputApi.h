#pragma once
// Keyboard focus, mouse capture, cursors, the key state, timers and the
// system metrics of windows.

#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"
#include "platform/base/WinTypes.h"
#include "platform/win/windows/WinMessages.h"

// Focus. SetFocusW-style semantics: the window losing the focus gets
// WM_KILLFOCUS, the one gaining it WM_SETFOCUS; the previous focus is returned.
// Null takes the focus away from every window.
HWND SetFocus(HWND window);
HWND GetFocus();

// The caret: where the text cursor of the focused window stands, in that
// window's client coordinates (the top of the cursor line). FALSE, with (0, 0),
// when no window has the focus or it shows no text cursor.
BOOL GetCaretPos(POINT* point);

// Capture. While a window holds the capture, every mouse message goes to it,
// in its client coordinates. The window losing the capture gets
// WM_CAPTURECHANGED with the new holder (or null) in lParam.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// Cursors. LoadCursorW with a null instance gives a standard cursor (IDC_...);
// with a resource number, the program's own cursor of that number. Standard
// and loaded cursors need no destroying. SetCursor shows the cursor over the
// window that the mouse is over (or that holds the capture).
inline const LPCWSTR IDC_ARROW = MAKEINTRESOURCEW(32512);
inline const LPCWSTR IDC_IBEAM = MAKEINTRESOURCEW(32513);
inline const LPCWSTR IDC_WAIT = MAKEINTRESOURCEW(32514);
inline const LPCWSTR IDC_CROSS = MAKEINTRESOURCEW(32515);
inline const LPCWSTR IDC_UPARROW = MAKEINTRESOURCEW(32516);
inline const LPCWSTR IDC_SIZENWSE = MAKEINTRESOURCEW(32642);
inline const LPCWSTR IDC_SIZENESW = MAKEINTRESOURCEW(32643);
inline const LPCWSTR IDC_SIZEWE = MAKEINTRESOURCEW(32644);
inline const LPCWSTR IDC_SIZENS = MAKEINTRESOURCEW(32645);
inline const LPCWSTR IDC_SIZEALL = MAKEINTRESOURCEW(32646);
inline const LPCWSTR IDC_NO = MAKEINTRESOURCEW(32648);
inline const LPCWSTR IDC_HAND = MAKEINTRESOURCEW(32649);
inline const LPCWSTR IDC_APPSTARTING = MAKEINTRESOURCEW(32650);

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR cursor);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);

// Key state. The high bit (0x8000) is set while the key is down; GetKeyState's
// low bit is the toggle state. Keys are known from the input the windows received.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);

// Timers. A window's timer sends it WM_TIMER with the timer id in wParam every
// elapse milliseconds, or calls the procedure when one is given. Setting an id
// again restarts it. Timers end with KillTimer or with their window.
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);
// The milliseconds counted by the clock the timers run on: the event loop's,
// or the tests' manual one while it is on. Wraps around as a DWORD.
DWORD GetTickCount();

// GetSystemMetrics indexes.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
int GetSystemMetrics(int index);
