#pragma once
// One sheet as the worksheet part of an .xlsx package: column widths, rows
// with their heights, and the cells with values or formulas. A sheet whose
// columns have captions gets them as its first row, and its rows, with the
// formulas' references to them, move one down. The part is streamed into the
// package in pieces, so a large sheet is never held whole.

#include "platform/spread/files/XlsxStyles.h"
#include "platform/spread/workbook/Sheet.h"

#include "platform/zip/ZipWriter.h"

#include <set>
#include <string>
#include <vector>

namespace rux::spread {

// Whether any column of the sheet has a caption, so that the sheet is written with a row of them.
bool HasColumnCaptions(const Sheet& sheet);
// A sheet's name as sheet names compare: in upper case.
std::wstring SheetNameKey(const std::wstring& name);

class XlsxSheetXml {
public:
    // captioned: the names (SheetNameKey) of the package's sheets written with a row of captions, whose
    // rows the formulas referring to them find one further down.
    XlsxSheetXml(const Sheet& sheet, XlsxStyles& styles, const std::set<std::wstring>& captioned);

    // Writes the part under `name`; the first sheet of a package is the selected one.
    bool Write(zip::ZipWriter& zip, const std::string& name, bool selected);

private:
    void Start(bool selected);
    void Columns();
    void CaptionRow();
    void Row(std::int32_t row);
    void CellXml(std::int32_t col, std::int32_t row, const Cell& cell);
    std::wstring WrittenFormula(const Cell& cell) const;
    void Reference(std::int32_t col, std::int32_t row);
    void InlineText(std::wstring_view text);
    bool Flush(zip::ZipWriter& zip, std::size_t atLeast);

    const Sheet& sheet_;
    XlsxStyles& styles_;
    const std::set<std::wstring>& captioned_;
    std::int32_t lastCol_ = 0;
    std::int32_t lastRow_ = 0;
    std::int32_t rowOffset_ = 0;           // 1 when the captions take the first row
    std::vector<std::string> columnNames_; // "A", "B", ... by column from 1
    std::string out_;
    std::wstring scratch_; // a cell's text held in bytes, widened
};

} // namespace rux::spread
