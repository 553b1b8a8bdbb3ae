// Working-time date arithmetic on the standard week, with hand-computed
// results: durations, end and start dates, walks to working days.

#include "chart/model/calendars/CalendarDate.h"
#include "chart/model/calendars/tests/CalendarTestSupport.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace rux::model::tests {
namespace {

// A value far from every expected result, so a test can tell that a call left its output alone.
constexpr double Untouched = -12345;

// The time of day in these dates is a count of hours already worked, not a clock time: Mon +
// Hours(2) is two working hours into Monday. The standard day has 8 such hours, so larger values
// lie past its work.
TEST(CalendarDatesTest, DurationBetweenNativeDates)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    SetDayType(calendar, Mon + 14, wdNotWorking); // a holiday on the Monday two weeks on
    // Monday at 2 hours to Tuesday at 3 gives the 6 hours left of Monday plus 3. Tue to Mon gives
    // 0 because a Monday end at midnight means the end of Monday, the very moment Tuesday starts.
    // Only ends before the start within worked time go negative, as 3 back to 1 gives -2.
    const struct {
        double start, end, duration;
    } cases[] = {
        {Mon, Mon, Hours(8)}, // an end at midnight counts that whole day
        {Mon + Hours(2), Tue + Hours(3), Hours(9)},
        {Mon, Mon + Hours(5), Hours(5)},
        {Mon, Fri, Hours(40)},
        {Mon, Sun, Hours(40)},
        {Fri, NextMon, Hours(16)},
        {Mon + 14, Mon + 14, 0},
        {Mon, Mon + 20, Hours(8 * 14)}, // three weeks less the holiday
        {Tue, Mon, 0},
        {Tue + Hours(3), Tue + Hours(1), Hours(-2)},
        {Mon, Mon + 7 * 52 * 100 - 3, Hours(40 * 52 * 100 - 8)}, // a century, one holiday
        // A time past the day's working time (a date of another calendar) stands for the day's end.
        {Mon + Hours(10), Tue + Hours(1), Hours(1)},
        {Sat + Hours(3), NextMon + Hours(1), Hours(1)},
        {Mon + Hours(10), Mon + Hours(9), 0},
    };
    for (const auto& row : cases) {
        double duration = Untouched;
        EXPECT_EQ(calendar->GetDurationFromStartEndDate(row.start, row.end, &duration), S_OK);
        // The tolerance absorbs rounding of hours stored as day fractions. Dates print as days
        // from Mon, which makes a failing row easy to find.
        EXPECT_NEAR(duration, row.duration, 1e-9) << row.start - Mon << " to " << row.end - Mon;
    }
    EXPECT_EQ(calendar->GetDurationFromStartEndDate(Mon, Tue, nullptr), E_POINTER);
}

TEST(CalendarDatesTest, EndDateFromDuration)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    // The holiday touches only the rows that reach the second week, so the others show the plain
    // pattern.
    SetDayType(calendar, Wed + 7, wdNotWorking);
    // Ends here are exact moments, so a used-up Monday gives Tue and not Mon, as a stored task
    // date would. In the thousand-week row the holiday costs 8 hours: 40,000 + 8 hours need two
    // days beyond the thousand weeks, hence the + 2.
    const struct {
        double start, duration, end;
    } cases[] = {
        {Mon, Hours(8), Tue}, // a duration that uses up a day ends at the next midnight
        {Mon, Hours(10), Tue + Hours(2)},
        {Mon, 0, Mon},
        {Mon + Hours(2), 0, Mon + Hours(2)},
        {Mon + Hours(6), Hours(4), Tue + Hours(2)},
        {Fri, Hours(16), NextMon + 1}, // the weekend has no working time
        {Sat, Hours(8), NextMon + 1},
        {Mon, Hours(40), Sat},
        {NextMon, Hours(24), NextMon + 4},               // Wednesday is a holiday
        {Mon, Hours(40 * 1000 + 8), Mon + 7 * 1000 + 2}, // a thousand weeks, a day and the holiday
        {Mon, Hours(7.6), Tue},                          // rounded to 8 hours
        {Mon + Hours(10), Hours(2), Tue + Hours(2)},     // a start past the day's work: the next day's
    };
    for (const auto& row : cases) {
        double end = Untouched;
        EXPECT_EQ(calendar->GetEndDateFromDuration(row.start, row.duration, &end), S_OK);
        EXPECT_NEAR(end, row.end, 1e-9) << row.start - Mon << " + " << row.duration * 24 << " h";
    }
    // One variable serves all the failing calls, so the check after the first shows that a
    // rejected duration writes nothing.
    double end = Untouched;
    EXPECT_EQ(calendar->GetEndDateFromDuration(Mon, Hours(-1), &end), E_INVALIDARG);
    EXPECT_EQ(end, Untouched);
    EXPECT_EQ(calendar->GetEndDateFromDuration(Mon, std::nan(""), &end), E_INVALIDARG);
    // A thousand million days is 2.4e10 hours, which a 64-bit count holds easily, so here it is
    // the walk that runs out of dates. The next call instead exceeds the count itself.
    EXPECT_EQ(calendar->GetEndDateFromDuration(Mon, 1e9, &end), E_FAIL); // beyond the last date
    EXPECT_EQ(calendar->GetEndDateFromDuration(Mon, 1e300, &end), E_FAIL) << "beyond any count of hours";
    // The backward walk must refuse the same oversized duration.
    double start = Untouched;
    EXPECT_EQ(calendar->GetStartDateFromDuration(Mon, 1e300, &start), E_FAIL);
}

// Hours beyond what a 64-bit count holds saturate, and no number counts as below zero.
TEST(CalendarDatesTest, WholeHoursStayWithinTheIntegerRange)
{
    // The two ends of the range are the values that out-of-range spans must give. Converting such
    // a double straight to an integer is undefined in C++, so the limits have to be applied first.
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max(),
                           least = std::numeric_limits<std::int64_t>::min();
    // 2.4 hours round down to 2 and 2.5 up to 3. Infinities go to the end of their sign, and a
    // NaN, which compares false with everything, must land at the bottom, where a test for
    // negative hours catches it.
    const struct {
        double span;
        std::int64_t hours;
    } cases[] = {{Hours(2.4), 2}, {Hours(2.5), 3},    {1e300, most},        {HUGE_VAL, most},
                 {-1e300, least}, {-HUGE_VAL, least}, {std::nan(""), least}};
    for (const auto& row : cases)
        EXPECT_EQ(CalendarDate::WholeHours(row.span), row.hours) << row.span;
}

TEST(CalendarDatesTest, StartDateFromDuration)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    // This holiday lies before Mon, so only a walk that goes back past the weekend meets it.
    SetDayType(calendar, Fri - 7, wdNotWorking);
    // An end at midnight includes its whole day: 10 hours back from Tue take Tuesday's 8 and 2 of
    // Monday, leaving the start at Monday's hour 6. With no duration, the start is the end of the
    // day's work, Mon + Hours(8), and not midnight.
    const struct {
        double end, duration, start;
    } cases[] = {
        {Tue, Hours(16), Mon},
        {Tue, Hours(10), Mon + Hours(6)},
        {Mon, Hours(2), Mon + Hours(6)},
        {Mon + Hours(6), Hours(2), Mon + Hours(4)},
        {NextMon, Hours(16), Fri},
        {NextMon, Hours(8), NextMon},
        {Mon, Hours(16), Thu - 7}, // the Friday before is a holiday
        {Mon, 0, Mon + Hours(8)},
        // An end past the day's work ends with it.
        {Mon + Hours(10), Hours(2), Mon + Hours(6)},
        {Sat + Hours(3), Hours(8), Fri},
    };
    for (const auto& row : cases) {
        double start = Untouched;
        EXPECT_EQ(calendar->GetStartDateFromDuration(row.end, row.duration, &start), S_OK);
        EXPECT_NEAR(start, row.start, 1e-9) << row.end - Mon << " - " << row.duration * 24 << " h";
    }
    double start = Untouched;
    EXPECT_EQ(calendar->GetStartDateFromDuration(Tue, Hours(-2), &start), E_INVALIDARG);
    // As with end dates, a negative duration must leave the output as it was.
    EXPECT_EQ(start, Untouched);
}

TEST(CalendarDatesTest, WalksToWorkingDaysKeepTheTimeOfDay)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    SetDayType(calendar, Wed, wdNotWorking);
    // The last column is the moment after the last worked day, so from Sunday it is Saturday
    // 00:00, the end of Friday. The time of day is carried over even when it exceeds the 8 working
    // hours: Saturday at 10 becomes Monday at 10.
    const struct {
        double from, first, last;
    } cases[] = {
        {Sat + Hours(10), NextMon + Hours(10), Sat + Hours(10)},
        {Mon + Hours(3), Mon + Hours(3), Mon + Hours(3) - 2},
        {Wed, Thu, Wed}, // Tuesday works: the exclusive end of Tuesday
        {Thu, Thu, Wed}, // Wednesday is a holiday: back to the end of Tuesday
        {Sun, NextMon, Sat},
        {NextMon, NextMon, Sat},
    };
    for (const auto& row : cases) {
        // Both calls read their date from the same variable they write the result to, so each gets
        // its own copy of the starting date.
        double first = row.from, last = row.from;
        EXPECT_EQ(calendar->get_FirstWorkingDay(&first), S_OK);
        EXPECT_NEAR(first, row.first, 1e-9) << row.from - Mon;
        EXPECT_EQ(calendar->get_LastWorkingDay(&last), S_OK);
        EXPECT_NEAR(last, row.last, 1e-9) << row.from - Mon;
    }
}

TEST(CalendarDatesTest, HolidaysCountForEveryTimeOfTheirDay)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    // Selected at 10:00: the exception still belongs to the whole Wednesday.
    SetDayType(calendar, Wed + Hours(10), wdNotWorking);
    // A different time from the one used to set the holiday must still find it, and the walk moves
    // to Thursday with its 2 hours kept.
    double date = Wed + Hours(2);
    EXPECT_EQ(calendar->get_FirstWorkingDay(&date), S_OK);
    EXPECT_NEAR(date, Thu + Hours(2), 1e-9);
    double duration = 0;
    // The day's getters take no date and answer for the one selected last, so each reading needs
    // its SelectDate first.
    calendar->SelectDate(Wed);
    calendar->get_DurationDay(&duration);
    EXPECT_EQ(duration, 0);
    // Starts from another type than the expected one, so the check fails if the getter writes
    // nothing.
    RuxWorkingDay type = wdDefault;
    calendar->SelectDate(Wed + Hours(17));
    calendar->get_WorkingDay(&type);
    EXPECT_EQ(type, wdNotWorking);
}

// One conversion member, its argument and what it must give.
struct ConversionCase {
    const char* what;
    // A pointer to member lets one table mix all the conversions that share this signature; the
    // call goes through the interface's virtual functions.
    HRESULT (ICalendar::*member)(double, double*);
    double in;
    HRESULT result;
    // Also checked when the call fails or gives S_FALSE: 0 where the output must be cleared,
    // Untouched where it must not be written.
    double out;
};

// Each row starts with a fresh marker value, so no result can leak from one row into the next.
void CheckConversions(ICalendar* calendar, std::initializer_list<ConversionCase> cases)
{
    for (const ConversionCase& row : cases) {
        double out = Untouched;
        EXPECT_EQ((calendar->*row.member)(row.in, &out), row.result) << row.what;
        EXPECT_NEAR(out, row.out, 1e-9) << row.what;
    }
}

// Four worked hours fit two clock times, 12:00 and 14:00, on either side of the midday gap. An end
// takes the earlier and a begin the later. Five hours leave no choice: one hour after 14:00 is
// 15:00.
TEST(CalendarDatesTest, ConversionsBetweenNativeAndClockTimes)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    // The first two members turn worked hours into a time of day without its date, and the third
    // turns clock time back into worked hours. At 13:00 the morning's 4 hours are done; at 10:00,
    // 2 are.
    CheckConversions(
        calendar,
        {
            {"end 4h", &ICalendar::GetEndWorkingTime, Mon + Hours(4), S_OK, Hours(12)}, // ends with the interval
            {"end whole day", &ICalendar::GetEndWorkingTime, Mon, S_OK, Hours(18)},
            {"end 5h", &ICalendar::GetEndWorkingTime, Mon + Hours(5), S_OK, Hours(15)},
            {"end beyond day", &ICalendar::GetEndWorkingTime, Mon + Hours(9), E_INVALIDARG, Untouched},
            {"end on a weekend day", &ICalendar::GetEndWorkingTime, Sat, S_OK, 0},
            {"begin 4h", &ICalendar::GetBeginWorkingTime, Mon + Hours(4), S_OK, Hours(14)}, // resumes after the gap
            {"begin day", &ICalendar::GetBeginWorkingTime, Mon, S_OK, Hours(8)},
            {"begin 3h", &ICalendar::GetBeginWorkingTime, Mon + Hours(3), S_OK, Hours(11)},
            {"begin all used", &ICalendar::GetBeginWorkingTime, Mon + Hours(8), S_FALSE, 0},
            {"begin weekend", &ICalendar::GetBeginWorkingTime, Sat, S_FALSE, 0},
            {"hours in gap", &ICalendar::GetHoursFromDateTime, Mon + Hours(13), S_OK, Hours(4)},
            {"hours in work", &ICalendar::GetHoursFromDateTime, Mon + Hours(10), S_OK, Hours(2)},
            {"hours before work", &ICalendar::GetHoursFromDateTime, Mon + Hours(7), S_OK, 0},
            {"hours at end", &ICalendar::GetHoursFromDateTime, Mon + Hours(18), S_OK, Hours(8)},
            {"hours after work", &ICalendar::GetHoursFromDateTime, Mon + Hours(19), S_FALSE, 0},
        });
}

// Here the results keep their date. The way back is not exact: 12:00 and 13:00 both give 4 worked
// hours, and as a start those turn into 14:00.
TEST(CalendarDatesTest, NativeAndRealDatesConvertBothWays)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    // 08:00 is a valid start, with no hours worked yet, but not a valid end, as no work precedes
    // it. 18:00 is accepted for both and gives 8 worked hours on Monday, not the whole date Mon.
    // 15:00 counts 4 hours of the morning and 1 of the afternoon.
    CheckConversions(
        calendar,
        {
            {"real start", &ICalendar::GetRealStartDateFromNativeStartDate, Mon + Hours(4), S_OK, Mon + Hours(14)},
            {"real start day", &ICalendar::GetRealStartDateFromNativeStartDate, Mon, S_OK, Mon + Hours(8)},
            {"real start none", &ICalendar::GetRealStartDateFromNativeStartDate, Sat, S_FALSE, 0},
            {"real end", &ICalendar::GetRealEndDateFromNativeEndDate, Mon + Hours(4), S_OK, Mon + Hours(12)},
            {"real end day", &ICalendar::GetRealEndDateFromNativeEndDate, Mon, S_OK, Mon + Hours(18)},
            {"native start", &ICalendar::GetNativeStartDateFromRealStartDate, Mon + Hours(15), S_OK, Mon + Hours(5)},
            {"native start early", &ICalendar::GetNativeStartDateFromRealStartDate, Mon + Hours(7), E_INVALIDARG, 0},
            {"native start weekend", &ICalendar::GetNativeStartDateFromRealStartDate, Sat + Hours(10), E_INVALIDARG, 0},
            {"native start 08:00", &ICalendar::GetNativeStartDateFromRealStartDate, Mon + Hours(8), S_OK, Mon},
            {"native start 12:00", &ICalendar::GetNativeStartDateFromRealStartDate, Mon + Hours(12), S_OK,
             Mon + Hours(4)},
            // A time in the midday gap never moves back into the morning's work.
            {"native start gap", &ICalendar::GetNativeStartDateFromRealStartDate, Mon + Hours(13), S_OK,
             Mon + Hours(4)},
            {"native start 18:00", &ICalendar::GetNativeStartDateFromRealStartDate, Mon + Hours(18), S_OK,
             Mon + Hours(8)},
            {"native start late", &ICalendar::GetNativeStartDateFromRealStartDate, Mon + Hours(19), E_INVALIDARG, 0},
            {"native end at start", &ICalendar::GetNativeEndDateFromRealEndDate, Mon + Hours(8), E_INVALIDARG, 0},
            {"native end 12:00", &ICalendar::GetNativeEndDateFromRealEndDate, Mon + Hours(12), S_OK, Mon + Hours(4)},
            {"native end gap", &ICalendar::GetNativeEndDateFromRealEndDate, Mon + Hours(13), S_OK, Mon + Hours(4)},
            {"native end 14:00", &ICalendar::GetNativeEndDateFromRealEndDate, Mon + Hours(14), S_OK, Mon + Hours(4)},
            {"native end 17:00", &ICalendar::GetNativeEndDateFromRealEndDate, Mon + Hours(17), S_OK, Mon + Hours(7)},
            {"native end 18:00", &ICalendar::GetNativeEndDateFromRealEndDate, Mon + Hours(18), S_OK, Mon + Hours(8)},
        });
}

TEST(CalendarDatesTest, IsWorkingTimeLooksAtTheHourOfTheDay)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    // Times go to the nearest hour before the lookup: 7.6 becomes 8, a working hour, and 17.6
    // becomes 18, when work is over. An interval's end does not belong to it, so 12:00 is not
    // working time.
    const struct {
        double at;
        VARIANT_BOOL working;
    } cases[] = {
        {Mon + Hours(10), VARIANT_TRUE},  {Mon + Hours(8), VARIANT_TRUE},   {Mon + Hours(12), VARIANT_FALSE},
        {Mon + Hours(13), VARIANT_FALSE}, {Mon + Hours(7.6), VARIANT_TRUE}, {Mon + Hours(17.6), VARIANT_FALSE},
        {Sat + Hours(10), VARIANT_FALSE},
    };
    for (const auto& row : cases) {
        // 5 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so an output left unwritten fails
        // in every row.
        VARIANT_BOOL working = 5;
        EXPECT_EQ(calendar->IsWorkingTime(row.at, &working), S_OK);
        EXPECT_EQ(working, row.working) << (row.at - Mon) * 24;
    }
}

} // namespace
} // namespace rux::model::tests
