// Working time between days and duration units through the hours per unit of
// a parameter map, with unusable hours falling back to the defaults.

#include "common/text/DurationUnits.h"

#include "common/text/tests/FakeParametersMap.h"

#include <gtest/gtest.h>

namespace rux::common::tests {

namespace {

// Hours per unit the expected values below build on. A day of the calendar has 24 hours but a
// duration day has 8, so one date day counts as three duration days.
CComPtr<FakeParametersMap> SeededMap()
{
    CComPtr<FakeParametersMap> map = MakeComObject<FakeParametersMap>();
    map->values = {{L"hourly", 1}, {L"daily", 8}, {L"weekly", 40}, {L"monthly", 176}, {L"yearly", 2112}};
    return map;
}

const auto Unit = [](LONG value) { return RuxDurationUnit(value); };

// Days become whole hours first, then units: 0.5 days are 12 hours and 12 / 8 gives 1.5, while
// 0.0104 days are 0.2496 hours and vanish. The second rounding turns 1 / 8 = 0.125 into 0.13. A
// unit outside the enumeration leaves the value in days, still rounded to hundredths, so 1 / 24
// gives 0.04.
TEST(DurationUnitsTest, DaysToUnitsRoundsToWholeHoursThenToHundredths)
{
    CComPtr<FakeParametersMap> map = SeededMap();
    const struct {
        double days;
        RuxDurationUnit unit;
        double value;
    } cases[] = {
        {0.5, duDay, 1.5},       {1.0, duWeek, 0.6},      {1.0 / 48, duHour, 1},      {0.0104, duHour, 0},
        {10.0 / 24, duHour, 10}, {1.0 / 24, duDay, 0.13}, {176.0 / 24, duMonth, 1},   {2112.0 / 24, duYear, 1},
        {1.0 / 24, duYear, 0},   {1.5, Unit(5), 1.5},     {1.0 / 24, Unit(-1), 0.04},
    };
    for (const auto& row : cases)
        EXPECT_DOUBLE_EQ(DaysToDurationUnits(map, row.days, row.unit), row.value)
            << row.days << " days in unit " << row.unit;
    // Without a map this direction gives 0, even for hours; the way back uses the default hours
    // instead.
    EXPECT_EQ(DaysToDurationUnits(nullptr, 1.0, duHour), 0);
}

TEST(DurationUnitsTest, UnitsToDaysIsTheUnroundedInverse)
{
    CComPtr<FakeParametersMap> map = SeededMap();
    EXPECT_DOUBLE_EQ(DurationUnitsToDays(map, 1.5, duDay), 0.5);
    EXPECT_DOUBLE_EQ(DurationUnitsToDays(map, 3, duHour), 0.125);
    EXPECT_DOUBLE_EQ(DurationUnitsToDays(map, 0.6, duWeek), 1.0);
    EXPECT_DOUBLE_EQ(DurationUnitsToDays(map, 1, duMonth), 176.0 / 24);
    EXPECT_DOUBLE_EQ(DurationUnitsToDays(map, 2, duYear), 4224.0 / 24);
    EXPECT_DOUBLE_EQ(DurationUnitsToDays(map, 7.25, Unit(5)), 7.25);
    // 3.25 days, weeks, months and years are 26, 130, 572 and 6864 whole hours, so they survive
    // the way back. 3.25 hours lose their fraction and return as 3.
    for (LONG unit = duHour; unit <= duYear; ++unit) {
        const double days = DurationUnitsToDays(map, 3.25, Unit(unit));
        EXPECT_DOUBLE_EQ(DaysToDurationUnits(map, days, Unit(unit)), unit == duHour ? 3 : 3.25) << unit;
    }
}

// 16 hours are two whole days but only 0.4 weeks, so the day wins; 12 hours fill no whole number
// of days and stay hours. Zero fits every unit and takes the largest.
TEST(DurationUnitsTest, BestUnitIsTheLargestWholeOne)
{
    CComPtr<FakeParametersMap> map = SeededMap();
    const struct {
        double hours;
        RuxDurationUnit unit;
    } cases[] = {
        {0, duYear},    {16, duDay},    {8, duDay},   {80, duWeek}, {40, duWeek},
        {352, duMonth}, {2112, duYear}, {12, duHour}, {1, duHour},
    };
    for (const auto& row : cases)
        EXPECT_EQ(BestDurationUnit(map, row.hours / 24), row.unit) << row.hours << " hours";
}

TEST(DurationUnitsTest, MissingOrUnusableHoursFallBackToTheDefaults)
{
    CComPtr<FakeParametersMap> map = MakeComObject<FakeParametersMap>();
    // Zero, negative and infinite hours are each refused, and the monthly entry is left out to
    // cover a missing name.
    map->values = {{L"daily", 0}, {L"weekly", -40}, {L"yearly", std::numeric_limits<double>::infinity()}};
    const HoursPerUnit hours = ReadHoursPerUnit(map);
    EXPECT_EQ(hours.daily, 8);
    EXPECT_EQ(hours.weekly, 40);
    EXPECT_EQ(hours.monthly, 176);
    EXPECT_EQ(hours.yearly, 2112);
    EXPECT_DOUBLE_EQ(DaysToDurationUnits(map, 0.5, duDay), 1.5);
    EXPECT_EQ(BestDurationUnit(map, 80.0 / 24), duWeek);

    // A changed entry counts at the next call: 12 hours / 6 gives 2 instead of 1.5.
    map->values[L"daily"] = 6;
    EXPECT_DOUBLE_EQ(DaysToDurationUnits(map, 0.5, duDay), 2);
    EXPECT_DOUBLE_EQ(DurationUnitsToDays(nullptr, 1, duDay), 8.0 / 24);
    EXPECT_EQ(BestDurationUnit(nullptr, 16.0 / 24), duDay);
}

// The value is changed in place and keeps its whole days: 13.4 hours after day 39183 become 13.
TEST(DurationUnitsTest, RoundToWholeHoursRoundsHalfUp)
{
    const struct {
        double in;
        double out;
    } cases[] = {
        {0.49 / 24, 0},
        {0.5 / 24, 1.0 / 24},
        {39183 + 13.4 / 24, 39183 + 13.0 / 24},
        {-0.4 / 24, 0},
    };
    for (const auto& row : cases) {
        double value = row.in;
        RoundToWholeHours(value);
        EXPECT_DOUBLE_EQ(value, row.out) << row.in;
    }
}

} // namespace

} // namespace rux::common::tests
