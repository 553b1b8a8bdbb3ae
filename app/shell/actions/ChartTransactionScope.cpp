/*
 * Begins a chart transaction and keeps the chart pointer only if that succeeded, so a transaction
 * that never began is never ended.
 */
#include "app/shell/actions/ChartTransactionScope.h"

#include "app/shell/host/DocumentSite.h"
#include "app/shell/host/ProcessState.h"

#include "platform/oleaut/text/ComBstr.h"

namespace rux::shell {

// Without a current document site the chart is null, and the scope then does nothing.
ChartTransactionScope::ChartTransactionScope(const wchar_t* caption)
    : ChartTransactionScope(CurrentDocumentSite() ? CurrentDocumentSite()->ChartControl() : nullptr, caption)
{
}

ChartTransactionScope::ChartTransactionScope(IGanttChartControl* chart, const wchar_t* caption) : chart_(chart)
{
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
