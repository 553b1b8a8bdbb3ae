// The .xlsx reader: the bytes as a file; a workbook that reads has its first
// sheet put into a workbook and recalculated.

#include "fuzz/spread/FuzzSupport.h"

#include "platform/spread/files/ExcelExchange.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace rux::spread;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz_spread_xlsx-" + std::to_string(::getpid()) + ".xlsx");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ExcelImportSession session;
    std::wstring error;
    if (!ReadXlsx(file, &session, &error)) {
        fuzzing::Require(!error.empty() && session.sheets.empty());
        return 0;
    }
    if (session.sheets.empty())
        return 0;
    Workbook workbook;
    PutImportedSheet(workbook, 0, session.sheets[0]);
    workbook.RecalcAll();
    for (const ImportedCell& cell : session.sheets[0].cells)
        workbook.TextAt(0, cell.col, cell.row);
    return 0;
}
