#pragma once
// The vertical bar between the task tree and the chart pane. It knows nothing
// of the panes: while dragged it asks its container how far it may go, moves
// its host window and lets the container lay the panes out again.

#include "chart/control/splitter/SplitterDrag.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/host/IHostedControl.h"
#include "platform/win/windows/ObjectWindowProcedure.h"
#include "platform/win/windows/WindowApi.h"

namespace rux::control {

class RuxSplitter : public ComObject<DispatchImpl<ISplitter>, ConnectionPointContainerImpl, IHostedControl> {
public:
    RuxSplitter();
    ~RuxSplitter() override;

    static constexpr const wchar_t* WindowClassName = L"RuxGanttChartControl.Splitter";

    // Creates the bar's window filling `host`, the window that moves with the bar; null on failure.
    HWND CreateSplitterWindow(HWND host);
    HWND Window() const noexcept { return window_; }
    // IHostedControl: the bar fills parent, the host window that moves with it.
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, HWND* window) override;

    HRESULT get_Hwnd(LONG* window) override;
    HRESULT put_BorderVisible(VARIANT_BOOL visible) override;
    HRESULT get_BorderVisible(VARIANT_BOOL* visible) override;

private:
    friend LRESULT ObjectWindowProcedure<RuxSplitter>(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void MoveHost(LONG delta);
    void FireBeforeMove(LONG& delta);
    void Paint();

    VARIANT_BOOL borderVisible_ = VARIANT_FALSE;
    HCURSOR sizeCursor_ = nullptr;
    SplitterDrag drag_;
    HWND window_ = nullptr;
    ConnectionPoint& events_;
};

} // namespace rux::control
