#pragma once
// A handler of the chart control's events advised on the control for as long
// as the advice lives; the relays of the project view's tests hold one.

#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/DispatchEventSink.h"

namespace rux::taskscope::tests {

class ControlEventAdvice {
public:
    ControlEventAdvice(IGanttChartControl* control, _IGanttChartControlEventsHandler& handler)
    {
        sink_ = DispatchEventSink<_IGanttChartControlEvents>::Create(handler);
        CComPtr<IConnectionPointContainer> container;
        if (SUCCEEDED(control->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container))))
            container->FindConnectionPoint(_IGanttChartControlEvents::iid, &point_);
        if (!point_ || FAILED(point_->Advise(sink_, &cookie_)))
            cookie_ = 0;
    }
    ControlEventAdvice(const ControlEventAdvice&) = delete;
    ControlEventAdvice& operator=(const ControlEventAdvice&) = delete;
    ~ControlEventAdvice()
    {
        if (cookie_ != 0)
            point_->Unadvise(cookie_);
        sink_->Disconnect();
        sink_->Release();
    }

    bool Connected() const { return cookie_ != 0; }

    static LONG IdOf(ITask* task)
    {
        LONG id = 0;
        task->get_ID(&id);
        return id;
    }

private:
    DispatchEventSink<_IGanttChartControlEvents>* sink_ = nullptr;
    CComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

} // namespace rux::taskscope::tests
