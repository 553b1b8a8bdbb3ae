#pragma once
// One user action as one undo step: opens a transaction on the chart control
// with the step's caption key and closes it on every road out of the scope.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/ComPtr.h"

#include <string_view>

namespace rux::shell {

class ChartTransactionScope {
public:
    // A null control makes an empty scope.
    ChartTransactionScope(IGanttChartControl* chart, std::wstring_view captionKey);
    ~ChartTransactionScope() { EndChartTransaction(); }
    ChartTransactionScope(const ChartTransactionScope&) = delete;
    ChartTransactionScope& operator=(const ChartTransactionScope&) = delete;

    // Closes the transaction now; later calls do nothing.
    void EndChartTransaction();

private:
    CComPtr<IGanttChartControl> chart_;
};

} // namespace rux::shell
