#pragma once
// The events of the chart control's child controls: the splitter's moves lay
// the panes out again, and the Gantt chart pane's clicks select in the task
// tree and reach the clients as the control's events. Each child's sink is
// advised while the control's window is made and unadvised when it goes.

#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/dispatch/DispatchEventSink.h"

namespace rux::control {

class RuxGanttChartControl;

class ChartControlChildEvents final : public _ISplitterEventsHandler, public _IGanttChartPaneEventsHandler {
public:
    explicit ChartControlChildEvents(RuxGanttChartControl& control) : control_(control) {}

    // Advises a sink of this handler to the child's events; false when it cannot be made or advised.
    bool ConnectSplitter(ISplitter* splitter);
    bool ConnectPane(IGanttChartPane* pane);
    // Unadvises both sinks and lets them go; their events are ignored from then on.
    void Disconnect(ISplitter* splitter, IGanttChartPane* pane);

    // _ISplitterEventsHandler
    HRESULT BeforeMove(LONG* delta) override;
    HRESULT AfterMove() override;
    // _IGanttChartPaneEventsHandler
    HRESULT TaskLButtonDown(ITask* task, LONG keys) override;
    HRESULT TaskLButtonDblClk(ITask* task) override;
    HRESULT KeyDown(LONG key, LONG options) override;
    HRESULT TimeRangeChanged() override;
    HRESULT Gesture(LONG id) override;

private:
    static HRESULT ConnectChildEvents(IUnknown* source, REFIID events, IDispatch* sink, DWORD& cookie);
    static void DisconnectChildEvents(IUnknown* source, REFIID events, DWORD& cookie);
    void SelectPaneTask(ITask* task);

    static constexpr DWORD kNotConnected = 0xFEFEFEFE;

    RuxGanttChartControl& control_;
    DispatchEventSink<_ISplitterEvents>* splitterSink_ = nullptr;
    DWORD splitterCookie_ = kNotConnected;
    DispatchEventSink<_IGanttChartPaneEvents>* paneSink_ = nullptr;
    DWORD paneCookie_ = kNotConnected;
};

} // namespace rux::control
