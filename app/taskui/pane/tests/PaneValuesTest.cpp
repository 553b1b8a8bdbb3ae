// The pane's own value rules: the steps of the percent box and the duration
// text read and shown with the unit letters of the translations.

#include "app/taskui/pane/DurationText.h"
#include "app/taskui/pane/PercentChoices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rux::pane {
namespace {

TEST(PercentChoices, EachPercentShowsTheStepAtOrBelowIt)
{
    struct Case {
        LONG percent;
        const wchar_t* shown;
    };
    const Case cases[] = {{0, L"0%"},   {9, L"0%"},   {10, L"10%"},   {24, L"10%"}, {25, L"25%"},
                          {49, L"35%"}, {50, L"50%"}, {60, L"50%"},   {64, L"50%"}, {65, L"65%"},
                          {89, L"75%"}, {99, L"90%"}, {100, L"100%"}, {-5, L"0%"},  {250, L"100%"}};
    for (const Case& c : cases)
        EXPECT_STREQ(PercentChoiceText(PercentValueToChoice(c.percent)), c.shown) << c.percent;
    // A chosen step writes its own value back, and shows as itself.
    for (int choice = 0; choice < kPercentChoiceCount; ++choice)
        EXPECT_EQ(PercentValueToChoice(PercentChoiceToValue(choice)), choice);
    EXPECT_EQ(PercentChoiceToValue(9), 0);
}

TEST(DurationText, ReadsANumberAndAnOptionalLetterOfTheTranslations)
{
    // Letters as a translation may give them: the first character counts, in any case.
    const UnitLetters letters = {L"Std", L"T", L"Wo", L"Mon", L"J"};
    struct Case {
        const wchar_t* text;
        bool read;
        double days;
        RuxDurationUnit unit;
    };
    // Without a map: 8 hours a day, 40 a week, 176 a month.
    const Case cases[] = {
        {L"2w", true, 80.0 / 24, duWeek}, {L"2 wo", true, 80.0 / 24, duWeek},   {L"3", true, 3 * 8.0 / 24, duDay},
        {L"4 s", true, 4.0 / 24, duHour}, {L"1.5m", true, 264.0 / 24, duMonth}, {L"2 x", true, 16.0 / 24, duDay},
        {L"0", true, 0, duDay},           {L"-1 T", false, 0, duDay},           {L"T", false, 0, duDay},
        {L"", false, 0, duDay},
    };
    for (const Case& c : cases) {
        const auto typed = ParseDurationText(c.text, letters, duDay, nullptr);
        ASSERT_EQ(typed.has_value(), c.read) << std::wstring(c.text).size();
        if (!typed)
            continue;
        EXPECT_NEAR(typed->days, c.days, 1e-9);
        EXPECT_EQ(typed->unit, c.unit);
    }
}

TEST(DurationText, ShowsTheValueInItsUnitWithTheLetter)
{
    const UnitLetters letters = {L"h", L"d", L"w", L"m", L"y"};
    // DaysToDurationUnits gives 0 without a map, so the shown text needs none only for its letter.
    EXPECT_EQ(FormatDurationText(0, duWeek, letters, nullptr), L"0 w");
    const auto typed = ParseDurationText(L"2w", letters, duDay, nullptr);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->unit, duWeek);
}

} // namespace
} // namespace rux::pane
