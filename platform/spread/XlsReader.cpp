// Reading the older binary .xls workbooks through libfreexl.

#include "ExcelExchange.h"

#include "platform/oleaut/OleDate.h"
#include "platform/oleaut/TextEncoding.h"

#include <freexl.h>

#include <cstdio>

namespace rux::spread {

namespace {

constexpr unsigned kMaxImportedRows = 1048576;

// Owns the freexl handle, so every return from ReadXls after the open also closes the workbook.
// Keep it in one place: a copy would close the same handle a second time.
class XlsHandle {
public:
    ~XlsHandle()
    {
        if (handle_ != nullptr)
            freexl_close(handle_);
    }
    const void** Address() { return &handle_; }
    const void* Get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

// freexl gives dates and times as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
bool DateFromText(const char* text, double* date)
{
    SYSTEMTIME time{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The count of fields read tells the forms apart: 3 for a date alone, whose time stays at
    // midnight, and 6 for a date with time. "12:30:00" stops at the first colon with a count of 1
    // and goes to the second scan.
    int read = std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    if (read < 3) {
        // A time alone becomes a fraction of a day: "06:30:00" is 23400 seconds, and 23400 / 86400
        // is about 0.27.
        if (std::sscanf(text, "%d:%d:%d", &hour, &minute, &second) != 3)
            return false;
        *date = (hour * 3600 + minute * 60 + second) / 86400.0;
        return true;
    }
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    return SystemTimeToVariantTime(&time, date) != 0;
}

// Reads whichever sheet is active in the handle, so the caller must select it first. If the
// dimensions cannot be read, the sheet simply stays without cells.
void ReadCells(const void* handle, ImportedSheet& sheet)
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return;
    for (unsigned int row = 0; row < std::min(rows, kMaxImportedRows); ++row)
        for (unsigned short col = 0; col < columns; ++col) {
            FreeXL_CellValue value{};
            if (freexl_get_cell_value(handle, row, col, &value) != FREEXL_OK)
                continue;
            ImportedCell cell;
            // freexl counts rows and columns from 0, the imported cells from 1.
            cell.col = col + 1;
            cell.row = static_cast<std::int32_t>(row) + 1;
            switch (value.type) {
            case FREEXL_CELL_INT: cell.value = CellValue::FromNumber(value.value.int_value); break;
            case FREEXL_CELL_DOUBLE: cell.value = CellValue::FromNumber(value.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell.value = CellValue::FromText(WideFromUtf8(value.value.text_value != nullptr ? value.value.text_value : "").value_or(L""));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: {
                double date = 0;
                // A date is kept as a serial number, and the flag is what tells it from a plain
                // number. Text that does not parse leaves the cell's value and flag as they were
                // created.
                if (value.value.text_value != nullptr && DateFromText(value.value.text_value, &date)) {
                    cell.value = CellValue::FromNumber(date);
                    cell.isDate = true;
                }
                break;
            }
            default: break;
            }
            if (!cell.value.IsEmpty())
                sheet.cells.push_back(std::move(cell));
        }
}

} // namespace

bool ReadXls(const std::filesystem::path& file, ExcelImportSession* session, std::wstring* error)
{
    XlsHandle handle;
    int result = freexl_open(file.c_str(), handle.Address());
    if (result != FREEXL_OK) {
        *error = L"The file is not a readable .xls workbook (error " + std::to_wstring(result) + L")";
        return false;
    }
    unsigned int count = 0;
    if (freexl_get_info(handle.Get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        *error = L"The .xls workbook does not say how many sheets it has";
        return false;
    }
    session->path = file;
    // The session is touched only once the file is open and its sheet count known. A failure
    // inside the loop leaves the new path and the sheets read so far in it.
    session->sheets.clear();
    for (unsigned short index = 0; index < count; ++index) {
        const char* name = nullptr;
        // The name is fetched by index, but cell reads go to the active sheet, so the selection
        // has to come before ReadCells.
        if (freexl_get_worksheet_name(handle.Get(), index, &name) != FREEXL_OK
            || freexl_select_active_worksheet(handle.Get(), index) != FREEXL_OK) {
            *error = L"A sheet of the .xls workbook cannot be read";
            return false;
        }
        ImportedSheet sheet;
        sheet.name = WideFromUtf8(name != nullptr ? name : "").value_or(L"");
        ReadCells(handle.Get(), sheet);
        session->sheets.push_back(std::move(sheet));
    }
    return true;
}

} // namespace rux::spread
