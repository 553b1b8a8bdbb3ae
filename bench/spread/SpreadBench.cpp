// spread_bench <rows>: times the spreadsheet model on a sheet of <rows> x 20
// numbers with a column of SUM formulas. Prints "<step> <rows> <milliseconds>";
// the step "far_cell_extra_kb" gives instead how many more kilobytes the loaded
// sheet takes once it also has one cell in its last column.

#include "platform/spread/files/ExcelExchange.h"
#include "platform/spread/files/WorkbookFile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    return 0;
}
