#pragma once
// The chart control's task and transaction events handed to the project view's
// sheet as the main program passes them on, for as long as the relay lives.

#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/SheetContext.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/DispatchEventSink.h"

namespace rux::taskscope::tests {

class ControlEventRelay final : private _IGanttChartControlEventsHandler {
public:
    ControlEventRelay(IGanttChartControl* control, SheetContext& context) : context_(context)
    {
        sink_ = DispatchEventSink<_IGanttChartControlEvents>::Create(*this);
        CComPtr<IConnectionPointContainer> container;
        if (SUCCEEDED(control->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container))))
            container->FindConnectionPoint(_IGanttChartControlEvents::iid, &point_);
        if (!point_ || FAILED(point_->Advise(sink_, &cookie_)))
            cookie_ = 0;
    }
    ControlEventRelay(const ControlEventRelay&) = delete;
    ControlEventRelay& operator=(const ControlEventRelay&) = delete;
    ~ControlEventRelay()
    {
        if (cookie_ != 0)
            point_->Unadvise(cookie_);
        sink_->Disconnect();
        sink_->Release();
    }

    bool Connected() const { return cookie_ != 0; }

private:
    static LONG IdOf(ITask* task)
    {
        LONG id = 0;
        task->get_ID(&id);
        return id;
    }
    HRESULT TaskAdded(ITask* task) override { return OnTaskNew(context_, IdOf(task)); }
    HRESULT TaskDeleted(ITask* task) override { return OnTaskDelete(context_, IdOf(task)); }
    HRESULT TaskChanged(ITask* task, RuxTaskProperty bits) override { return OnTaskUpdate(context_, IdOf(task), bits); }
    HRESULT BeginningTransaction(BSTR) override { return OnBeginningTransaction(context_); }
    HRESULT EndingTransaction() override { return OnEndingTransaction(context_); }

    SheetContext& context_;
    DispatchEventSink<_IGanttChartControlEvents>* sink_ = nullptr;
    CComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

} // namespace rux::taskscope::tests
