#pragma once
// Windows over Qt widgets: window classes registered and found by name, the
// window tree, messages sent and posted to window procedures, geometry,
// visibility and text. A window is a Qt widget; its procedure receives the
// widget's events as window messages. Windows need the GUI application: without
// one, creating a window fails.

#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"
#include "platform/base/WinTypes.h"
#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowStyles.h"

#include <string_view>

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

struct WNDCLASSW {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    LPCWSTR lpszMenuName = nullptr;
    LPCWSTR lpszClassName = nullptr;
};

struct WNDCLASSEXW {
    UINT cbSize = sizeof(WNDCLASSEXW);
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    LPCWSTR lpszMenuName = nullptr;
    LPCWSTR lpszClassName = nullptr;
    HICON hIconSm = nullptr;
};

// Window classes. Names compare without regard to case; a name already
// registered fails (0). Classes live as long as the process.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// The class name as registered; the number of characters copied, 0 for a bad window.
int GetClassNameW(HWND window, LPWSTR name, int capacity);

// Creates a window of a registered class. The procedure receives WM_NCCREATE
// and WM_CREATE (whose lParam is the CREATESTRUCTW), then WM_SIZE and WM_MOVE.
// A procedure refusing WM_NCCREATE or answering -1 to WM_CREATE destroys the
// window again, and the result is null. A child's position is in its parent's
// client coordinates; a window without WS_CHILD is a top-level window.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
// Sends WM_DESTROY to the window and then to its descendants, parents first,
// then WM_NCDESTROY children first; every handle of the tree becomes stale.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// Messages. SendMessageW calls the window procedure at once and returns its
// result; PostMessageW queues the message for the event loop, which delivers it
// unless the window is destroyed first. Both fail (0) for a bad window.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The default handling of a message, including that of the standard controls'
// own class procedures when they are called through CallWindowProcW.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Window values: GWLP_WNDPROC (replacing the procedure subclasses the window;
// the old one is returned), GWLP_USERDATA, GWLP_ID, GWL_STYLE, GWL_EXSTYLE,
// GWLP_HWNDPARENT. 0 for a bad window or index.
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
// Class values of the window's class: GCLP_HCURSOR, GCLP_HBRBACKGROUND, GCL_STYLE.
ULONG_PTR GetClassLongPtrW(HWND window, int index);
ULONG_PTR SetClassLongPtrW(HWND window, int index, LONG_PTR value);

// The window tree. Children are kept in z-order, topmost first.
HWND GetParent(HWND window);
// Moves the window under a new parent (null: top-level), keeping its position
// numbers in the new parent's client coordinates; the old parent is returned.
HWND SetParent(HWND window, HWND parent);
HWND GetWindow(HWND window, UINT relation);
HWND GetAncestor(HWND window, UINT relation);
BOOL IsChild(HWND parent, HWND window);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND window);
// Calls the procedure for every descendant, depth first in z-order, until it returns FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM lParam);
// The first descendant, in that order, whose window class has the name; null when none has.
HWND FindDescendantByClass(HWND parent, std::wstring_view className);
// Calls the procedure for every top-level window until it returns FALSE.
BOOL EnumWindows(WNDENUMPROC procedure, LPARAM lParam);
// The deepest visible window at a screen point, or null.
HWND WindowFromPoint(POINT point);
// The window standing for the whole screen; its client rectangle is the screen's.
HWND GetDesktopWindow();
// The thread that created the window, and with processId its process; 0 for a bad window.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);
DWORD GetCurrentThreadId();

// Geometry. Window rectangles are in screen coordinates; client rectangles
// start at (0, 0). Moving or sizing sends WM_MOVE and WM_SIZE when they change.
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// Maps points from one window's client coordinates to another's (null: the
// screen). The result packs the x offset in the low word and the y offset in the high word.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// Visibility and enabling. ShowWindow returns whether the window was visible;
// EnableWindow whether it was disabled.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// Window text, through WM_SETTEXT and WM_GETTEXT.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR text, int capacity);
int GetWindowTextLengthW(HWND window);
