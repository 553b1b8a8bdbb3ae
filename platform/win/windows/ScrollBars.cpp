// Window scroll bars: their state, their widgets, and the user's scrolling
// reported to the window as WM_HSCROLL and WM_VSCROLL.

#include "platform/win/windows/WindowInternals.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

namespace rux::win {

namespace {

class ScrollBarWidget : public QScrollBar {
public:
    ScrollBarWidget(HWND window, Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
    {
        SetWindowOfWidget(this, window);
        // A click on the bar leaves the keyboard focus where it is.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // The wheel over a scroll bar scrolls its window, as WM_MOUSEWHEEL.
    void wheelEvent(QWheelEvent* event) override
    {
        if (!TranslateInputEvent(this, event))
            QScrollBar::wheelEvent(event);
    }
};

WindowScrollBar& Slot(Window& window, bool vertical)
{
    return vertical ? window.vertical : window.horizontal;
}

// Both orientations share these codes: SB_LINEDOWN also means one step right. Actions without a
// code of their own become SB_ENDSCROLL, which OnAction takes as nothing to report.
WORD ScrollCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return SB_ENDSCROLL;
    }
}

void SendScroll(HWND handle, bool vertical, WORD code, int position)
{
    // The message carries only the low 16 bits of the position: 70000 arrives as 4464. During a
    // drag GetScrollInfo with SIF_TRACKPOS gives the full number.
    SendMessageW(handle, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(position)), 0);
}

// Puts the thumb back where the window's state says, without reporting it.
void ShowPosition(HWND handle, bool vertical, int position)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return;
    if (QScrollBar* bar = Slot(*window, vertical).widget) {
        // Unblocked, setSliderPosition would emit actionTriggered and enter OnAction again.
        const QSignalBlocker blocker(bar);
        bar->setSliderPosition(position);
    }
}

// Qt emits actionTriggered after moving sliderPosition but before taking it over as the value, so
// the position set here decides where the bar ends up. If a line step moves the slider from 10 to
// 11 and the window does not answer with SetScrollInfo, ShowPosition puts it back to 10.
void OnAction(HWND handle, bool vertical, int action)
{
    auto window = FindWindowObject(handle);
    QScrollBar* bar = window ? Slot(*window, vertical).widget.data() : nullptr;
    const WORD code = ScrollCode(action);
    if (!bar || code == SB_ENDSCROLL)
        return;
    const int track = bar->sliderPosition();
    // Stored before the message goes out, so that the handler can read it through GetScrollInfo.
    if (code == SB_THUMBTRACK)
        Slot(*window, vertical).state.SetTrackPosition(track);
    // The handler may destroy the window. The shared pointer keeps the object alive for reading
    // the state below, and ShowPosition looks the handle up again.
    SendScroll(handle, vertical, code, code == SB_THUMBTRACK ? track : 0);
    // While dragged the thumb follows the mouse; otherwise it stays where the window put it.
    ShowPosition(handle, vertical, code == SB_THUMBTRACK ? track : Slot(*window, vertical).state.Position());
}

void OnReleased(HWND handle, bool vertical)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return;
    const int track = Slot(*window, vertical).state.TrackPosition();
    SendScroll(handle, vertical, SB_THUMBPOSITION, track);
    SendScroll(handle, vertical, SB_ENDSCROLL, 0);
    // Read after both messages, so a position the handlers set is kept; if they set none, the
    // thumb returns to the old one.
    ShowPosition(handle, vertical, Slot(*window, vertical).state.Position());
}

QScrollBar* MakeWidget(Window& window, bool vertical)
{
    auto* bar = new ScrollBarWidget(window.handle, vertical ? Qt::Vertical : Qt::Horizontal, window.frame);
    // The lambdas capture the handle rather than the Window, so a signal arriving after the window
    // is gone finds nothing and is dropped.
    const HWND handle = window.handle;
    QObject::connect(bar, &QAbstractSlider::actionTriggered,
                     [handle, vertical](int action) { OnAction(handle, vertical, action); });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, [handle, vertical] { OnReleased(handle, vertical); });
    return bar;
}

void UpdateWidget(Window& window, bool vertical)
{
    WindowScrollBar& slot = Slot(window, vertical);
    const bool shown = window.style & (vertical ? WS_VSCROLL : WS_HSCROLL);
    if (!shown && !slot.widget)
        return;
    if (!slot.widget && window.frame)
        slot.widget = MakeWidget(window, vertical);
    QScrollBar* bar = slot.widget;
    if (!bar)
        return;
    const ScrollBarState& state = slot.state;
    const QSignalBlocker blocker(bar);
    // Qt's maximum is the last thumb position, while the state's maximum includes the page: range
    // 0 to 99 with page 10 becomes 0 to 90 here.
    bar->setRange(state.Minimum(), state.MaxPosition());
    bar->setPageStep(std::max(state.Page(), 1));
    // Setting the value in mid-drag would pull the thumb away from the mouse.
    if (!bar->isSliderDown())
        bar->setValue(state.Position());
    bar->setEnabled(state.HasSomethingToScroll());
    bar->setVisible(shown);
}

bool ValidBar(int bar)
{
    return bar == SB_HORZ || bar == SB_VERT;
}

// Shows or hides a scroll bar; the client area changes with it.
void SetShown(Window& window, bool vertical, bool shown)
{
    const DWORD flag = vertical ? WS_VSCROLL : WS_HSCROLL;
    if (bool(window.style & flag) == shown) {
        UpdateScrollBarWidgets(window);
        return;
    }
    window.style = shown ? (window.style | flag) : (window.style & ~flag);
    LayoutFrame(window);
    SyncClientGeometry(window, true);
}

} // namespace

int ScrollBarExtent()
{
    return QApplication::instance() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}

void UpdateScrollBarWidgets(Window& window)
{
    UpdateWidget(window, false);
    UpdateWidget(window, true);
}

} // namespace rux::win

using namespace rux::win;

int SetScrollInfo(HWND handle, int bar, LPCSCROLLINFO info, BOOL)
{
    auto window = FindWindowObject(handle);
    if (!window || !info || !ValidBar(bar))
        return 0;
    WindowScrollBar& slot = Slot(*window, bar == SB_VERT);
    const int position = slot.state.Apply(*info);
    const bool needed = slot.state.HasSomethingToScroll();
    // With SIF_DISABLENOSCROLL a bar with nothing to scroll stays in view but disabled; without it
    // a new range or page hides such a bar. Range 0 to 9 with page 10 is such a case: ten
    // positions, all on the page.
    if (info->fMask & SIF_DISABLENOSCROLL)
        slot.disabledForNoScroll = !needed;
    else if (info->fMask & (SIF_RANGE | SIF_PAGE))
        slot.disabledForNoScroll = false;
    if (info->fMask & (SIF_RANGE | SIF_PAGE))
        SetShown(*window, bar == SB_VERT, needed || slot.disabledForNoScroll);
    else
        UpdateScrollBarWidgets(*window);
    return position;
}

BOOL GetScrollInfo(HWND handle, int bar, LPSCROLLINFO info)
{
    auto window = FindWindowObject(handle);
    if (!window || !info || !ValidBar(bar))
        return FALSE;
    Slot(*window, bar == SB_VERT).state.Fill(*info);
    return TRUE;
}

BOOL ShowScrollBar(HWND handle, int bar, BOOL show)
{
    auto window = FindWindowObject(handle);
    if (!window || !(ValidBar(bar) || bar == SB_BOTH))
        return FALSE;
    // Hiding a bar leaves its range and position in the state for the next showing.
    if (bar == SB_HORZ || bar == SB_BOTH)
        SetShown(*window, false, show);
    if (bar == SB_VERT || bar == SB_BOTH)
        SetShown(*window, true, show);
    return TRUE;
}
