#pragma once
// One undo step around a user action: the constructor opens a transaction with
// a caption key on the program's chart control (or on the one given), and the
// transaction is closed on every road out of the scope.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::shell {

class ChartTransactionScope {
public:
    explicit ChartTransactionScope(const wchar_t* caption);
    ChartTransactionScope(IGanttChartControl* chart, const wchar_t* caption);
    ~ChartTransactionScope() { EndChartTransaction(); }
    ChartTransactionScope(const ChartTransactionScope&) = delete;
    ChartTransactionScope& operator=(const ChartTransactionScope&) = delete;

    // Closes the transaction now; later calls do nothing.
    void EndChartTransaction();

private:
    CComPtr<IGanttChartControl> chart_;
};

} // namespace rux::shell
