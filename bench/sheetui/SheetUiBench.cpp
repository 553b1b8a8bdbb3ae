// sheetui_bench [N]: the sheet print preview and the print parameters sheet
// over a chart control made by its ProgID, each step printed as
// "<step> <N> <milliseconds>":
//   preview_open    the preview of the shown sheet filled with N rows opened:
//                   its page count, tool bar and first page drawn;
//   preview_next    Next in that preview, with the page counter rewritten;
//   print_params_ok OK of the print parameters sheet on a project of N tasks.
// Runs in a registry and a per-user folder of its own.

#include "app/options/printsetup/RuxPrintParamsSheet.h"
#include "app/options/sheetpreview/DispatchCalls.h"
#include "app/options/sheetpreview/PreviewToolBar.h"
#include "app/options/sheetpreview/PrintPreviewDialog.h"
#include "bench/support/BenchModules.h"

#include "platform/base/WinHandles.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using namespace rux::options;
using Clock = std::chrono::steady_clock;

void Print(const char* step, int n, Clock::time_point start)
{
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%s %d %.0f\n", step, n, ms);
    std::fflush(stdout);
}

HWND MakeFrame()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"SheetUiBenchFrame";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"SheetUiBenchFrame", L"", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr, nullptr,
                           nullptr, nullptr);
}

void TimePreview(IGanttChartControl& chart, IDispatch* spreadsheet, int n)
{
    DispatchCalls sheet(spreadsheet);
    sheet.Put(405, CComVariant(SHORT(sheet.GetLong(382, 1))));
    sheet.Put(68, CComVariant(LONG(n)));
    for (LONG row = 1; row <= n; ++row)
        sheet.Call(269, {CComVariant(LONG(1)), CComVariant(row), CComVariant(L"Desk by the window")});
    LONG window = 0;
    chart.get_SpreadHandle(&window);
    const Clock::time_point start = Clock::now();
    PrintPreviewDialog preview(window, &chart);
    rux::dialogs::ScopedModalRunner runner([&](QWidget&) {
        QApplication::processEvents();
        Print("preview_open", n, start);
        const Clock::time_point next = Clock::now();
        preview.OnToolBarClick(ToolBarColumn::Next, 1);
        QApplication::processEvents();
        Print("preview_next", n, next);
        preview.OnToolBarClick(ToolBarColumn::Close, 1);
    });
    preview.DoModal();
}

void TimePrintParameters(IGanttChartControl& chart, int n)
{
    CComPtr<ITaskTree> tree;
    chart.get_TaskTree(&tree);
    for (int i = 0; i < n; ++i) {
        CComPtr<ITask> task;
        tree->AddTask(0, -1, CComBSTR(L"task"), &task);
    }
    RuxPrintParamsSheet sheet(RuxPrintParamsSheet::kPrintPage);
    sheet.SetChartControl(&chart);
    rux::dialogs::ScopedModalRunner runner([&](QWidget&) {
        const Clock::time_point start = Clock::now();
        sheet.PressOK();
        Print("print_params_ok", n, start);
    });
    sheet.DoModal();
}

} // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (n < 10 || n > 1000000) {
        std::fprintf(stderr, "usage: sheetui_bench <rows and tasks from 10 to 1000000>\n");
        return 2;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sheetui_bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    setenv("RUX_REGISTRY_DIR", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    RegisterModuleBeside(argv[0], "libruxspread.so");
    RegisterModuleBeside(argv[0], "RuxGanttChartControl.so");
    {
        const HWND frame = MakeFrame();
        CComPtr<IGanttChartControl> chart;
        HWND host = nullptr;
        if (FAILED(ControlHost::Create(frame, RECT{0, 0, 900, 600}, WS_CHILD | WS_VISIBLE, 0, 1,
                                       L"RuxGanttChart2.Control", uuidof<IGanttChartControl>(),
                                       reinterpret_cast<void**>(&chart), &host))) {
            std::fprintf(stderr, "the chart control cannot be made\n");
            return 1;
        }
        CComPtr<IDispatch> spreadsheet;
        chart->GetSpreadSheetControl(&spreadsheet);
        TimePreview(*chart, spreadsheet, n);
        TimePrintParameters(*chart, n);
        spreadsheet.Release();
        chart.Release();
        DestroyWindow(frame);
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return 0;
}
