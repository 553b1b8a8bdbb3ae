// sheetui_grid_bench [N]: the Excel imports and the sheet commands on N rows,
// each printed as "<step> <N> <milliseconds>":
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
// Runs in a registry of its own with the chart library, the spreadsheet and
// the XML document adapter registered.

#include "app/options/excelimport/ImportExcelSheetDialog.h"
#include "app/options/excelimport/ImportTasksFromExcelDialog.h"
#include "app/options/sheethost/SpreadsheetCalls.h"
#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "bench/support/BenchModules.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/ListControls.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"

#include <QApplication>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace rux::shell;
using rux::sheethost::SpreadsheetCalls;
namespace spread = rux::sheethost::spread;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The process's resident memory, in megabytes, after the allocator gave back what it can.
double ResidentMegabytes()
{
    using Collect = void (*)(bool);
    if (auto collect = reinterpret_cast<Collect>(dlsym(RTLD_DEFAULT, "mi_collect")))
        collect(true);
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4096.0 / (1024 * 1024);
}

// Answers every message box with Yes and every file dialog with the path set.
class Answers : public rux::win::IDialogProvider {
public:
    std::wstring file;
    int ShowMessageBox(const rux::win::MessageBoxRequest&) override { return IDYES; }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override
    {
        rux::win::FileDialogAnswer answer;
        answer.accepted = !file.empty();
        answer.path = file;
        return answer;
    }
};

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

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 10000;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rux-sheetui-grid-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "registry");
    setenv("RUX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    for (const char* module : {"libruxspread.so", "RuxGanttChartControl.so", "RuxXmlAdapter.so"})
        RegisterModuleBeside(argv[0], module);
    Answers answers;
    rux::win::ScopedDialogProvider scoped(answers);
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
    auto begin = Clock::now();
    central.OnFileImportFromExcel();
    std::printf("sheet_import %ld %.1f\n", count, Milliseconds(begin));

    central.Files().CreateDefaultDocument(true);
    Settle();
    chart = central.ChartControl();
    chart->ClearUndoRedo();
    answers.file = tasks.wstring();
    begin = Clock::now();
    central.OnFileImportTasksFromExcel();
    std::printf("task_import %ld %.1f\n", count, Milliseconds(begin));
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
    begin = Clock::now();
    central.OnProjectGridBold();
    std::printf("grid_bold_column %ld %.1f\n", count, Milliseconds(begin));

    grid.Put(spread::Sheet, grid.Get(spread::ActiveSheet));
    grid.Call(spread::SetSelection, {1, 1, 1, int(count)});
    begin = Clock::now();
    central.OnProjectGridAlignRight();
    std::printf("grid_align_column %ld %.1f\n", count, Milliseconds(begin));

    grid.Put(spread::Sheet, grid.Get(spread::ActiveSheet));
    grid.Call(spread::SetSelection, {-1, 1, -1, 1});
    begin = Clock::now();
    central.OnProjectGridAddRow();
    std::printf("grid_insert_row %ld %.1f\n", count, Milliseconds(begin));

    central.put_IsModified(VARIANT_FALSE);
    application.OnAppExit();
    std::filesystem::remove_all(folder);
    return 0;
}
