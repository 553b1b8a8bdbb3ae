#include "app/shell/actions/ChartTransactionScope.h"

#include "app/shell/RuxGanttDisplayApplication.h"

#include "platform/oleaut/ComBstr.h"

namespace rux::shell {

ChartTransactionScope::ChartTransactionScope(const wchar_t* caption)
{
    RuxGanttDisplayApplication* central = RuxGanttDisplayApplication::Instance();
    chart_ = central ? central->ChartControl() : nullptr;
    if (chart_ && FAILED(chart_->BeginTransaction(CComBSTR(caption))))
        chart_.Release();
}

void ChartTransactionScope::EndChartTransaction()
{
    if (chart_)
        chart_->EndTransaction();
    chart_.Release();
}

} // namespace rux::shell
