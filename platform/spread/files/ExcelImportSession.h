#pragma once
// A workbook read from an Excel file (.xlsx or .xls), held between listing its
// sheets and loading one of them into the control.

#include "platform/spread/values/CellValue.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rux::spread {

struct ImportedCell {
    std::int32_t col = 0;
    std::int32_t row = 0;
    CellValue value;
    bool isDate = false;  // a number shown as a date in the file
    std::wstring formula; // without "=", empty when the cell has none
};

struct ImportedSheet {
    std::wstring name;
    std::vector<ImportedCell> cells;
};

struct ExcelImportSession {
    std::filesystem::path path;
    std::vector<ImportedSheet> sheets;
};

} // namespace rux::spread
