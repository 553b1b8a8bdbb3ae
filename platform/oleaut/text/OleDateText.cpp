// Date text through the locale service: VarDateFromStr and VarBstrFromDate.

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/DatePicture.h"
#include "platform/oleaut/text/DateTextParser.h"
#include "platform/oleaut/text/OleDate.h"

namespace {

// Day 0 doubles as "no date": VarDateFromStr stores a bare time on it.
bool IsDayZero(const SYSTEMTIME& t)
{
    return t.wYear == 1899 && t.wMonth == 12 && t.wDay == 30;
}

bool IsMidnight(const SYSTEMTIME& t)
{
    return t.wHour == 0 && t.wMinute == 0 && t.wSecond == 0;
}

// Without flags at least one part is shown: midnight on day 0 has neither a date nor a time worth
// showing, so the time is written. Both flags together would give an empty text, which is why
// VarBstrFromDate refuses them.
std::wstring DateText(const SYSTEMTIME& t, ULONG flags, const rux::LocaleProfile& profile)
{
    const bool dateOnly = flags & VAR_DATEVALUEONLY;
    const bool timeOnly = flags & VAR_TIMEVALUEONLY;
    const bool showDate = !timeOnly && (dateOnly || !IsDayZero(t));
    const bool showTime = !dateOnly && (timeOnly || !IsMidnight(t) || IsDayZero(t));
    std::wstring text;
    if (showDate)
        text = rux::FormatDatePicture(t, profile.shortDatePattern, profile);
    if (showDate && showTime)
        text += L' ';
    if (showTime)
        text += rux::FormatDatePicture(t, profile.timePattern, profile);
    return text;
}

} // namespace

HRESULT VarDateFromStr(LPCOLESTR text, LCID, ULONG flags, DATE* date)
{
    if (!text || !date)
        return E_INVALIDARG;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const auto locale = rux::CurrentLocale();
    const auto fields = rux::ParseDateTimeText(text, locale->Profile(), now.wYear);
    if (!fields)
        return DISP_E_TYPEMISMATCH;
    SYSTEMTIME t{};
    // Day 0 at midnight is the starting point, so a part that is absent or dropped by a flag adds
    // nothing to the result.
    t.wYear = 1899, t.wMonth = 12, t.wDay = 30;
    if (fields->hasDate && !(flags & VAR_TIMEVALUEONLY)) {
        // Checked before the narrowing to WORD: year 65636 would otherwise wrap to 100 and be
        // accepted.
        if (fields->year < 0 || fields->month < 1 || fields->day < 1 || fields->year > 0xFFFF || fields->month > 12 ||
            fields->day > 31)
            return DISP_E_TYPEMISMATCH;
        t.wYear = WORD(fields->year), t.wMonth = WORD(fields->month), t.wDay = WORD(fields->day);
    }
    if (fields->hasTime && !(flags & VAR_DATEVALUEONLY))
        t.wHour = WORD(fields->hour), t.wMinute = WORD(fields->minute), t.wSecond = WORD(fields->second);
    // Catches what the coarse check lets through, such as 30 February or a year below 100.
    return SystemTimeToVariantTime(&t, date) ? S_OK : DISP_E_TYPEMISMATCH;
}

HRESULT VarBstrFromDate(DATE date, LCID, ULONG flags, BSTR* text)
{
    if (!text)
        return E_POINTER;
    if ((flags & VAR_DATEVALUEONLY) && (flags & VAR_TIMEVALUEONLY))
        return E_INVALIDARG;
    SYSTEMTIME t{};
    // Rounding to the second happens before the parts are chosen: 1.999999 becomes midnight of day
    // 2 and shows the date alone.
    if (!VariantTimeToSystemTime(date, &t))
        return E_INVALIDARG;
    const std::wstring formatted = DateText(t, flags, rux::CurrentLocale()->Profile());
    *text = SysAllocStringLen(formatted.data(), UINT(formatted.size()));
    // On success the caller owns the string and frees it with SysFreeString.
    return *text ? S_OK : E_OUTOFMEMORY;
}
