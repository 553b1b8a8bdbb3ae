/*
 * Evaluates the built-in functions on values whose arguments are already computed.
 * CallScriptFunction upper-cases the name, checks the argument count and only then converts the
 * arguments, so a wrong count is reported ahead of a wrong type. The date functions split a serial
 * into calendar fields first and count days or seconds from those, which keeps dates before day 0
 * right. Results pass through the ScriptValue factories, which refuse numbers and dates out of
 * range.
 */
#include "platform/script/ScriptFunctions.h"

#include "platform/script/ScriptOperators.h"

#include "platform/oleaut/text/OleDate.h"

#include <cmath>
#include <string>

namespace rux::script {

namespace {

void RequireCount(const std::vector<ScriptValue>& arguments, std::size_t least, std::size_t most)
{
    if (arguments.size() < least || arguments.size() > most)
        throw ScriptErrors::WrongArgumentCount();
}

SYSTEMTIME Fields(double date)
{
    SYSTEMTIME t{};
    if (!VariantTimeToSystemTime(date, &t))
        throw ScriptErrors::TypeMismatch();
    return t;
}

// Whole days since day 0, whatever the sign of the date's serial.
double DayNumber(double date)
{
    // Before day 0 the fraction of an OLE date still counts forward within its day: -1.25 is day
    // -1 at 06:00. Rounding the serial down would give -2, while rebuilding it from year, month
    // and day gives -1.
    const SYSTEMTIME t = Fields(date);
    SYSTEMTIME day{};
    day.wYear = t.wYear, day.wMonth = t.wMonth, day.wDay = t.wDay;
    DATE whole = 0;
    SystemTimeToVariantTime(&day, &whole);
    return whole;
}

// Seconds since day 0, counted forward across days.
double SecondNumber(double date)
{
    const SYSTEMTIME t = Fields(date);
    // For -1.25 this is -86400 + 21600 = -64800, the true distance from day 0; the serial times
    // 86400 would give -108000.
    return DayNumber(date) * 86400 + t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
}

// 1 Sunday .. 7 Saturday, counted from firstDayOfWeek (1 Sunday .. 7 Saturday).
int WeekdayOf(double date, int firstDayOfWeek)
{
    const int fromSunday = Fields(date).wDayOfWeek; // 0 Sunday
    // Adding 7 keeps the left side of % from going negative. With Monday (2) as first day, Sunday
    // gives (0 - 1 + 7) % 7 + 1 = 7 and Monday gives 1.
    return (fromSunday - (firstDayOfWeek - 1) + 7) % 7 + 1;
}

// A missing argument, Empty and 0 all mean Sunday. Fractions are rounded before the range test, so
// 7.4 is taken as 7.
int FirstDayArgument(const std::vector<ScriptValue>& arguments, std::size_t index)
{
    if (arguments.size() <= index || arguments[index].type() == ScriptValue::Type::Empty)
        return 1;
    const LONG day = ToLong(arguments[index].ToNumber());
    if (day < 0 || day > 7)
        throw ScriptErrors::InvalidArgument();
    return day == 0 ? 1 : int(day);
}

// Round halves to even at the given number of decimals.
double RoundTo(double value, LONG decimals)
{
    if (decimals < 0)
        throw ScriptErrors::InvalidArgument();
    if (decimals > 15)
        return value;
    const double scale = std::pow(10.0, double(decimals));
    const double scaled = value * scale;
    // Scaling can overflow for a huge value, such as 1E300 at 15 decimals; the value is then
    // returned unchanged instead of as infinity.
    if (!std::isfinite(scaled))
        return value;
    // With the default rounding mode 2.5 at 0 decimals becomes 2, and 0.125 at 2 decimals goes
    // through 12.5 and 12 to 0.12.
    return std::nearbyint(scaled) / scale;
}

// A date stays a date through Int, Abs and Round; any other type, texts and Booleans included,
// becomes a number.
ScriptValue NumberLike(const ScriptValue& original, double value)
{
    return original.type() == ScriptValue::Type::Date ? ScriptValue::Date(value) : ScriptValue::Number(value);
}

} // namespace

bool IsScriptFunction(std::wstring_view name)
{
    // These must be upper-case and match the names CallScriptFunction handles; one added only here
    // would end in its final type mismatch.
    static const wchar_t* const names[] = {L"DAY",  L"MONTH", L"YEAR", L"WEEKDAY", L"DATE", L"DATEDIFF",
                                           L"CSTR", L"CDBL",  L"INT",  L"ABS",     L"ROUND"};
    const std::wstring upper = UpperName(name);
    for (const wchar_t* known : names)
        if (upper == known)
            return true;
    return false;
}

double DateDifference(std::wstring_view interval, double first, double second, int firstDayOfWeek)
{
    const std::wstring unit = UpperName(interval);
    const SYSTEMTIME a = Fields(first);
    const SYSTEMTIME b = Fields(second);
    // Years, quarters and months count calendar boundaries crossed, not time elapsed: 31 December
    // 2006 to 1 January 2007 is 1 in each of them. The result is negative when second is the
    // earlier date.
    if (unit == L"YYYY")
        return double(b.wYear) - a.wYear;
    if (unit == L"Q")
        return (b.wYear * 4.0 + (b.wMonth - 1) / 3) - (a.wYear * 4.0 + (a.wMonth - 1) / 3);
    if (unit == L"M")
        return (b.wYear * 12.0 + b.wMonth) - (a.wYear * 12.0 + a.wMonth);
    if (unit == L"Y" || unit == L"D")
        return DayNumber(second) - DayNumber(first);
    // Full spans of seven days, cut toward zero: 13 days give 1 and -13 give -1.
    if (unit == L"W")
        return std::trunc((DayNumber(second) - DayNumber(first)) / 7);
    if (unit == L"WW") {
        // Weeks by their first day: the count of such days passed, from the start of each week.
        const double startA = DayNumber(first) - (WeekdayOf(first, firstDayOfWeek) - 1);
        const double startB = DayNumber(second) - (WeekdayOf(second, firstDayOfWeek) - 1);
        // Both starts fall on the same weekday, so the division is exact. From a Saturday to the
        // next day, with weeks starting on Sunday, the starts are 7 days apart and the result is
        // 1, where "w" gives 0.
        return (startB - startA) / 7;
    }
    // Each side is floored before subtracting, so 10:59 to 11:00 counts as one hour. Floor, unlike
    // truncation, keeps the hours equally long on both sides of day 0.
    if (unit == L"H")
        return std::floor(SecondNumber(second) / 3600) - std::floor(SecondNumber(first) / 3600);
    if (unit == L"N")
        return std::floor(SecondNumber(second) / 60) - std::floor(SecondNumber(first) / 60);
    if (unit == L"S")
        return SecondNumber(second) - SecondNumber(first);
    throw ScriptErrors::InvalidArgument();
}

ScriptValue CallScriptFunction(std::wstring_view name, const std::vector<ScriptValue>& arguments, double now)
{
    const std::wstring upper = UpperName(name);
    if (upper == L"DATE") {
        RequireCount(arguments, 0, 0);
        // now carries the time of day as well; DayNumber drops it.
        return ScriptValue::Date(DayNumber(now));
    }
    if (upper == L"DATEDIFF") {
        RequireCount(arguments, 3, 5);
        if (arguments[0].type() != ScriptValue::Type::String)
            throw ScriptErrors::InvalidArgument();
        return ScriptValue::Number(DateDifference(arguments[0].Text(), arguments[1].ToDate(), arguments[2].ToDate(),
                                                  FirstDayArgument(arguments, 3)));
    }
    if (upper == L"WEEKDAY") {
        RequireCount(arguments, 1, 2);
        return ScriptValue::Number(WeekdayOf(arguments[0].ToDate(), FirstDayArgument(arguments, 1)));
    }
    if (upper == L"ROUND") {
        RequireCount(arguments, 1, 2);
        const LONG decimals = arguments.size() > 1 ? ToLong(arguments[1].ToNumber()) : 0;
        return NumberLike(arguments[0], RoundTo(arguments[0].ToNumber(), decimals));
    }
    // From here on each function takes exactly one argument. The count is checked before the name,
    // so an unknown name with two arguments raises WrongArgumentCount.
    RequireCount(arguments, 1, 1);
    const ScriptValue& argument = arguments[0];
    if (upper == L"DAY")
        return ScriptValue::Number(Fields(argument.ToDate()).wDay);
    if (upper == L"MONTH")
        return ScriptValue::Number(Fields(argument.ToDate()).wMonth);
    if (upper == L"YEAR")
        return ScriptValue::Number(Fields(argument.ToDate()).wYear);
    if (upper == L"CSTR")
        return ScriptValue::String(argument.ToText());
    if (upper == L"CDBL")
        return ScriptValue::Number(argument.ToNumber());
    // Rounds down, not toward zero: -2.5 gives -3.
    if (upper == L"INT")
        return NumberLike(argument, std::floor(argument.ToNumber()));
    if (upper == L"ABS")
        return NumberLike(argument, std::fabs(argument.ToNumber()));
    throw ScriptErrors::TypeMismatch(std::wstring(name));
}

} // namespace rux::script
