/*
 * Turns the byte reply of the .xls child process into the sheets of an import session. The magic
 * is compared first, then a loop takes one tagged item at a time from a single reader, so each
 * item has to be consumed exactly for the next tag to be found. A sheet item opens a sheet, and
 * the cells after it go to the sheet opened last. Sheets gather in a local list that reaches the
 * session only after the end tag with no bytes left over, so a refused reply leaves the session as
 * it was.
 */
#include "platform/spread/files/XlsReply.h"

#include "platform/spread/files/ByteStream.h"

#include "platform/base/TextEncoding.h"
#include "platform/oleaut/text/OleDate.h"

#include <cstdio>
#include <cstring>

namespace rux::spread {

namespace {

// Both bounds are compared with positions counted from 0, so the last row accepted is 1048575,
// which becomes row 1048576 in the session.
constexpr std::uint64_t kMaxRow = 1048576;
constexpr std::uint64_t kMaxColumn = 16384;

// The length is checked against the bytes left before the string is resized, so a false length
// cannot ask for more memory than the reply itself takes. After that check the single-byte reads
// below cannot run out.
bool RawText(ByteReader& in, std::string* text)
{
    std::uint64_t length = 0;
    if (!in.VarUInt(&length) || length > in.Remaining())
        return false;
    text->resize(static_cast<std::size_t>(length));
    for (char& c : *text) {
        std::uint8_t byte = 0;
        in.U8(&byte);
        c = static_cast<char>(byte);
    }
    return true;
}

// The library gives dates and times as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
bool DateFromText(const std::string& text, double* date)
{
    SYSTEMTIME time{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int read = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    // A date alone fills three fields and leaves the time at zero. A bare time such as "06:00:00"
    // stops at the first colon with one field read, and is scanned again as a time: 21600 / 86400
    // gives 0.25 of a day.
    if (read < 3) {
        if (std::sscanf(text.c_str(), "%d:%d:%d", &hour, &minute, &second) != 3)
            return false;
        *date = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
        return true;
    }
    if (year < 0 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    return SystemTimeToVariantTime(&time, date) != 0;
}

// Returns false so that a caller can set the reason and leave in one statement.
bool Refuse(std::wstring* error, const std::wstring& why)
{
    *error = L"The .xls file cannot be read: " + why;
    return false;
}

} // namespace

bool ReadXlsReply(std::span<const std::uint8_t> reply, ExcelImportSession* session, std::wstring* error)
{
    if (reply.size() < sizeof kXlsReplyMagic || std::memcmp(reply.data(), kXlsReplyMagic, sizeof kXlsReplyMagic) != 0)
        return Refuse(error, L"its reader gave no answer");
    ByteReader in(reply.subspan(sizeof kXlsReplyMagic));
    std::vector<ImportedSheet> sheets;
    std::size_t cells = 0;
    for (;;) {
        std::uint8_t tag = 0;
        if (!in.U8(&tag))
            return Refuse(error, L"its reader's answer is cut short");
        if (tag == 'E')
            break;
        std::string text;
        if (tag == 'F') {
            if (!RawText(in, &text))
                return Refuse(error, L"its reader's answer is damaged");
            // The child's own message becomes the reason; one that is not valid UTF-8 is replaced
            // by a general one.
            return Refuse(error, WideFromUtf8(text).value_or(L"it is damaged"));
        }
        if (tag == 'S') {
            if (!RawText(in, &text) || sheets.size() >= kMaxXlsSheets)
                return Refuse(error, L"it has more sheets than this control takes, or its reader's answer is damaged");
            sheets.push_back(ImportedSheet{WideFromUtf8(text).value_or(L""), {}});
            continue;
        }
        std::uint64_t row = 0;
        std::uint64_t col = 0;
        // The bounds are tested on the 64-bit values, before the casts below narrow them to 32
        // bits.
        if (sheets.empty() || !in.VarUInt(&row) || !in.VarUInt(&col) || row >= kMaxRow || col >= kMaxColumn)
            return Refuse(error, L"its reader's answer names a cell outside any sheet");
        // Cells are counted as they arrive, including those dropped below for having no value.
        if (++cells > kMaxXlsCells)
            return Refuse(error, L"it holds more than " + std::to_wstring(kMaxXlsCells) + L" cells");
        ImportedCell cell;
        cell.col = static_cast<std::int32_t>(col) + 1;
        cell.row = static_cast<std::int32_t>(row) + 1;
        double number = 0;
        switch (tag) {
        case 'N':
            if (!in.Real(&number))
                return Refuse(error, L"its reader's answer is damaged");
            cell.value = CellValue::FromNumber(number);
            break;
        case 'T':
            if (!RawText(in, &text))
                return Refuse(error, L"its reader's answer is damaged");
            cell.value = CellValue::FromText(WideFromUtf8(text).value_or(L""));
            break;
        case 'D':
            if (!RawText(in, &text))
                return Refuse(error, L"its reader's answer is damaged");
            // A text that does not parse as a date leaves the value empty, and the cell is then
            // dropped without failing the reply.
            if (DateFromText(text, &number)) {
                cell.value = CellValue::FromNumber(number);
                cell.isDate = true;
            }
            break;
        default: return Refuse(error, L"its reader's answer is damaged");
        }
        if (!cell.value.IsEmpty())
            sheets.back().cells.push_back(std::move(cell));
    }
    if (!in.AtEnd())
        return Refuse(error, L"its reader's answer goes on past its end");
    session->sheets = std::move(sheets);
    return true;
}

} // namespace rux::spread
