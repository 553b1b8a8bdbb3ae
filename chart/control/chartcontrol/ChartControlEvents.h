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
    template <class Direct, class Packed>
    HRESULT RaiseFrequent(Direct&& direct, Packed&& packed)
    {
        return connection_.ForEachSink<IDispatch>([&](IDispatch* sink) {
            HRESULT result = S_OK;
            if (DispatchEventSink<_IGanttChartControlEvents>::CallDirect(sink, direct, result))
                return result;
            return packed(sink);
        });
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
    RuxGanttChartControl& control_;
    ConnectionPoint& connection_;
};

} // namespace rux::control
