#pragma once
// One sheet as the worksheet part of an .xlsx package: column widths, rows
// with their heights, and the cells with values or formulas. The part is
// streamed into the package in pieces, so a large sheet is never held whole.

#include "platform/spread/files/XlsxStyles.h"
#include "platform/spread/workbook/Sheet.h"

#include "platform/zip/ZipWriter.h"

#include <string>
#include <vector>

namespace rux::spread {

class XlsxSheetXml {
public:
    XlsxSheetXml(const Sheet& sheet, XlsxStyles& styles);

    // Writes the part under `name`; the first sheet of a package is the selected one.
    bool Write(zip::ZipWriter& zip, const std::string& name, bool selected);

private:
    void Start(bool selected);
    void Columns();
    void Row(std::int32_t row);
    void CellXml(std::int32_t col, std::int32_t row, const Cell& cell);
    void Reference(std::int32_t col, std::int32_t row);
    void InlineText(std::wstring_view text);
    bool Flush(zip::ZipWriter& zip, std::size_t atLeast);

    const Sheet& sheet_;
    XlsxStyles& styles_;
    std::int32_t lastCol_ = 0;
    std::int32_t lastRow_ = 0;
    std::vector<std::string> columnNames_; // "A", "B", ... by column from 1
    std::string out_;
};

} // namespace rux::spread
