/*
 * Brackets chart edits into one undo step: the constructor begins the transaction and the
 * destructor ends it unless that was done earlier.
 */
#include "ChartTransactionScope.h"

#include "platform/oleaut/ComBstr.h"

namespace rux::shell {

ChartTransactionScope::ChartTransactionScope(IGanttChartControl* chart, std::wstring_view captionKey) : chart_(chart)
{
    if (chart_)
        chart_->BeginTransaction(CComBSTR(captionKey));
}

void ChartTransactionScope::EndChartTransaction()
{
    if (!chart_)
        return;
    CComPtr<IGanttChartControl> chart = chart_;
    // Cleared before the call, so a repeated or nested end finds null.
    chart_.Release();
    chart->EndTransaction();
}

} // namespace rux::shell
