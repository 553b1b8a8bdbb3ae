#pragma once
// One undo step around an edit of the task panes: opens a transaction with a
// caption key on the chart control and closes it on every road out.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::pane {

class PaneTransaction {
public:
    PaneTransaction(IGanttChartControl* chart, const wchar_t* caption) : chart_(chart)
    {
        if (chart_ && FAILED(chart_->BeginTransaction(CComBSTR(caption))))
            chart_.Release();
    }
    ~PaneTransaction()
    {
        if (chart_)
            chart_->EndTransaction();
    }
    PaneTransaction(const PaneTransaction&) = delete;
    PaneTransaction& operator=(const PaneTransaction&) = delete;

private:
    CComPtr<IGanttChartControl> chart_;
};

} // namespace rux::pane
