// sheetui_bench [N]: the sheet print preview, the print parameters sheet, the
// spreadsheet imports and the sheet commands, each step printed as
// "<step> <N> <milliseconds>". The preview and print steps run over a chart
// control made by its ProgID, with N rows and tasks (the size given, from 10
// to 1,000,000; 100,000 when none is):
//   preview_open      the preview of the shown sheet filled with N rows opened:
//                     its page count, tool bar and first page drawn;
//   preview_next      Next in that preview, with the page counter rewritten;
//   print_params_ok   OK of the print parameters sheet on a project of N tasks.
// The import and grid steps run in the program on N rows (the size given;
// 10,000 when none is):
//   sheet_import      File > Import of one N-row sheet of an .xlsx into the active user sheet;
//   task_import       File > Import tasks of N rows (names in three levels of
//                     indentation: a summary every hundred rows, one every ten below it;
//                     a duration and a resource each, the row before as predecessor
//                     within a group of ten)
//                     into an empty project; every edit is an undo step of its
//                     own: the steps, and the resident memory emptying the history gives
//                     back, are printed as "task_import_undo_steps N count" and
//                     "task_import_undo_mb N megabytes";
//   grid_bold_column  Bold on a whole column of an N-row user sheet;
//   grid_align_column Right alignment of the first column's N cells, visited one by one;
//   grid_insert_row   Insert on a whole row at the top of an N-row user sheet.
// Runs in a registry and a per-user folder of its own with the chart library,
// the spreadsheet and the XML document adapter registered.

#include "app/options/excelimport/ImportExcelSheetDialog.h"
#include "app/options/excelimport/ImportTasksFromExcelDialog.h"
#include "app/options/printsetup/RuxPrintParamsSheet.h"
#include "app/options/sheethost/SpreadsheetCalls.h"
#include "app/options/sheetpreview/DispatchCalls.h"
#include "app/options/sheetpreview/PreviewToolBar.h"
#include "app/options/sheetpreview/PrintPreviewDialog.h"
#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/BenchTiming.h"

#include "platform/base/WinHandles.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/ListControls.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace rux::options;
using namespace rux::shell;
using rux::sheethost::SpreadsheetCalls;
namespace spread = rux::sheethost::spread;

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
    const BenchClock::time_point start = BenchClock::now();
    PrintPreviewDialog preview(window, &chart);
    rux::dialogs::ScopedModalRunner runner([&](QWidget&) {
        QApplication::processEvents();
        PrintStep("preview_open", n, MillisecondsSince(start), 0);
        TimeStep("preview_next", n, 0, [&] {
            preview.OnToolBarClick(ToolBarColumn::Next, 1);
            QApplication::processEvents();
        });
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
    rux::dialogs::ScopedModalRunner runner(
        [&](QWidget&) { TimeStep("print_params_ok", n, 0, [&] { sheet.PressOK(); }); });
    sheet.DoModal();
}

CComPtr<IGrid> AddUserSheet(IGanttChartControl* chart, const wchar_t* name)
{
    CComPtr<IGrids> grids;
    CComPtr<IGrid> sheet;
    chart->get_Grids(&grids);
    grids->Add(CComBSTR(name), &sheet);
    sheet->put_EnableEdit(VARIANT_TRUE);
    sheet->put_EnableFormatingBar(VARIANT_TRUE);
    sheet->put_Active(VARIANT_TRUE);
    return sheet;
}

SpreadsheetCalls Spread(IGanttChartControl* chart)
{
    CComPtr<IDispatch> control;
    chart->GetSpreadSheetControl(&control);
    return SpreadsheetCalls(control);
}

// Fills the shown sheet's rows 1 to count.
void FillRows(const SpreadsheetCalls& sheet, long count, bool tasks)
{
    sheet.Put(spread::Sheet, sheet.Get(spread::ActiveSheet));
    sheet.Put(spread::MaxRows, int(count + 10));
    for (long row = 1; row <= count; ++row) {
        if (tasks) {
            // Groups of ten under summaries of ten rows each under a summary every hundred rows.
            const int level = row % 100 == 1 ? 0 : row % 10 == 1 ? 1 : 2;
            sheet.SetCellText(1, row, std::wstring(size_t(level) * 2, L' ') + L"Task " + std::to_wstring(row));
            sheet.SetCellText(2, row, std::to_wstring(1 + row % 5) + L"d");
            sheet.SetCellText(7, row, L"Worker " + std::to_wstring(row % 20));
            if (level == 2 && row % 10 > 2)
                sheet.SetCellText(9, row, std::to_wstring(row - 1));
        } else {
            sheet.SetCellText(1, row, L"Item " + std::to_wstring(row));
            sheet.SetCellText(2, row, std::to_wstring(row * 3));
            sheet.SetCellText(3, row, L"Note");
        }
    }
}

// Writes the shown sheet as an .xlsx workbook.
void ExportShown(const SpreadsheetCalls& sheet, const std::filesystem::path& file)
{
    sheet.Call(310, {file.wstring().c_str(), L"", L""});
}

// The preview and print steps, over a chart control of their own.
int PreviewSteps(int n)
{
    const HWND frame = MakeFrame();
    CComPtr<IGanttChartControl> chart;
    HWND host = nullptr;
    if (FAILED(ControlHost::Create(frame, RECT{0, 0, 900, 600}, WS_CHILD | WS_VISIBLE, 0, 1, L"RuxGanttChart2.Control",
                                   uuidof<IGanttChartControl>(), reinterpret_cast<void**>(&chart), &host))) {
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
    return 0;
}

// The import and grid steps, in the program.
int GridSteps(long count, const std::filesystem::path& folder, BenchUser& answers)
{
    rux::dialogs::ScopedModalRunner runner([](QWidget& window) {
        rux::dialogs::Dialog* dialog = rux::dialogs::DialogOf(&window);
        if (dialog == nullptr)
            return;
        if (dynamic_cast<rux::excelimport::ImportExcelSheetDialog*>(dialog) != nullptr)
            rux::dialogs::SetCurrentIndex(dialog->Item(rux::excelimport::ImportExcelSheetDialog::kSheetListId), 0);
        dialog->ClickItem(IDOK);
    });

    GanttApplication application;
    if (!application.InitInstance(CommandLine()))
        return 1;
    Settle();
    RuxGanttDisplayApplication& central = *application.Central();
    central.Files().CreateDefaultDocument(true);
    Settle();
    IGanttChartControl* chart = central.ChartControl();
    const SpreadsheetCalls sheet = Spread(chart);

    // The workbooks the imports read, written by the control itself.
    AddUserSheet(chart, L"Source");
    FillRows(sheet, count, false);
    const std::filesystem::path items = folder / "items.xlsx";
    ExportShown(sheet, items);
    AddUserSheet(chart, L"Tasks");
    FillRows(sheet, count, true);
    const std::filesystem::path tasks = folder / "tasks.xlsx";
    ExportShown(sheet, tasks);

    AddUserSheet(chart, L"Target");
    answers.file = items.wstring();
    TimeStep("sheet_import", count, 1, [&] { central.OnFileImportFromExcel(); });

    central.Files().CreateDefaultDocument(true);
    Settle();
    chart = central.ChartControl();
    chart->ClearUndoRedo();
    answers.file = tasks.wstring();
    TimeStep("task_import", count, 1, [&] { central.OnFileImportTasksFromExcel(); });
    LONG steps = 0;
    chart->get_CountUndoActions(&steps);
    std::printf("task_import_undo_steps %ld %ld\n", count, long(steps));
    // What the history holds: the memory its emptying gives back.
    const double withHistory = ResidentMegabytes();
    chart->ClearUndoRedo();
    std::printf("task_import_undo_mb %ld %.1f\n", count, withHistory - ResidentMegabytes());

    const SpreadsheetCalls grid = Spread(chart);
    AddUserSheet(chart, L"Grid");
    FillRows(grid, count, false);
    grid.Call(spread::SetActiveCell, {1, 1});
    grid.Call(spread::SetSelection, {1, -1, 1, -1});
    TimeStep("grid_bold_column", count, 1, [&] { central.OnProjectGridBold(); });

    grid.Put(spread::Sheet, grid.Get(spread::ActiveSheet));
    grid.Call(spread::SetSelection, {1, 1, 1, int(count)});
    TimeStep("grid_align_column", count, 1, [&] { central.OnProjectGridAlignRight(); });

    grid.Put(spread::Sheet, grid.Get(spread::ActiveSheet));
    grid.Call(spread::SetSelection, {-1, 1, -1, 1});
    TimeStep("grid_insert_row", count, 1, [&] { central.OnProjectGridAddRow(); });

    central.put_IsModified(VARIANT_FALSE);
    application.OnAppExit();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int n = int(BenchSize(argc, argv, 100000));
    if (n < 10 || n > 1000000) {
        std::fprintf(stderr, "usage: sheetui_bench <rows and tasks from 10 to 1000000>\n");
        return 2;
    }
    BenchProgram program(argv, "rux-sheetui-bench", {"libruxspread.so", "RuxGanttChartControl.so", "RuxXmlAdapter.so"},
                         IDYES);
    if (PreviewSteps(n) != 0 || GridSteps(BenchSize(argc, argv, 10000), program.Folder(), program.User()) != 0)
        return 1;
    return 0;
}
