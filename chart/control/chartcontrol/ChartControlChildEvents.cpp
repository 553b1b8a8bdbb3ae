// Events of the splitter and the Gantt chart pane.

#include "chart/control/chartcontrol/ChartControlChildEvents.h"

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/win/windows/PaintApi.h"

namespace rux::control {

// The sink is stored before the advise, so if the advise fails it stays in splitterSink_ until
// Disconnect releases it. ConnectPane does the same for the pane.
bool ChartControlChildEvents::ConnectSplitter(ISplitter* splitter)
{
    splitterSink_ = DispatchEventSink<_ISplitterEvents>::Create(*this);
    return splitterSink_ != nullptr &&
           SUCCEEDED(ConnectChildEvents(splitter, uuidof<_ISplitterEvents>(), splitterSink_, splitterCookie_));
}

bool ChartControlChildEvents::ConnectPane(IGanttChartPane* pane)
{
    paneSink_ = DispatchEventSink<_IGanttChartPaneEvents>::Create(*this);
    return paneSink_ != nullptr &&
           SUCCEEDED(ConnectChildEvents(pane, uuidof<_IGanttChartPaneEvents>(), paneSink_, paneCookie_));
}

void ChartControlChildEvents::Disconnect(ISplitter* splitter, IGanttChartPane* pane)
{
    // Disconnect may follow a connect that failed or never ran: a cookie still at kNotConnected is
    // skipped, and so is a null sink.
    DisconnectChildEvents(splitter, uuidof<_ISplitterEvents>(), splitterCookie_);
    DisconnectChildEvents(pane, uuidof<_IGanttChartPaneEvents>(), paneCookie_);
    if (splitterSink_ != nullptr) {
        // The child may still hold a reference, so Release alone need not end the sink. Cutting it
        // off from this handler first keeps late events out.
        splitterSink_->Disconnect();
        splitterSink_->Release();
        splitterSink_ = nullptr;
    }
    if (paneSink_ != nullptr) {
        paneSink_->Disconnect();
        paneSink_->Release();
        paneSink_ = nullptr;
    }
}

HRESULT ChartControlChildEvents::ConnectChildEvents(IUnknown* source, REFIID events, IDispatch* sink, DWORD& cookie)
{
    // A cookie already in use is refused, since overwriting it would lose the number needed to
    // unadvise the first connection.
    if (cookie != kNotConnected || source == nullptr)
        return E_FAIL;
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    HRESULT hr = source->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container));
    if (SUCCEEDED(hr))
        hr = container->FindConnectionPoint(events, &point);
    if (SUCCEEDED(hr))
        hr = point->Advise(sink, &cookie);
    // A failed Advise may have written to the cookie; restoring the sentinel keeps
    // DisconnectChildEvents from unadvising a connection that was not made.
    if (FAILED(hr))
        cookie = kNotConnected;
    return hr;
}

void ChartControlChildEvents::DisconnectChildEvents(IUnknown* source, REFIID events, DWORD& cookie)
{
    if (cookie == kNotConnected || source == nullptr)
        return;
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    if (SUCCEEDED(source->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container))) &&
        SUCCEEDED(container->FindConnectionPoint(events, &point)))
        point->Unadvise(cookie);
    // Reset even when the connection point could not be found, so a second call does nothing.
    cookie = kNotConnected;
}

HRESULT ChartControlChildEvents::BeforeMove(LONG* delta)
{
    // Until the splitter and the tree both exist there is nothing to correct against, and the
    // proposed delta stands.
    if (delta == nullptr || control_.splitterHost_ == nullptr || control_.treeWindow_.Window() == nullptr)
        return S_OK;
    RECT splitter{}, tree{}, page{};
    GetWindowRect(control_.splitterHost_, &splitter);
    GetWindowRect(control_.treeWindow_.Window(), &tree);
    // GetWindowRect answers in screen coordinates, while the page's client rectangle starts at
    // 0,0. Mapping both rectangles as two points each brings them into the page's coordinates:
    // with the page's origin at screen x 100, a splitter at 304 becomes 204.
    MapWindowPoints(nullptr, control_.chartPage_, reinterpret_cast<POINT*>(&splitter), 2);
    MapWindowPoints(nullptr, control_.chartPage_, reinterpret_cast<POINT*>(&tree), 2);
    GetClientRect(control_.chartPage_, &page);
    *delta = PaneLayout::CorrectSplitterDelta(*delta, splitter, tree, page);
    return S_OK;
}

HRESULT ChartControlChildEvents::AfterMove()
{
    control_.KeepTreePaneWidth();
    control_.RepositionPanes();
    return S_OK;
}

// A null task, as well as one without an item in the tree, clears the selection.
void ChartControlChildEvents::SelectPaneTask(ITask* task)
{
    TaskTreeModel& model = control_.treeWindow_.Tree();
    if (TaskTreeItem* item = task != nullptr ? control_.ItemOf(task) : nullptr)
        model.SelectItem(item);
    else
        model.ClearSelection();
}

HRESULT ChartControlChildEvents::TaskLButtonDown(ITask* task, LONG)
{
    // TaskSelected carries no task, so the tree's selection must change before the event for a
    // client that asks for it to find the new one.
    SelectPaneTask(task);
    control_.events_.FireTaskSelected();
    control_.InvalidatePane();
    return S_OK;
}

HRESULT ChartControlChildEvents::TaskLButtonDblClk(ITask* task)
{
    control_.events_.Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskDblClick(sink, task); });
    return S_OK;
}

HRESULT ChartControlChildEvents::KeyDown(LONG key, LONG)
{
    VARIANT_BOOL handled = VARIANT_FALSE;
    control_.events_.Raise(
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskTreeKeyDown(sink, key, &handled); });
    return S_OK;
}

HRESULT ChartControlChildEvents::TimeRangeChanged()
{
    control_.events_.Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::TimeRangeChanged(sink); });
    return S_OK;
}

HRESULT ChartControlChildEvents::Gesture(LONG id)
{
    control_.events_.Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::Gesture(sink, id); });
    return S_OK;
}

} // namespace rux::control
