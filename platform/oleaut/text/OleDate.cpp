/*
 * Converts between calendar fields and day-count doubles, and reads the wall clock into either
 * form. Both conversions pass through a day number relative to 1970-01-01, shifted by
 * kUnixEpochOleDay, and treat the time of day as whole seconds. The clock functions fill a
 * SYSTEMTIME from a std::tm, and the current OLE date is built from that, so clock fields must
 * pass the checks in SystemTimeToVariantTime.
 */
#include "platform/oleaut/text/OleDate.h"
#include "platform/base/SystemClock.h"

#include <cmath>
#include <ctime>

namespace {

constexpr long long kUnixEpochOleDay = 25569;    // 1970-01-01
// Exclusive, because times on the first valid day, -657434, run down towards this value:
// -657434.75 is 18:00 on that day.
constexpr double kFirstInvalidBelow = -657435.0; // 0099-12-31
constexpr double kFirstInvalidAbove = 2958466.0; // 10000-01-01
constexpr long long kSecondsPerDay = 86400;

struct CivilDate {
    long long year;
    unsigned month;
    unsigned day;
};

// Days since 1970-01-01 in the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day last. 2000-03-01 gives era 5 with yoe,
    // doy and doe 0, so 5 * 146097 - 719468 = 11017.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil: 11017 becomes 730485, era 5 with doe 0, and so 2000-03-01. January and
// February get their year back through the final m <= 2.
CivilDate CivilFromDays(long long z)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<long long>(yoe) + era * 400 + (m <= 2), m, d};
}

bool IsLeapYear(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned DaysInMonth(unsigned year, unsigned month)
{
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Whole seconds of the fraction, half a second rounding up. The tolerance
// covers the representation error of the date itself, so 12:00:00.5 written
// as a double still rounds up.
long long RoundedSeconds(double variantTime, double fraction)
{
    const double magnitude = std::fabs(variantTime);
    // Two steps between neighbouring doubles, in seconds: about 1.3e-6 for a date near 45000.
    const double tolerance = (std::nextafter(magnitude, INFINITY) - magnitude) * kSecondsPerDay * 2 + 1e-9;
    return static_cast<long long>(std::floor(fraction * kSecondsPerDay + 0.5 + tolerance));
}

void FillFromTm(const std::tm& tm, long nanoseconds, SYSTEMTIME* st)
{
    st->wYear = WORD(tm.tm_year + 1900);
    st->wMonth = WORD(tm.tm_mon + 1);
    st->wDayOfWeek = WORD(tm.tm_wday);
    st->wDay = WORD(tm.tm_mday);
    st->wHour = WORD(tm.tm_hour);
    st->wMinute = WORD(tm.tm_min);
    // A leap second is held at 59, since SystemTimeToVariantTime rejects 60.
    st->wSecond = WORD(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    st->wMilliseconds = WORD(nanoseconds / 1000000);
}

} // namespace

bool IsOleDateInRange(DATE date)
{
    // NaN fails both comparisons, so it is out of range too.
    return date > kFirstInvalidBelow && date < kFirstInvalidAbove;
}

INT VariantTimeToSystemTime(DOUBLE variantTime, SYSTEMTIME* st)
{
    if (!st || !IsOleDateInRange(variantTime))
        return FALSE;
    // Truncation goes towards zero, so -1.25 splits into day -1 and 0.25, which is 06:00.
    const double wholeDays = std::trunc(variantTime);
    long long day = static_cast<long long>(wholeDays);
    long long seconds = RoundedSeconds(variantTime, std::fabs(variantTime - wholeDays));
    if (seconds >= kSecondsPerDay) {
        // The time counts forward on negative days as well, so the carry adds a day on either side
        // of day 0.
        ++day;
        seconds -= kSecondsPerDay;
    }
    const CivilDate civil = CivilFromDays(day - kUnixEpochOleDay);
    // Rounding can carry the last half second of 9999-12-31 into year 10000, which the range check
    // above can't see.
    if (civil.year < 100 || civil.year > 9999)
        return FALSE;
    st->wYear = WORD(civil.year);
    st->wMonth = WORD(civil.month);
    st->wDay = WORD(civil.day);
    st->wDayOfWeek = WORD(((day + 6) % 7 + 7) % 7); // day 0 was a Saturday
    st->wHour = WORD(seconds / 3600);
    st->wMinute = WORD(seconds / 60 % 60);
    st->wSecond = WORD(seconds % 60);
    st->wMilliseconds = 0;
    return TRUE;
}

INT SystemTimeToVariantTime(const SYSTEMTIME* st, DOUBLE* variantTime)
{
    if (!st || !variantTime)
        return FALSE;
    // The month is checked before DaysInMonth uses it as an array index.
    if (st->wYear < 100 || st->wYear > 9999 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
        st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59)
        return FALSE;
    const long long day = DaysFromCivil(st->wYear, st->wMonth, st->wDay) + kUnixEpochOleDay;
    // 06:00:00 gives 21600 / 86400 = 0.25; on day -1 it is subtracted, giving -1.25.
    const double fraction = double(st->wHour * 3600 + st->wMinute * 60 + st->wSecond) / kSecondsPerDay;
    *variantTime = day >= 0 ? double(day) + fraction : double(day) - fraction;
    return TRUE;
}

void GetLocalTime(SYSTEMTIME* st)
{
    const timespec now = rux::SystemClockNow();
    std::tm tm{};
    localtime_r(&now.tv_sec, &tm);
    FillFromTm(tm, now.tv_nsec, st);
}

DATE LocalNowAsOleDate()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Stays 0 if the conversion refuses the fields.
    DATE date = 0;
    SystemTimeToVariantTime(&now, &date);
    return date;
}

DATE LocalTodayAsOleDate()
{
    return std::floor(LocalNowAsOleDate());
}

void GetSystemTime(SYSTEMTIME* st)
{
    const timespec now = rux::SystemClockNow();
    std::tm tm{};
    gmtime_r(&now.tv_sec, &tm);
    FillFromTm(tm, now.tv_nsec, st);
}
