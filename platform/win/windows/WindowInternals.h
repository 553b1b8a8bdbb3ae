#pragma once
// What the parts of the window layer call of each other; not for users of the layer.

#include "platform/win/windows/Window.h"

class QEvent;
class QPainter;

namespace rux::win {

// Layout (WindowLayout.cpp).
// Puts the client widget and the scroll bars inside the frame by the window's styles.
void LayoutFrame(Window& window);
// Takes the client area's new size and place after a layout: the surface
// follows, and with sendMessages WM_SIZE and WM_MOVE report the changes.
void SyncClientGeometry(Window& window, bool sendMessages);
// Moves and sizes the frame, in the parent's client coordinates.
void SetFrameGeometry(Window& window, const QRect& rect, bool repaint);
// The client area's top-left corner on the screen.
QPoint ClientOriginOnScreen(const Window& window);
// The screen's rectangle, which the desktop window stands for.
QRect ScreenRect();

// Painting (WindowPaint.cpp).
// Sends WM_ERASEBKGND and WM_PAINT for what is invalid, drawing into the surface.
void RunPaintCycle(Window& window);
// Draws the surface onto the client widget in its paint event.
void PresentSurface(Window& window, QPainter& painter, const QRect& area);
// Marks the area (null: the whole client area) as due to be painted.
void InvalidateArea(Window& window, const QRect* area, bool erase);

// Input (InputTranslator.cpp). Turns a Qt input event received by a widget of
// the window into window messages; true when the event was taken.
bool TranslateInputEvent(QWidget* receiver, QEvent* event);
// Hands an event to a standard control's Qt widget past the translation, so the
// widget does what the control's class procedure asks of it.
void ReplayToWidget(QWidget* widget, QEvent* event);

// The window tree (WindowTree.cpp).
// Top-level windows, topmost first.
std::vector<HWND>& TopLevelWindows();
// Takes the window out of its parent's child list or the top-level list.
void UnlinkWindow(Window& window);
// Puts the window at the top of its parent's child list or the top-level list.
void LinkWindowOnTop(Window& window);
// The widget a child window's frame lives in: the parent's client widget, or null for top-level windows.
QWidget* ChildHostWidget(HWND parent);
bool IsInSubtree(HWND root, HWND window);

// Timers (Timers.cpp): stops every timer of the window.
void KillWindowTimers(HWND window);

// Scroll bars (ScrollBars.cpp). Brings the scroll bar widgets in line with the states.
void UpdateScrollBarWidgets(Window& window);
int ScrollBarExtent();

} // namespace rux::win
