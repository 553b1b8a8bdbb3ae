#pragma once
// OLE Automation dates: days since 1899-12-30 as a double, the time of day in
// the fraction. Before that day the fraction still counts forward from the
// whole day, so -1.25 is 1899-12-29 06:00 and -0.5 equals 0.5 as a time.
// Valid dates run from 100-01-01 to 9999-12-31.

#include "platform/base/HResult.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek; // 0 Sunday .. 6 Saturday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// A finite date within the valid range.
bool IsOleDateInRange(DATE date);
// The longest span between two dates of the valid range, in days.
inline constexpr double OleDateRangeDays = 2958466.0 + 657435.0;
// A span of days the valid range can hold: finite, from 0 to the range's length.
inline bool IsOleSpanInRange(double days)
{
    return days >= 0 && days <= OleDateRangeDays;
}

// Flags of the date conversions (VarDateFromStr, VarBstrFromDate).
inline constexpr ULONG VAR_TIMEVALUEONLY = 0x1;
inline constexpr ULONG VAR_DATEVALUEONLY = 0x2;
inline constexpr ULONG LOCALE_NOUSEROVERRIDE = 0x80000000;

// The time is rounded to the nearest second (half a second up; 24:00:00 is
// the next day), milliseconds are 0. FALSE outside the valid range.
INT VariantTimeToSystemTime(DOUBLE variantTime, SYSTEMTIME* systemTime);
// Milliseconds and the day of the week are ignored. FALSE for a date outside
// the valid range or a field out of its range (30 February, hour 24).
INT SystemTimeToVariantTime(const SYSTEMTIME* systemTime, DOUBLE* variantTime);

// The wall clock (platform/base/SystemClock.h): local time and UTC.
void GetLocalTime(SYSTEMTIME* systemTime);
void GetSystemTime(SYSTEMTIME* systemTime);
// The wall clock's local date and time, and today at midnight, as OLE dates.
DATE LocalNowAsOleDate();
DATE LocalTodayAsOleDate();

// Date text in the current locale (every locale id names it): the short date
// pattern and the time pattern. Text without a date part gives day 0; with
// VAR_DATEVALUEONLY the time is dropped, with VAR_TIMEVALUEONLY the date.
// DISP_E_TYPEMISMATCH for text that is no date.
HRESULT VarDateFromStr(LPCOLESTR text, LCID lcid, ULONG flags, DATE* date);
// Date and time; the date alone when the time is 00:00:00, the time alone on
// day 0. E_INVALIDARG for a date outside the valid range.
HRESULT VarBstrFromDate(DATE date, LCID lcid, ULONG flags, BSTR* text);
