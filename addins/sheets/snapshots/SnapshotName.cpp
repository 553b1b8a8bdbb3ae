/*
 * Composes a snapshot sheet's name from a caption, a number and a calendar day. The day travels as
 * a std::tm in which just year, month and day of month count; the other fields stay zero.
 */
#include "addins/sheets/snapshots/SnapshotName.h"

#include "platform/oleaut/text/OleDate.h"

#include <cwchar>

namespace rux::sheets {

std::tm LocalToday()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::tm local{};
    local.tm_year = now.wYear - 1900;
    local.tm_mon = now.wMonth - 1;
    local.tm_mday = now.wDay;
    return local;
}

std::wstring SnapshotDateText(const std::tm& date)
{
    static constexpr const wchar_t* kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                 L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    // A month outside 0 to 11 is written as Jan instead of reading past the table.
    const int month = date.tm_mon >= 0 && date.tm_mon < 12 ? date.tm_mon : 0;
    wchar_t text[32];
    std::swprintf(text, 32, L"%ls %02d %04d", kMonths[month], date.tm_mday, date.tm_year + 1900);
    return text;
}

std::wstring SnapshotSheetName(const std::wstring& caption, size_t number, const std::tm& date)
{
    return caption + std::to_wstring(number) + L"_[" + SnapshotDateText(date) + L"]";
}

} // namespace rux::sheets
