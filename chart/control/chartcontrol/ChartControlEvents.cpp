/*
 * Passes the control's events on to its connected clients. Frequent events go through
 * RaiseFrequent, which asks LearnSink whether a slot's sink has a handler in this process and
 * calls that handler directly, or else uses Invoke; the remaining events go through Raise or, by
 * dispatch id, FireControlEvent. What LearnSink finds is kept per slot and holds until the
 * connection's change count moves. The end of a transaction also brings the critical path up to
 * date.
 */
#include "chart/control/chartcontrol/ChartControlEvents.h"

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"

namespace rux::control {

ChartControlEvents::DirectSink* ChartControlEvents::LearnSink(std::size_t index, IUnknown* sink)
{
    // A connection ended since may have freed a sink and a new one taken its
    // address: what was learnt before any change is dropped.
    if (knownChanges_ != connection_.Changes()) {
        knownSinks_.clear();
        knownChanges_ = connection_.Changes();
    }
    // Slots may be learnt in any order: asking for slot 2 with an empty cache makes three entries,
    // the first two null until their turn.
    if (index >= knownSinks_.size())
        knownSinks_.resize(index + 1, {nullptr, nullptr});
    std::pair<IUnknown*, DirectSink*>& known = knownSinks_[index];
    // A null answer is stored too, so a client without a handler here is not examined again at the
    // next event.
    if (known.first != sink)
        known = {sink, DirectSink::DirectSinkOf(sink)};
    return known.second;
}

HRESULT ChartControlEvents::FireTaskSelected()
{
    return RaiseFrequent([](_IGanttChartControlEventsHandler& handler) { return handler.TaskSelected(); },
                         [](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskSelected(sink); });
}

HRESULT ChartControlEvents::FireTaskChanged(ITask* task, LONG mask)
{
    const auto property = static_cast<RuxTaskProperty>(mask);
    return RaiseFrequent(
        [&](_IGanttChartControlEventsHandler& handler) { return handler.TaskChanged(task, property); },
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskChanged(sink, task, property); });
}

HRESULT ChartControlEvents::FireControlEvent(DISPID event, std::vector<CComVariant> arguments)
{
    // DISPPARAMS takes arguments last to first, so a, b, c is passed as c, b, a. These are plain
    // copies of the VARIANTs: the strings and objects still belong to arguments, which outlives
    // the call, so the copies must not be cleared.
    std::vector<VARIANT> lastFirst(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
    return connection_.FireDispatch(event, &params);
}

HRESULT ChartControlEvents::AddAttachment(LONG taskId, LONG index, BSTR sourcePath, BSTR name)
{
    return Raise([&](IDispatch* sink) {
        return _IGanttChartControlEventsCall::AddAttachment(sink, taskId, index, sourcePath, name);
    });
}

HRESULT ChartControlEvents::OpenAttachment(LONG taskId, LONG index)
{
    return Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::OpenAttachment(sink, taskId, index); });
}

HRESULT ChartControlEvents::RenameAttachment(LONG taskId, LONG index, BSTR newName)
{
    return Raise(
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::RenameAttachment(sink, taskId, index, newName); });
}

HRESULT ChartControlEvents::AttachmentSaveAs(LONG taskId, LONG index, BSTR targetPath)
{
    return Raise([&](IDispatch* sink) {
        return _IGanttChartControlEventsCall::AttachmentSaveAs(sink, taskId, index, targetPath);
    });
}

HRESULT ChartControlEvents::DeleteAttachment(LONG taskId, LONG index)
{
    return Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::DeleteAttachment(sink, taskId, index); });
}

// Every model operation is a transaction: adding a hundred thousand tasks
// raises both events a hundred thousand times.
HRESULT ChartControlEvents::FireBeginningTransaction(BSTR captionKey)
{
    return RaiseFrequent(
        [&](_IGanttChartControlEventsHandler& handler) { return handler.BeginningTransaction(captionKey); },
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::BeginningTransaction(sink, captionKey); });
}

HRESULT ChartControlEvents::FireEndingTransaction()
{
    // The clients hear of the end before the critical path is computed, and their result is the
    // one returned.
    const HRESULT hr =
        RaiseFrequent([](_IGanttChartControlEventsHandler& handler) { return handler.EndingTransaction(); },
                      [](IDispatch* sink) { return _IGanttChartControlEventsCall::EndingTransaction(sink); });
    // One computation for the whole operation, now that it is over.
    control_.UpdateCriticalPath();
    return hr;
}

} // namespace rux::control
