// The duration text of the task editors read back: unit letters matched by
// their first character, a bare number in the default unit, and the texts
// that are refused.

#include "app/taskui/durationtext/DurationText.h"

#include "common/text/tests/FakeParametersMap.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <optional>
#include <string>

namespace rux::taskui {

namespace {

const UnitLetters kLetters = {L"h", L"d", L"w", L"m", L"y"};

// The text read with the default unit gives the duration expected, or is refused when none is.
void ExpectParsed(const wchar_t* typed, RuxDurationUnit defaultUnit, const std::optional<TaskDuration>& expected)
{
    const std::optional<TaskDuration> parsed = ParseDurationText(typed, kLetters, defaultUnit, nullptr);
    const std::string text(typed, typed + std::wcslen(typed));
    ASSERT_EQ(parsed.has_value(), expected.has_value()) << text;
    if (!parsed)
        return;
    EXPECT_NEAR(parsed->days, expected->days, 1e-6) << text;
    EXPECT_EQ(parsed->unit, expected->unit) << text;
}

TEST(DurationText, ParsesANumberAndAnOptionalUnitLetter)
{
    // Without a parameter map the default hours per unit apply: 8 a day, 40 a week.
    struct Case {
        const wchar_t* text;
        RuxDurationUnit defaultUnit;
        std::optional<TaskDuration> expected;
    } cases[] = {
        {L"3d", duHour, TaskDuration{1.0, duDay}},
        {L"3 D", duHour, TaskDuration{1.0, duDay}},
        {L"2w", duDay, TaskDuration{80.0 / 24, duWeek}},
        {L"2week", duDay, TaskDuration{80.0 / 24, duWeek}},
        {L"6h", duDay, TaskDuration{0.25, duHour}},
        {L"1.5", duDay, TaskDuration{0.5, duDay}},
        {L"4", duHour, TaskDuration{4.0 / 24, duHour}},
        {L"2x", duDay, TaskDuration{16.0 / 24, duDay}},
        {L"0", duWeek, TaskDuration{0.0, duWeek}},
        {L"-1d", duDay, std::nullopt},
        {L"d", duDay, std::nullopt},
        {L"", duDay, std::nullopt},
        {L"abc", duDay, std::nullopt},
    };
    for (const Case& c : cases)
        ExpectParsed(c.text, c.defaultUnit, c.expected);
}

TEST(DurationText, TheFirstUnitWhoseLetterMatchesWins)
{
    // Translations whose first characters collide: hour and year both start with S.
    const UnitLetters colliding = {L"Std", L"Tag", L"Woche", L"Monat", L"Stunde"};
    const std::optional<TaskDuration> parsed = ParseDurationText(L"2s", colliding, duDay, nullptr);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->unit, duHour);
    EXPECT_EQ(ParseDurationText(L"2t", colliding, duHour, nullptr)->unit, duDay);
}

TEST(DurationText, ShowsTheValueInItsUnitWithTheLetter)
{
    // DaysToDurationUnits gives 0 without a map, so the shown text needs none only for its letter.
    EXPECT_EQ(FormatDurationText({0, duWeek}, kLetters, nullptr), L"0 w");
}

TEST(DurationText, LettersAsATranslationGivesThemCountByTheirFirstCharacterInAnyCase)
{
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

// Under a decimal comma the task sheet and the information pane show the comma, and what they show,
// typed back, is the same duration.
TEST(DurationText, ShownAndTypedWithTheUserDecimalMark)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    const auto map = MakeComObject<rux::common::tests::FakeParametersMap>();
    map->values = {{L"daily", 8}, {L"weekly", 40}, {L"monthly", 160}, {L"yearly", 1920}};
    struct Case {
        double hours;
        RuxDurationUnit unit;
        const wchar_t* shown;
    } cases[] = {
        {20, duDay, L"2,5 d"}, {2.0, duDay, L"0,25 d"}, {100, duWeek, L"2,5 w"},
        {3, duHour, L"3 h"},   {8, duMonth, L"0,05 m"},
    };
    for (const Case& c : cases) {
        const std::wstring shown = FormatDurationText({c.hours / 24, c.unit}, kLetters, map);
        EXPECT_EQ(shown, c.shown) << c.hours;
        const auto typed = ParseDurationText(shown, kLetters, duHour, map);
        ASSERT_TRUE(typed) << c.hours;
        EXPECT_NEAR(typed->days * 24, c.hours, 1e-4) << c.hours;
        EXPECT_EQ(typed->unit, c.unit) << c.hours;
    }
}

// What a German user types is read whole: a point before other than three digits is a decimal mark there too,
// a grouping point parts the thousands, and a text with more than a unit word after the number is refused, never
// read in part.
TEST(DurationText, UnderADecimalCommaATypedNumberIsReadWholeOrRefused)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    struct Case {
        const wchar_t* text;
        std::optional<TaskDuration> expected;
    } cases[] = {
        {L"2.5", TaskDuration{20.0 / 24, duDay}},
        {L"2.5d", TaskDuration{20.0 / 24, duDay}},
        {L"2,5 d", TaskDuration{20.0 / 24, duDay}},
        {L"1.5 w", TaskDuration{60.0 / 24, duWeek}},
        {L"1.234,5 h", TaskDuration{1234.5 / 24, duHour}},
        {L"2.5.1", std::nullopt},
        {L"2,5,1", std::nullopt},
        {L"2.5 d 3", std::nullopt},
    };
    for (const Case& c : cases)
        ExpectParsed(c.text, duDay, c.expected);
}

} // namespace

} // namespace rux::taskui
