// sheet_addins_bench [N...]: the sheet add-ins' steps at each size (1,000 and
// 10,000 tasks unless sizes are given), in a registry of its own.

#include "bench/sheetaddins/SheetAddinsBench.h"
#include "bench/support/BenchModules.h"
#include "bench/support/BenchTiming.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    UseOwnRegistry("sheet_addins_bench");
    QApplication application(argc, argv);
    RegisterModulesBeside(argv[0], {"libruxspread.so", "RuxGanttChartControl.so", "libruxscript.so"});
    WNDCLASSW description{};
    description.lpfnWndProc = DefWindowProcW;
    description.lpszClassName = L"RuxSheetAddinsBench.Frame";
    RegisterClassW(&description);
    for (long size : BenchSizes(argc, argv, {1000, 10000})) {
        RunFormulaBench(size);
        if (RunSheetBench != nullptr)
            RunSheetBench(size);
    }
    return 0;
}
