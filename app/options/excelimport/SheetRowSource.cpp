/*
 * Reads cells of the active sheet for the task import; the typed reads first set the cell's type,
 * so reading alters the sheet.
 */
#include "app/options/excelimport/SheetRowSource.h"

#include <cmath>

namespace rux::excelimport {

namespace spread = sheethost::spread;

SheetRowSource::SheetRowSource(const sheethost::SpreadsheetCalls& sheet) : sheet_(sheet)
{
    // Addressed once here; the later reads do not choose a sheet themselves.
    sheet_.Put(spread::Sheet, sheet_.Get(spread::ActiveSheet));
}

LONG SheetRowSource::LastRow()
{
    return sheet_.GetLong(spread::MaxRows);
}

std::wstring SheetRowSource::Text(LONG col, LONG row)
{
    return sheet_.CellText(col, row);
}

std::wstring SheetRowSource::TypedText(LONG col, LONG row)
{
    SetCellType(col, row, spread::StaticCell);
    return sheet_.CellText(col, row);
}

std::optional<DATE> SheetRowSource::Date(LONG col, LONG row)
{
    SetCellType(col, row, spread::DateCell);
    const CComVariant value = sheet_.CellValue(col, row);
    CComVariant date;
    // An empty value would convert to day 0 rather than fail, so it is tested before ChangeType.
    if (value.vt == VT_EMPTY || FAILED(date.ChangeType(VT_DATE, &value)) || !std::isfinite(date.date))
        return std::nullopt;
    return date.date;
}

void SheetRowSource::SetCellType(LONG col, LONG row, LONG type)
{
    // The type goes to the addressed cell, so the address must be set first.
    sheet_.Address(col, row);
    sheet_.Put(spread::CellType, CComVariant(int(type)));
}

} // namespace rux::excelimport
