/*
 * Runs the pane's window: it registers the class, routes messages, hosts the timeline as a child
 * window and turns input into events for connected sinks. HandleMessage offers each message to
 * HandleMouse first, which passes clicks and drags to the editor. Scrolling and the wheel go to
 * the time scale, which calls back into ApplyScrollBar. Date changes made in the timeline arrive
 * through an event sink that CreateTimeline connects and OnDestroy takes down. The timeline must
 * exist before the scale updates its view, so OnCreate builds it first.
 */
#include "chart/control/ganttpane/RuxGanttChartPane.h"

#include "chart/control/PaneTrackMessage.h"
#include "platform/controls/CommonControls.h"
#include "platform/host/ControlHost.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <algorithm>

namespace rux::control {

namespace {

bool RegisterPaneClass(WNDPROC procedure)
{
    // The static runs the registration once; later calls get the first result, a failure included,
    // and their procedure argument is ignored.
    static const bool registered = [procedure] {
        WNDCLASSW windowClass{};
        // Without this style the window gets no WM_LBUTTONDBLCLK, and the editor's OnDoubleClick
        // would not run.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = procedure;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = RuxGanttChartPane::WindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

} // namespace

RuxGanttChartPane::RuxGanttChartPane() : editor_(*this), events_(AddConnectionPoint(uuidof<_IGanttChartPaneEvents>()))
{
    scale_.SetChangeHandler([this](bool repaint) { ApplyScrollBar(repaint); });
}

RuxGanttChartPane::~RuxGanttChartPane()
{
    // OnDestroy is called by hand because the user data is cleared before DestroyWindow, whose
    // messages then find no pane pointer there. After a normal WM_NCDESTROY window_ is null and
    // this block is skipped.
    if (window_ != nullptr && IsWindow(window_)) {
        OnDestroy();
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    // The handler captures this, so it is dropped before the members are destroyed.
    scale_.SetChangeHandler({});
}

HWND RuxGanttChartPane::CreatePaneWindow(HWND parent, const RECT& rect)
{
    if (!RegisterPaneClass(&ObjectWindowProcedure<RuxGanttChartPane>))
        return nullptr;
    CreateWindowExW(0, WindowClassName, L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_CLIPCHILDREN, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr, this);
    // If OnCreate returns -1, the system destroys the window and WM_NCDESTROY clears window_, so
    // the caller gets null.
    return window_;
}

HRESULT RuxGanttChartPane::CreateControlWindow(HWND parent, const RECT& rect, HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    // A second call only moves the existing window; its parent argument is then ignored.
    if (window_ == nullptr)
        CreatePaneWindow(parent, rect);
    else
        MoveWindow(window_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    *window = window_;
    return window_ != nullptr ? S_OK : E_FAIL;
}

LRESULT RuxGanttChartPane::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A message that HandleMouse declines, such as WM_SETCURSOR away from a bar, goes on to the
    // switch and from there to DefWindowProcW.
    if (HandleMouse(message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_DESTROY: OnDestroy(); break;
    case WM_SIZE:
        // Either flag left set would make InvalidateWhole return early, although the new size
        // needs a new paint.
        wholeInvalid_ = false;
        backgroundShown_ = false;
        OnSize(LOWORD(lParam), HIWORD(lParam));
        break;
    // Reports the background as erased: OnPaint copies a finished bitmap over the chart area, and
    // erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_HSCROLL: OnHorizontalScroll(LOWORD(wParam)); return 0;
    case WM_KEYDOWN: FireKeyDown(wParam, lParam); return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        if (wParam == VK_MENU)
            editor_.OnAltKey();
        break;
    case WM_MOUSEWHEEL:
        if (scale_.Wheel(GET_WHEEL_DELTA_WPARAM(wParam)))
            FireTimeRangeChanged();
        return 0;
    case WM_PANE_TRACK: editor_.Track(reinterpret_cast<LONG*>(wParam)); return 0;
    case WM_NOTIFY:
        if (OnNotify(reinterpret_cast<NMHDR*>(lParam)))
            return 0;
        break;
    case WM_PAINT: OnPaint(); return 0;
    case WM_NCDESTROY:
        // Child windows are already destroyed at this point, so both handles go. Methods that test
        // window_ for null, such as Repaint and ApplyScrollBar, then do nothing.
        wholeInvalid_ = false;
        backgroundShown_ = false;
        window_ = nullptr;
        timelineWindow_ = nullptr;
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

bool RuxGanttChartPane::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_CAPTURECHANGED: editor_.OnCaptureChanged(); return true;
    case WM_SETCURSOR:
        // TRUE stops further cursor handling. Returning false lets DefWindowProcW set the class
        // arrow, also over the scroll bar, whose hit code is not HTCLIENT.
        if (LOWORD(lParam) != HTCLIENT || !editor_.HoverTest())
            return false;
        result = TRUE;
        return true;
    case WM_LBUTTONDOWN:
        // A click does not focus a child window by itself, and key and wheel messages go to the
        // window with the focus.
        SetFocus(window_);
        editor_.OnButtonDown(wParam, lParam);
        return true;
    case WM_LBUTTONDBLCLK: editor_.OnDoubleClick(); return true;
    case WM_LBUTTONUP:
        // A gesture recognised during the stroke was only noted in pendingGesture_; it is reported
        // here, before the editor ends its own handling of the button.
        FirePendingGesture();
        editor_.OnButtonUp();
        return true;
    case WM_MOUSEMOVE:
        editor_.OnMouseMove(wParam, lParam);
        if ((wParam & MK_LBUTTON) == 0) // a drag under way keeps its bar
            FollowPenOverBars();
        return true;
    }
    return false;
}

LRESULT RuxGanttChartPane::OnCreate()
{
    // Returning -1 makes window creation fail. WM_DESTROY still arrives, so OnDestroy cleans up
    // whatever CreateTimeline had finished.
    if (!CreateTimeline())
        return -1;
    ShowScrollBar(window_, SB_HORZ, TRUE);
    scale_.UpdateView();
    RECT client{};
    GetClientRect(window_, &client);
    offscreen_.Ensure(client.right, client.bottom);
    editor_.CreateTooltip();
    // Without a collector the pane works on without pen gestures.
    ink_.Attach(window_);
    return 0;
}

bool RuxGanttChartPane::CreateTimeline()
{
    // The timeline is a control of its own, found by its ProgID like any other.
    CComPtr<IHostedControl> hosted;
    if (FAILED(ControlHost::CreateControl(TimelineProgId, uuidof<ITimelinePane>(),
                                          reinterpret_cast<void**>(&timelinePane_))) ||
        FAILED(timelinePane_->QueryInterface(IHostedControl::iid, reinterpret_cast<void**>(&hosted))))
        return false;
    // These two interfaces are optional here: the results are not checked, and TimeCells hands the
    // pointers to the painter as they are.
    timelinePane_->QueryInterface(uuidof<ITimelinePeriodEnum>(), reinterpret_cast<void**>(&timelinePeriods_));
    timelinePane_->QueryInterface(uuidof<ITimelineSubperiodEnum>(), reinterpret_cast<void**>(&timelineCells_));
    RECT client{};
    GetClientRect(window_, &client);
    if (FAILED(hosted->CreateControlWindow(window_, RECT{0, 0, client.right, timelineHeight_}, &timelineWindow_)) ||
        timelineWindow_ == nullptr)
        return false;
    SetWindowLongPtrW(timelineWindow_, GWLP_ID, TimelineHostId);
    // The visibility may have been chosen before there was a window, so it is applied now.
    if (timelineVisible_ == VARIANT_FALSE)
        ShowWindow(timelineWindow_, SW_HIDE);
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    timelineSink_ = DispatchEventSink<_ITimelinePaneEvents>::Create(*this);
    if (timelineSink_ == nullptr ||
        FAILED(timelinePane_->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container))) ||
        FAILED(container->FindConnectionPoint(uuidof<_ITimelinePaneEvents>(), &point)) ||
        FAILED(point->Advise(timelineSink_, &timelineCookie_)))
        return false;
    // Done last, so the scale gets the timeline only when its window exists and its events are
    // connected.
    scale_.SetTimeline(timelinePane_);
    return true;
}

// Undoes CreateTimeline at whatever point it stopped: a zero cookie means nothing was advised, and
// a null sink means none was created. Both are reset, so a second call skips these steps.
void RuxGanttChartPane::OnDestroy()
{
    ink_.Detach();
    CComPtr<IConnectionPointContainer> container;
    if (timelineCookie_ != 0 && timelinePane_ &&
        SUCCEEDED(
            timelinePane_->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container)))) {
        CComPtr<IConnectionPoint> point;
        if (SUCCEEDED(container->FindConnectionPoint(uuidof<_ITimelinePaneEvents>(), &point)))
            point->Unadvise(timelineCookie_);
    }
    timelineCookie_ = 0;
    if (timelineSink_ != nullptr) {
        // Disconnect must come before Release, which may free the sink.
        timelineSink_->Disconnect();
        timelineSink_->Release();
        timelineSink_ = nullptr;
    }
    editor_.DestroyWindowParts();
}

void RuxGanttChartPane::OnSize(int width, int height)
{
    // A zero size, as when the parent is minimised, leaves the timeline at its last size. The
    // chart's bitmap is not resized here; PaintTo sees to that.
    if (width == 0 || height == 0 || timelineWindow_ == nullptr)
        return;
    MoveWindow(timelineWindow_, 0, 0, width, timelineHeight_, FALSE);
}

void RuxGanttChartPane::OnHorizontalScroll(WORD code)
{
    SCROLLINFO info{};
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(window_, SB_HORZ, &info);
    if (scale_.HorizontalScroll(code, info.nTrackPos))
        FireTimeRangeChanged();
}

void RuxGanttChartPane::ApplyScrollBar(bool repaint)
{
    // The scale can report a change while there is no window, for instance after WM_NCDESTROY.
    if (window_ == nullptr)
        return;
    const DayScrollRange& range = scale_.Scroll();
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = range.minimum;
    info.nMax = range.maximum;
    // A negative page would wrap as unsigned: -1 would become 4294967295.
    info.nPage = static_cast<UINT>(std::max<LONG>(range.page, 0));
    info.nPos = range.position;
    SetScrollInfo(window_, SB_HORZ, &info, TRUE);
    if (repaint)
        Repaint();
}

void RuxGanttChartPane::Repaint()
{
    // Unlike InvalidateWhole this ignores wholeInvalid_ and backgroundShown_, so a new background
    // picture is painted even while the tasks are held back.
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, FALSE);
}

bool RuxGanttChartPane::OnNotify(NMHDR* header)
{
    if (header == nullptr || header->code != TTN_GETDISPINFOW || header->idFrom != reinterpret_cast<UINT_PTR>(window_))
        return false;
    // Kept in a member because the tooltip reads lpszText after this call has returned; a local
    // string would be gone by then.
    tooltipText_ = editor_.TooltipText();
    reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = tooltipText_.data();
    return true;
}

void RuxGanttChartPane::FirePendingGesture()
{
    const LONG id = pendingGesture_;
    if (id == 0)
        return;
    // Cleared before the sinks are called, so a sink that leads back here does not report the same
    // gesture twice.
    pendingGesture_ = 0;
    events_.ForEachSink<IDispatch>([id](IDispatch* sink) { return _IGanttChartPaneEventsCall::Gesture(sink, id); });
}

void RuxGanttChartPane::FollowPenOverBars()
{
    // In pen mode the pen drags bars as the mouse does and draws gestures elsewhere.
    if (penMode_ == VARIANT_TRUE && ink_.Collector() != nullptr)
        ink_.Collector()->put_Enabled(!editor_.HoverTest());
}

void RuxGanttChartPane::OnTimelineStartDateChanged()
{
    // The timeline moved by itself, so the scroll bar has to follow; this handler fires no
    // TimeRangeChanged of its own.
    scale_.SyncScrollPosition();
}

void RuxGanttChartPane::OnTimelineSelectDate() {}

// The sink's entry points forward to virtual methods, so a derived pane can override the reaction
// without touching the event interface.
HRESULT RuxGanttChartPane::StartDateChanged()
{
    OnTimelineStartDateChanged();
    return S_OK;
}

HRESULT RuxGanttChartPane::SelectDate()
{
    OnTimelineSelectDate();
    return S_OK;
}

void RuxGanttChartPane::FireTaskLButtonDown(ITask* task, LONG keys)
{
    events_.ForEachSink<IDispatch>(
        [&](IDispatch* sink) { return _IGanttChartPaneEventsCall::TaskLButtonDown(sink, task, keys); });
}

void RuxGanttChartPane::FireTaskLButtonDblClk(ITask* task)
{
    events_.ForEachSink<IDispatch>(
        [&](IDispatch* sink) { return _IGanttChartPaneEventsCall::TaskLButtonDblClk(sink, task); });
}

void RuxGanttChartPane::FireKeyDown(WPARAM key, LPARAM flags)
{
    events_.ForEachSink<IDispatch>([&](IDispatch* sink) {
        return _IGanttChartPaneEventsCall::KeyDown(sink, static_cast<LONG>(key), static_cast<LONG>(flags));
    });
}

void RuxGanttChartPane::FireTimeRangeChanged()
{
    events_.ForEachSink<IDispatch>([](IDispatch* sink) { return _IGanttChartPaneEventsCall::TimeRangeChanged(sink); });
}

// The owner, and the pen input's switch.

HRESULT RuxGanttChartPane::SetGanttChartControl(IGanttChartControl* control)
{
    // No reference is taken, so the control must outlive its use here or be replaced by null. With
    // null, RebuildLayout empties the layout and PaintTo fills the plain background.
    control_ = control;
    return S_OK;
}

HRESULT RuxGanttChartPane::SetPenMode(VARIANT_BOOL mode)
{
    // Stored even without a collector; FollowPenOverBars reads it at later mouse moves and may
    // switch the collector again.
    penMode_ = mode;
    if (ink_.Collector() != nullptr)
        ink_.Collector()->put_Enabled(mode != VARIANT_FALSE);
    return S_OK;
}
} // namespace rux::control
