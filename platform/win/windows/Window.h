#pragma once
// A window behind its handle: its class, procedure, styles and values, its
// place in the window tree and the Qt widgets that show it. The frame widget
// holds the border and the scroll bars; the client widget is the client area.
// An ordinary window keeps the pixels of its client area in a surface image,
// which its paint handler and GetDC draw into and the client widget shows.

#include "platform/base/HandleTable.h"
#include "platform/win/windows/ScrollBarState.h"
#include "platform/win/windows/WindowClass.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace rux::win {

// One of the window's two scroll bars.
struct WindowScrollBar {
    ScrollBarState state;
    bool disabledForNoScroll = false;
    QPointer<QScrollBar> widget;
};

// The client area's pixels and what is due to be painted.
struct WindowSurface {
    QImage image;
    // What no drawing has reached yet: it shows white, and is filled white only
    // once a device context may draw on it or read it, so a window whose paint
    // draws nothing (a container under its children) never writes its pages.
    QRegion blank;
    QRegion invalid;
    bool erasePending = false;
    bool painting = false; // inside the paint cycle
    HDC paintDc = nullptr; // the device context of the paint cycle
    RECT paintRect;        // what the paint cycle paints
    BOOL eraseLeftToPaint = FALSE;
    std::vector<HDC> windowDcs; // GetDC contexts drawing into the image
    // The whole client widget was asked to repaint and has not painted since:
    // further invalidations inside it need not ask again.
    QRect clientRepaintDue;
};

class Window : public HandleObject {
public:
    explicit Window(std::shared_ptr<WindowClass> windowClass);
    ~Window() override;
    HandleKind Kind() const override { return HandleKind::Window; }

    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    DWORD threadId = 0;
    HFONT font = nullptr;
    std::wstring text;
    // The parent of a child window; the owner of a top-level window.
    HWND parent = nullptr;
    // Children in z-order, topmost first.
    std::vector<HWND> children;
    bool destroying = false;

    QPointer<QWidget> frame;
    QPointer<QWidget> client;
    QSize clientSize;
    QPoint clientOrigin; // in the parent's client coordinates (screen for top-level windows)
    WindowScrollBar horizontal;
    WindowScrollBar vertical;
    WindowSurface surface;
    // State of a standard control (edit box, tab control, tooltip).
    std::shared_ptr<void> control;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool HasSurface() const { return !windowClass->makeClientWidget; }
};

// The window behind a handle, or null for a null, stale or unknown handle.
std::shared_ptr<Window> FindWindowObject(HWND window);
// The window a widget of the window layer shows, or null.
HWND WindowOfWidget(const QWidget* widget);
// Marks a widget as showing the window.
void SetWindowOfWidget(QWidget* widget, HWND window);

} // namespace rux::win
