#pragma once
// The chart control's events to its clients (_IGanttChartControlEvents), raised
// on every advised client in connection order. The model's attachment requests
// and its transaction events only become such events, so they are answered
// here too.

#include "chart/model/core/IAttachmentsSink.h"
#include "chart/model/core/ITransactionEvents.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/com/connections/ConnectionPoint.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace rux::control {

class RuxGanttChartControl;

class ChartControlEvents final : public rux::model::IAttachmentsSink, public rux::model::ITransactionEvents {
public:
    ChartControlEvents(RuxGanttChartControl& control, ConnectionPoint& connection)
        : control_(control), connection_(connection)
    {
    }

    // Raises one event on every client in connection order; the last client's result.
    template <class Call>
    HRESULT Raise(Call&& call)
    {
        return connection_.ForEachSink<IDispatch>(std::forward<Call>(call));
    }
    // Raises one of the events the model sends for every task it changes, often
    // many thousands in a row: a client whose handler lives in this process is
    // called directly (direct(handler)), any other through Invoke (packed(sink)).
    // Clients are called in slot order, as Raise calls them, and may connect and
    // disconnect from inside the call; which clients have a handler here is
    // learnt once per change of the connections, and those are called without
    // taking a reference each time (their handler is not the sink itself).
    template <class Direct, class Packed>
    HRESULT RaiseFrequent(Direct&& direct, Packed&& packed)
    {
        const std::size_t slotCount = connection_.SlotCount();
        HRESULT result = S_OK;
        for (std::size_t index = 0; index < slotCount && index < connection_.SlotCount(); ++index) {
            IUnknown* sink = connection_.SlotSink(index);
            if (sink == nullptr)
                continue;
            if (DirectSink* handlerSink = DirectSinkIn(index, sink)) {
                result = handlerSink->CallHandler(direct);
                continue;
            }
            CComPtr<IUnknown> held = sink;
            result = packed(static_cast<IDispatch*>(static_cast<void*>(held.p)));
        }
        return result;
    }
    HRESULT FireTaskSelected();
    HRESULT FireTaskChanged(ITask* task, LONG mask);
    // Raises an event by its dispatch id with its arguments first to last, as the sheets ask.
    HRESULT FireControlEvent(DISPID event, std::vector<CComVariant> arguments);

    // IAttachmentsSink
    HRESULT AddAttachment(LONG taskId, LONG index, BSTR sourcePath, BSTR name) override;
    HRESULT OpenAttachment(LONG taskId, LONG index) override;
    HRESULT RenameAttachment(LONG taskId, LONG index, BSTR newName) override;
    HRESULT AttachmentSaveAs(LONG taskId, LONG index, BSTR targetPath) override;
    HRESULT DeleteAttachment(LONG taskId, LONG index) override;
    // ITransactionEvents
    HRESULT FireBeginningTransaction(BSTR captionKey) override;
    HRESULT FireEndingTransaction() override;

private:
    using DirectSink = DispatchEventSink<_IGanttChartControlEvents>;
    // The sink in the slot as a sink with a handler in this process, or null.
    DirectSink* DirectSinkIn(std::size_t index, IUnknown* sink)
    {
        if (knownChanges_ == connection_.Changes() && index < knownSinks_.size() && knownSinks_[index].first == sink)
            return knownSinks_[index].second;
        return LearnSink(index, sink);
    }
    DirectSink* LearnSink(std::size_t index, IUnknown* sink);

    RuxGanttChartControl& control_;
    ConnectionPoint& connection_;
    // Per slot, the sink last found there and what it is; valid while the
    // connections have not changed since knownChanges_.
    std::vector<std::pair<IUnknown*, DirectSink*>> knownSinks_;
    std::uint64_t knownChanges_ = 0;
};

} // namespace rux::control
