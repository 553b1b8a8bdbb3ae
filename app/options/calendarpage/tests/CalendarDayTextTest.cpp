// Period texts read and written by the calendar page, on a fixed locale.

#include "app/options/calendarpage/CalendarDayText.h"
#include "app/taskui/weektemplate/tests/TestChart.h"

namespace rux::calendarpage {
namespace {

// A text gives a value only when it is a complete time of the day. Places of the mask left
// unfilled, an hour past 24 and an empty text give none, while 24:00 is taken as 1.0.
TEST(CalendarDayTextTest, PeriodTextsBecomeFractionsOfADay)
{
    rux::testing::ScopedLocale locale(6);
    struct Row {
        const wchar_t* text;
        std::optional<double> value;
    };
    const Row rows[] = {
        {L"24:00", 1.0},          {L"08:00", 1.0 / 3},      {L"00:00", 0.0},          {L"13:00", 13.0 / 24},
        {L"__:00", std::nullopt}, {L"2_:00", std::nullopt}, {L"29:00", std::nullopt}, {L"", std::nullopt},
    };
    for (const Row& row : rows) {
        const std::optional<double> value = ParsePeriodText(row.text);
        // Stops here on a mismatch, because the comparison below reads row.value whenever the
        // parser returned a value.
        ASSERT_EQ(value.has_value(), row.value.has_value()) << std::wstring(row.text).size();
        if (value) {
            EXPECT_NEAR(*value, *row.value, 1e-9);
        }
    }
}

// An end of 1.0 reads 24:00 and does not wrap round to 00:00, which stays the text of 0.
TEST(CalendarDayTextTest, TheDaysEdgesHaveTextsOfTheirOwn)
{
    EXPECT_EQ(PeriodStartText(0), L"00:00");
    EXPECT_EQ(PeriodEndText(0), L"00:00");
    EXPECT_EQ(PeriodEndText(1.0), L"24:00");
    EXPECT_EQ(PeriodStartText(1.0 / 3), L"08:00");
    EXPECT_EQ(PeriodEndText(17.0 / 24), L"17:00");
}

} // namespace
} // namespace rux::calendarpage
