// The workbook buffer loader: a buffer either loads (and then saves and loads
// again, and recalculates) or is refused leaving the open workbook as it was.

#include "fuzz/spread/FuzzSupport.h"

#include "platform/spread/files/WorkbookFile.h"

using namespace rux::spread;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Workbook workbook;
    workbook.SetCellText(0, 1, 1, L"open", nullptr);
    const std::vector<std::uint8_t> before = WorkbookFile::Save(workbook);
    std::wstring error;
    if (WorkbookFile::Load(std::span(data, size), workbook, &error) != WorkbookLoad::Loaded) {
        fuzzing::Require(!error.empty() && WorkbookFile::Save(workbook) == before);
        return 0;
    }
    workbook.RecalcAll();
    for (int sheet = 0; sheet < workbook.SheetCount(); ++sheet) {
        std::vector<std::pair<std::int32_t, std::int32_t>> cells;
        workbook.SheetAt(sheet).ForEachCell(
            [&](std::int32_t col, std::int32_t row, const Cell&) { cells.emplace_back(col, row); });
        for (auto [col, row] : cells)
            workbook.TextAt(sheet, col, row);
    }
    Workbook again;
    fuzzing::Require(WorkbookFile::Load(WorkbookFile::Save(workbook), again, &error) == WorkbookLoad::Loaded);
    return 0;
}
