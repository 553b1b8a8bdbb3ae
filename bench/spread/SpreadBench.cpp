// spread_bench <rows>: times the spreadsheet model on a sheet of <rows> x 20
// numbers with a column of SUM formulas. Prints "<step> <rows> <milliseconds>";
// the step "far_cell_extra_kb" gives instead how many more kilobytes the loaded
// sheet takes once it also has one cell in its last column.
// Then a sheet filled as a project view fills one, a row per task: sixteen
// columns each with a style of its own, a name, a duration, two dates, a cost
// and two small numbers, and a tree column left of them; "view_fill" times it,
// "view_bytes_per_row" gives the memory it takes per row (in bytes, not
// milliseconds) and "view_save_buffer" times saving it.

#include "platform/spread/files/ExcelExchange.h"
#include "platform/spread/files/WorkbookFile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>

#include <malloc.h>

#include <unistd.h>

using namespace rux::spread;

namespace {

constexpr int kColumns = 20;

template <class Step>
void Time(const char* name, int rows, Step step)
{
    auto start = std::chrono::steady_clock::now();
    step();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%s %d %lld\n", name, rows, static_cast<long long>(elapsed.count()));
    std::fflush(stdout);
}

// Bytes the heap hands out at the moment.
std::int64_t HeapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

// The bytes of the process's resident memory: what a sheet takes, whichever allocator serves it.
std::int64_t ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<std::int64_t>(resident) * ::sysconf(_SC_PAGESIZE);
}

// A date as the project view writes one: "dd/mm/yyyy".
std::wstring DateText(int day)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%02d/%02d/%04d", 1 + day % 28, 1 + (day / 28) % 12, 2024 + day / 336);
    return text;
}

// The rows a project view's sheet holds for that many tasks; prints what they take.
void FillViewSheet(int rows)
{
    Workbook workbook;
    workbook.SetAutoCalc(false);
    Sheet& sheet = workbook.SheetAt(0);
    sheet.SetMaxRows(rows);
    sheet.SetMaxCols(16);
    sheet.RowHeaderCols().SetCount(3);
    const std::int64_t resident = ResidentBytes();
    Time("view_fill", rows, [&] {
        for (int row = 1; row <= rows; ++row) {
            // In the order the view writes a row: name, dates, duration, markers, cost, priority, percentage.
            workbook.SetCellValue(0, 1, row, CellValue::FromText(L"Task " + std::to_wstring(row)));
            workbook.SetCellValue(0, 7, row, CellValue::FromText(DateText(row / 7)));
            workbook.SetCellValue(0, 8, row, CellValue::FromText(DateText(row / 7 + 3)));
            workbook.SetCellValue(0, 2, row, CellValue::FromText(L"3 days"));
            sheet.At(3, row);
            sheet.At(4, row);
            workbook.SetCellValue(0, 10, row, CellValue::FromText(L"$0.00"));
            workbook.SetCellValue(0, 5, row, CellValue::FromNumber(row % 10));
            workbook.SetCellValue(0, 6, row, CellValue::FromNumber(row % 101));
            sheet.At(-998, row).SetValue(CellValue::FromNumber(1));
        }
        // Then the font, over the sixteen columns of every row.
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col <= 16; ++col) {
                Cell& cell = sheet.At(col, row);
                cell.style = 1;
                cell.flags |= Cell::HasStyle;
            }
    });
    std::printf("view_bytes_per_row %d %lld\n", rows, static_cast<long long>((ResidentBytes() - resident) / rows));
    std::vector<std::uint8_t> bytes;
    Time("view_save_buffer", rows, [&] { bytes = WorkbookFile::Save(workbook); });
}

} // namespace

int main(int argc, char** argv)
{
    int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (rows < 1 || rows > kMaxSheetRows) {
        std::fprintf(stderr, "usage: spread_bench <rows from 1 to %d>\n", kMaxSheetRows);
        return 2;
    }
    Workbook workbook;
    workbook.SetAutoCalc(false);
    Sheet& sheet = workbook.SheetAt(0);
    sheet.SetMaxRows(rows);
    sheet.SetMaxCols(kColumns + 1);

    Time("fill", rows, [&] {
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col <= kColumns; ++col)
                workbook.SetCellValue(0, col, row, CellValue::FromNumber(row * 0.5 + col));
    });

    std::wstring error;
    for (int row = 1; row <= rows; ++row)
        workbook.SetCellFormula(0, kColumns + 1, row,
                                L"SUM(A" + std::to_wstring(row) + L":T" + std::to_wstring(row) + L")", &error);
    Time("recalc", rows, [&] { workbook.RecalcAll(); });

    std::vector<std::uint8_t> bytes;
    Time("save_buffer", rows, [&] { bytes = WorkbookFile::Save(workbook); });

    std::int64_t heap = HeapInUse();
    Workbook loaded;
    Time("load_buffer", rows, [&] {
        if (WorkbookFile::Load(bytes, loaded, &error) != WorkbookLoad::Loaded)
            std::fprintf(stderr, "load failed\n");
    });
    const std::int64_t plainSize = HeapInUse() - heap;

    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("spread_bench-" + std::to_string(::getpid()) + ".xlsx");
    Time("export_xlsx", rows, [&] {
        if (!ExportXlsx(workbook, {0}, file, &error))
            std::fprintf(stderr, "export failed\n");
    });
    std::filesystem::remove(file);

    // The same sheet with one more cell, in its last column.
    sheet.SetMaxCols(kMaxSheetColumns);
    workbook.SetCellValue(0, kMaxSheetColumns, rows, CellValue::FromNumber(1));
    std::vector<std::uint8_t> farBytes = WorkbookFile::Save(workbook);
    heap = HeapInUse();
    Workbook farLoaded;
    Time("load_buffer_far_cell", rows, [&] {
        if (WorkbookFile::Load(farBytes, farLoaded, &error) != WorkbookLoad::Loaded)
            std::fprintf(stderr, "load failed\n");
    });
    const std::int64_t farSize = HeapInUse() - heap;
    std::printf("far_cell_extra_kb %d %lld\n", rows, static_cast<long long>((farSize - plainSize) / 1024));
    FillViewSheet(rows);
    return 0;
}
