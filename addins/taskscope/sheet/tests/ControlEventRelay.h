#pragma once
// The chart control's task and transaction events handed to the project view's
// sheet as the main program passes them on, for as long as the relay lives.

#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/SheetContext.h"
#include "addins/taskscope/sheet/tests/ControlEventAdvice.h"

namespace rux::taskscope::tests {

class ControlEventRelay final : private _IGanttChartControlEventsHandler {
public:
    ControlEventRelay(IGanttChartControl* control, SheetContext& context) : context_(context), advice_(control, *this)
    {
    }

    bool Connected() const { return advice_.Connected(); }

private:
    static LONG IdOf(ITask* task) { return ControlEventAdvice::IdOf(task); }
    HRESULT TaskAdded(ITask* task) override { return OnTaskNew(context_, IdOf(task)); }
    HRESULT TaskDeleted(ITask* task) override { return OnTaskDelete(context_, IdOf(task)); }
    HRESULT TaskChanged(ITask* task, RuxTaskProperty bits) override { return OnTaskUpdate(context_, IdOf(task), bits); }
    HRESULT BeginningTransaction(BSTR) override { return OnBeginningTransaction(context_); }
    HRESULT EndingTransaction() override { return OnEndingTransaction(context_); }

    SheetContext& context_;
    ControlEventAdvice advice_;
};

} // namespace rux::taskscope::tests
