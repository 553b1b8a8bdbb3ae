// The month calendar's days, paging, names and selection on fixed locales.

#include "controls/monthcalendar/MonthCalendarModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace rux::monthcalendar {
namespace {

// Starts from the English profile and replaces the names and the first day. The names are listed
// from Sunday, while firstDayOfWeek counts from Monday as 0, so the two must not be indexed alike.
LocaleProfile GermanProfile()
{
    LocaleProfile profile = EnglishUnitedStatesProfile();
    profile.dayNames = {L"Sonntag", L"Montag", L"Dienstag", L"Mittwoch", L"Donnerstag", L"Freitag", L"Samstag"};
    profile.monthNames = {L"Januar", L"Februar", L"März",      L"April",   L"Mai",      L"Juni",
                          L"Juli",   L"August",  L"September", L"Oktober", L"November", L"Dezember"};
    profile.firstDayOfWeek = 0; // Monday
    return profile;
}

DATE Day(int year, int month, int day)
{
    return DateOf(year, month, day).value;
}

// The index is the column in the week, from 1, and not a fixed weekday: the letters turn with the
// first day of the week.
std::wstring Letters(const MonthCalendarModel& calendar)
{
    std::wstring letters;
    for (int index = 1; index <= 7; ++index)
        letters += calendar.WeekdayLetter(index);
    return letters;
}

TEST(MonthCalendarModelTest, FirstDayAndNamesComeFromTheLocale)
{
    struct Case {
        const char* name;
        LocaleProfile profile;
        int firstDay;
        const wchar_t* letters;
        const wchar_t* march;
    };
    // The model numbers weekdays from Sunday as 1, so the profile's 0 for Monday is expected as 2.
    const Case cases[] = {
        {"week from Sunday", EnglishUnitedStatesProfile(), 1, L"SMTWTFS", L"March"},
        {"week from Monday", GermanProfile(), 2, L"MDMDFSS", L"März"},
    };
    for (const Case& row : cases) {
        // Noon is added to today to show that the time of day does not disturb the month and year
        // shown at the start.
        const MonthCalendarModel calendar(row.profile, Day(2025, 6, 15) + 0.5);
        EXPECT_EQ(calendar.FirstDayOfWeek(), row.firstDay) << row.name;
        EXPECT_EQ(Letters(calendar), row.letters) << row.name;
        EXPECT_EQ(calendar.MonthName(3), row.march) << row.name;
        EXPECT_EQ(calendar.MonthName(13), L"") << row.name;
        EXPECT_EQ(calendar.ShownMonth(), 6) << row.name;
        EXPECT_EQ(calendar.ShownYear(), 2025) << row.name;
    }
    MonthCalendarModel calendar(EnglishUnitedStatesProfile(), Day(2025, 6, 15));
    calendar.SetFirstDayOfWeek(4);
    // Day 4 is Wednesday, so the letters run from Wednesday to Tuesday.
    EXPECT_EQ(Letters(calendar), L"WTFSSMT");
    calendar.SetFirstDayOfWeek(8);
    // 8 is no weekday and leaves the 4 set before.
    EXPECT_EQ(calendar.FirstDayOfWeek(), 4);
}

TEST(MonthCalendarModelTest, BlocksStartOnTheFirstDayOfTheWeek)
{
    MonthCalendarModel calendar(EnglishUnitedStatesProfile(), Day(2025, 6, 15));
    // June 2025 begins on a Sunday: the grid starts on the 1st.
    auto june = calendar.BlockDays(0);
    EXPECT_EQ(june[0].date, Day(2025, 6, 1));
    // A block has 42 cells, six weeks of seven days. Cell 41 lies 41 days after 1 June, which is
    // 12 July.
    EXPECT_EQ(june[41].date, Day(2025, 7, 12));
    EXPECT_TRUE(june[41].drawn) << "the last block shows the next month's days";
    // With the week from Monday the grid starts on Monday 26 May.
    calendar.SetFirstDayOfWeek(2);
    june = calendar.BlockDays(0);
    // 1 June is now the last day of its week, so six days of May come before it.
    EXPECT_EQ(june[0].date, Day(2025, 5, 26));
    EXPECT_TRUE(june[0].drawn);
    EXPECT_EQ(WeekdayOf(june[0].date), 2);

    // With two blocks, June is the first and July the last. A single block was both at once and so
    // showed the days on either side.
    calendar.SetGrid(1, 2);
    const auto first = calendar.BlockDays(0);
    const auto second = calendar.BlockDays(1);
    EXPECT_TRUE(first[0].drawn) << "days before the month show in the first block";
    EXPECT_FALSE(first[41].drawn) << "days after it only in the last block";
    // 1 July 2025 is a Tuesday, so with weeks from Monday the cell holds 30 June, which the first
    // block already shows.
    EXPECT_FALSE(second[0].drawn) << "July's grid starts in June, not shown in the second block";
    EXPECT_TRUE(second[41].drawn);
    // Turning the option off also hides the outer days that the first and last block showed above.
    calendar.showAdjacentDays = false;
    EXPECT_FALSE(calendar.BlockDays(0)[0].drawn);
    EXPECT_FALSE(calendar.BlockDays(1)[41].drawn);
}

TEST(MonthCalendarModelTest, ShownMonthGridAndPagesKeepTheirRanges)
{
    MonthCalendarModel calendar(EnglishUnitedStatesProfile(), Day(2025, 6, 15));
    struct Step {
        const char* name;
        std::function<void(MonthCalendarModel&)> act;
        int month;
        int year;
    };
    // The steps share one calendar and each starts from the month the previous one left, so their
    // order matters and a step cannot be moved or removed alone.
    const Step steps[] = {
        {"month 13 keeps the month, takes the year", [](MonthCalendarModel& c) { c.SetShownMonth(13, 2007); }, 6, 2007},
        {"year 99 takes the month, keeps the year", [](MonthCalendarModel& c) { c.SetShownMonth(5, 99); }, 5, 2007},
        {"2 x 3 pages forward six months",
         [](MonthCalendarModel& c) {
             // Six blocks make a page of six months: May 2007 becomes November 2007. Two pages
             // back in the next step give November 2006.
             c.SetGrid(2, 3);
             c.PageForward(1);
         },
         11, 2007},
        {"and back across the year", [](MonthCalendarModel& c) { c.PageBack(2); }, 11, 2006},
        {"0 rows changes no grid",
         [](MonthCalendarModel& c) {
             // The page still turns by six months, from November 2006 to May 2007, which shows
             // that the refused grid left 2 x 3 in force.
             c.SetGrid(0, 3);
             c.PageForward(1);
         },
         5, 2007},
        {"100 rows neither",
         [](MonthCalendarModel& c) {
             c.SetGrid(100, 1);
             c.PageBack(1);
         },
         11, 2006},
        {"no page before the year 100",
         [](MonthCalendarModel& c) {
             // Six months before March 100 would be in the year 99. The page is dropped as a whole
             // and not cut short at January 100.
             c.SetShownMonth(3, 100);
             c.PageBack(1);
         },
         3, 100},
        {"no page after the year 9999",
         [](MonthCalendarModel& c) {
             // Six months after September 9999 would be March 10000, so the month stays where it
             // is.
             c.SetShownMonth(9, 9999);
             c.PageForward(1);
         },
         9, 9999},
    };
    for (const Step& step : steps) {
        step.act(calendar);
        EXPECT_EQ(calendar.ShownMonth(), step.month) << step.name;
        EXPECT_EQ(calendar.ShownYear(), step.year) << step.name;
    }
    EXPECT_EQ(calendar.Rows(), 2);
    EXPECT_EQ(calendar.Columns(), 3);
    int month = 0;
    int year = 0;
    calendar.SetShownMonth(11, 2024);
    // Blocks count from 0, so block 4 is four months after November 2024: March 2025, across the
    // turn of the year.
    calendar.BlockMonth(4, &month, &year);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(year, 2025);
}

TEST(MonthCalendarModelTest, SelectionIsOneDayOrAnOrderedRun)
{
    MonthCalendarModel calendar(EnglishUnitedStatesProfile(), Day(2025, 6, 15));
    EXPECT_TRUE(calendar.GetDate().valid) << "a new calendar selects 30 December 1899";
    // The value 0 is a real date here, so an empty selection has to be told by the valid flag and
    // not by the value.
    EXPECT_EQ(calendar.GetDate().value, 0);
    calendar.SetDate(Day(2025, 6, 3) + 0.75, false);
    EXPECT_EQ(calendar.GetSelection().first.value, Day(2025, 6, 3)) << "the time is dropped";
    EXPECT_EQ(calendar.GetSelection().last.value, Day(2025, 6, 3));
    // With true as the second argument the selection is emptied, although the date passed is a
    // good one.
    calendar.SetDate(Day(2025, 6, 3), true);
    EXPECT_FALSE(calendar.GetSelection().first.valid);
    // The ends come in the wrong order and one has a time; they are stored in order and as whole
    // days.
    calendar.SetSelection({Day(2025, 6, 9), true}, {Day(2025, 6, 4) + 0.2, true});
    EXPECT_EQ(calendar.GetSelection().first.value, Day(2025, 6, 4));
    EXPECT_EQ(calendar.GetSelection().last.value, Day(2025, 6, 9));
    EXPECT_TRUE(calendar.IsSelected(Day(2025, 6, 6)));
    EXPECT_FALSE(calendar.IsSelected(Day(2025, 6, 10)));
    // One end without a date is enough to empty the selection, even though the other end is valid.
    calendar.SetSelection({Day(2025, 6, 9), false}, {Day(2025, 6, 4), true});
    EXPECT_FALSE(calendar.GetSelection().last.valid);

    calendar.rangeMode = true;
    // The day picked first stays as one end: reaching back to the 8th gives the run from 8 to 12
    // June.
    calendar.BeginPick(Day(2025, 6, 12));
    calendar.ExtendPick(Day(2025, 6, 8));
    EXPECT_EQ(calendar.GetSelection().first.value, Day(2025, 6, 8));
    EXPECT_EQ(calendar.GetSelection().last.value, Day(2025, 6, 12));
    EXPECT_FALSE(calendar.GetDate().valid) << "no single day in range mode";
    calendar.rangeMode = false;
    // Outside range mode extending moves the single day, so the pick begun on the 12th leaves no
    // run behind.
    calendar.ExtendPick(Day(2025, 6, 20));
    EXPECT_EQ(calendar.GetDate().value, Day(2025, 6, 20));
}

} // namespace
} // namespace rux::monthcalendar
