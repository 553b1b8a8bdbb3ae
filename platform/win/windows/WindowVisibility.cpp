// Showing, hiding, enabling and stacking windows.

#include "platform/win/windows/WindowInternals.h"

#include <algorithm>

using namespace rux::win;

namespace {

// Shows the frame in the state the command names. A child returns early with a plain show, because
// the minimized, maximized and normal states belong to top-level frames. Commands without a case
// of their own, such as SW_SHOWNA, also end in a plain show.
void ShowFrame(Window& window, int command)
{
    QWidget& frame = *window.frame;
    if (window.IsChild()) {
        frame.show();
        return;
    }
    switch (command) {
    case SW_SHOWMAXIMIZED: frame.showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: frame.showMinimized(); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE: frame.showNormal(); break;
    default: frame.show(); break;
    }
}

// Keeps two orders in step: the sibling list, whose front is the topmost window, and the stacking
// of the Qt widgets. With siblings A, B, C, moving C after A gives A, C, B and puts C's frame
// under A's.
void MoveInZOrder(Window& window, HWND insertAfter)
{
    auto parent = window.IsChild() ? FindWindowObject(window.parent) : nullptr;
    if (window.IsChild() && !parent)
        return;
    std::vector<HWND>& siblings = parent ? parent->children : TopLevelWindows();
    auto self = std::find(siblings.begin(), siblings.end(), window.handle);
    if (self == siblings.end())
        return;
    // The erase comes before the search for insertAfter, since it invalidates iterators into the
    // vector. It also means that a window placed after itself is no longer found and goes to the
    // top.
    siblings.erase(self);
    if (insertAfter == HWND_BOTTOM) {
        siblings.push_back(window.handle);
        window.frame->lower();
        return;
    }
    auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
    auto other = FindWindowObject(insertAfter);
    // HWND_TOP arrives here as well, as it matches no sibling. So does a handle from another
    // parent.
    if (after == siblings.end() || !other || !other->frame) {
        siblings.insert(siblings.begin(), window.handle);
        window.frame->raise();
        return;
    }
    siblings.insert(after + 1, window.handle);
    window.frame->stackUnder(other->frame);
}

void SetTopmost(Window& window, bool topmost)
{
    if (window.IsChild())
        return;
    window.exStyle = topmost ? (window.exStyle | WS_EX_TOPMOST) : (window.exStyle & ~WS_EX_TOPMOST);
    // Read before the flag changes: Qt hides a widget whose window flags are set, so a visible
    // frame has to be shown again afterwards.
    const bool visible = window.frame->isVisible();
    window.frame->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible)
        window.frame->show();
}

} // namespace

BOOL ShowWindow(HWND handle, int command)
{
    auto window = FindWindowObject(handle);
    if (!window || !window->frame)
        return FALSE;
    const bool wasVisible = window->style & WS_VISIBLE;
    const bool show = command != SW_HIDE;
    // Sent only when visibility changes, and while WS_VISIBLE still holds the old state.
    if (show != wasVisible)
        SendMessageW(handle, WM_SHOWWINDOW, show, 0);
    // The handler of WM_SHOWWINDOW may have destroyed the window, so the handle is looked up again
    // before the frame is touched.
    if (!IsWindow(handle))
        return wasVisible;
    if (show) {
        window->style |= WS_VISIBLE;
        ShowFrame(*window, command);
    } else {
        window->style &= ~WS_VISIBLE;
        window->frame->hide();
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND handle)
{
    // Climbs to the top-level window. One hidden ancestor makes the whole branch invisible, and a
    // parent that cannot be found ends the loop with FALSE.
    for (auto window = FindWindowObject(handle); window; window = FindWindowObject(window->parent)) {
        if (!(window->style & WS_VISIBLE))
            return FALSE;
        if (!window->IsChild())
            return TRUE;
    }
    return FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return FALSE;
    const bool wasDisabled = window->style & WS_DISABLED;
    // Equal means nothing to do: enabling an enabled window compares false with false and returns
    // without sending WM_ENABLE.
    if (wasDisabled == !enable)
        return wasDisabled;
    window->style = enable ? (window->style & ~WS_DISABLED) : (window->style | WS_DISABLED);
    if (window->frame)
        window->frame->setEnabled(enable);
    SendMessageW(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND handle)
{
    auto window = FindWindowObject(handle);
    return window && !(window->style & WS_DISABLED);
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    auto window = FindWindowObject(handle);
    if (!window || !window->frame)
        return FALSE;
    QRect rect = window->frame->geometry();
    if (!(flags & SWP_NOMOVE))
        rect.moveTo(x, y);
    if (!(flags & SWP_NOSIZE))
        rect.setSize(QSize(std::max(0, width), std::max(0, height)));
    // The geometry is compared after both flags were applied, so a call that moves and sizes to
    // the present place counts as no change. SWP_FRAMECHANGED then still forces a new layout.
    if (rect != window->frame->geometry())
        SetFrameGeometry(*window, rect, !(flags & SWP_NOREDRAW));
    else if (flags & SWP_FRAMECHANGED) {
        LayoutFrame(*window);
        SyncClientGeometry(*window, true);
        window->frame->update();
    }
    if (!(flags & SWP_NOZORDER)) {
        // These two values change the topmost state, not a place among siblings, so the window
        // afterwards goes to the top of its list.
        if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
            SetTopmost(*window, insertAfter == HWND_TOPMOST);
        MoveInZOrder(*window, insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST ? HWND_TOP : insertAfter);
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(handle, SW_SHOWNA);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(handle, SW_HIDE);
    return TRUE;
}
