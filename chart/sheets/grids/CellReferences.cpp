/*
 * Turns column and row numbers into reference texts and resolves such texts back into page, column
 * and row. Resolve splits off the page at the first exclamation mark, separates column from row,
 * and leaves the lookups to FindPageByName and FindColumnByName. The spreadsheet itself holds the
 * state: a cell is addressed or a sheet selected first, and the next read refers to it, so the
 * order of these calls matters.
 */
#include "chart/sheets/grids/CellReferences.h"

#include <cwctype>

namespace rux::sheets {

namespace CellReferences {

namespace {

// Leaves the header cell addressed; the earlier address is not put back.
std::wstring HeaderText(const SpreadCalls& calls, LONG col)
{
    calls.Address(col, 0);
    return calls.GetText(-517);
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// A decimal row with blanks and tabs allowed around it.
bool ParseRow(const std::wstring& text, LONG* row)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    // Nine digits at most: 999999999 still fits a 32-bit LONG, so the sum below cannot overflow.
    if (begin == end || end - begin > 9)
        return false;
    LONG value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + (text[i] - L'0');
    }
    *row = value;
    return true;
}

} // namespace

std::wstring ColumnLetters(LONG col)
{
    std::wstring letters;
    // There is no zero digit, hence the minus 1 in both places. For 28, 27 % 26 gives B and 27 /
    // 26 leaves 1, which gives A: "AB". A column below 1 yields an empty text.
    for (LONG rest = col; rest > 0; rest = (rest - 1) / 26)
        letters.insert(letters.begin(), static_cast<wchar_t>(L'A' + (rest - 1) % 26));
    return letters;
}

std::wstring PlainReference(const SpreadCalls& calls, LONG col, LONG row)
{
    calls.Address(col, 0);
    return calls.GetText(385) + L"!" + ColumnLetters(col) + std::to_wstring(row);
}

std::wstring NamedReference(const SpreadCalls& calls, LONG col, LONG row)
{
    const std::wstring header = HeaderText(calls, col);
    // A column without header text falls back to its letters, unquoted.
    const std::wstring column = header.empty() ? ColumnLetters(col) : L"'" + header + L"'";
    return calls.GetText(385) + L"!" + column + std::to_wstring(row);
}

LONG FindPageByName(const SpreadCalls& calls, const std::wstring& name)
{
    const SHORT remembered = calls.WorkingSheet();
    const LONG count = calls.GetLong(381, 0);
    const std::wstring wanted = UpperText(name);
    LONG found = -1;
    for (LONG page = 1; page <= count && found < 0; ++page) {
        calls.SetWorkingSheet(page);
        if (UpperText(calls.GetText(385)) == wanted)
            found = page;
    }
    // Reached whether or not a page matched, since the loop ends through its condition and not by
    // returning.
    calls.SetWorkingSheet(remembered);
    return found;
}

LONG FindColumnByName(const SpreadCalls& calls, const std::wstring& name)
{
    const LONG count = calls.GetLong(67, 0);
    const std::wstring wanted = UpperText(name);
    for (LONG col = 1; col <= count; ++col) {
        const std::wstring header = HeaderText(calls, col);
        // The first column that matches either way wins, so a header "B" on column 1 hides the
        // letters of column 2. Blank headers are skipped so that an empty name matches nothing.
        if ((!header.empty() && UpperText(header) == wanted) || ColumnLetters(col) == wanted)
            return col;
    }
    return -1;
}

// Writes the address only on success. Without a page part the page stays -1.
bool Resolve(const SpreadCalls& calls, const std::wstring& reference, CellAddress* address)
{
    if (reference.empty())
        return false;
    std::wstring cell = reference;
    LONG page = -1;
    if (const std::size_t bang = reference.find(L'!'); bang != std::wstring::npos) {
        page = FindPageByName(calls, reference.substr(0, bang));
        if (page < 0)
            return false;
        cell = reference.substr(bang + 1);
    }
    std::wstring column, rest;
    if (!cell.empty() && cell[0] == L'\'') {
        const std::size_t close = cell.find(L'\'', 1);
        // At least one character must follow the closing quote. In "'Cost'12" it stands at 5,
        // leaving "Cost" and "12".
        if (close == std::wstring::npos || close + 1 >= cell.size())
            return false;
        column = cell.substr(1, close - 1);
        rest = cell.substr(close + 1);
    } else {
        const std::size_t digit = cell.find_first_of(L"0123456789");
        // An unquoted column ends at the first digit, so a header containing digits has to be
        // quoted.
        if (digit == std::wstring::npos || digit == 0)
            return false;
        column = cell.substr(0, digit);
        rest = cell.substr(digit);
    }
    // The column is looked up on the working sheet the call found.
    const LONG col = FindColumnByName(calls, column);
    LONG row = 0;
    if (col < 0 || !ParseRow(rest, &row))
        return false;
    *address = CellAddress{page, col, row};
    return true;
}

} // namespace CellReferences

} // namespace rux::sheets
