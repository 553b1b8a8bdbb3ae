#pragma once
// The rows of the task import read from a spreadsheet control's active sheet.

#include "app/options/excelimport/TaskImporter.h"
#include "app/options/sheethost/SpreadsheetCalls.h"

namespace rux::excelimport {

class SheetRowSource : public RowSource {
public:
    // Makes the shown sheet the one the calls address.
    explicit SheetRowSource(const sheethost::SpreadsheetCalls& sheet);

    LONG LastRow() override;
    std::wstring Text(LONG col, LONG row) override;
    // The cell turned into static text first, so a typed "50%" stays text.
    std::wstring TypedText(LONG col, LONG row) override;
    // The cell turned into a date cell first.
    std::optional<DATE> Date(LONG col, LONG row) override;

private:
    void SetCellType(LONG col, LONG row, LONG type);

    const sheethost::SpreadsheetCalls& sheet_;
};

} // namespace rux::excelimport
