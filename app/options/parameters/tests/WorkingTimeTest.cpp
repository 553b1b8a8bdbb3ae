// The working time between the main page and the parameter map: the four
// hours per unit written from hours, days a week and days a month, and the
// page's reading of the map, including maps that lack values or hold a day of
// no hours.

#include "app/options/parameters/WorkingTime.h"

#include "common/text/tests/FakeParametersMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

namespace rux::options {

namespace {

using ValuesMap = common::tests::FakeParametersMap;

// Moves the values into a new fake map; an empty argument gives a map that lacks every value.
CComPtr<ValuesMap> MapOf(std::map<std::wstring, double> values)
{
    CComPtr<ValuesMap> map = MakeComObject<ValuesMap>();
    map->values = std::move(values);
    return map;
}

} // namespace

TEST(WorkingTime, TheMapReceivesTheProductsOfTheWorkingTime)
{
    struct Case {
        WorkingTime time;
        WorkingHours hours;
    };
    // The first row's products: 8 * 5 = 40 hours a week, 8 * 22 = 176 a month, and twelve such
    // months make 2112 a year.
    const Case cases[] = {
        {{8, 5, 22}, {8, 40, 176, 2112}},
        {{24, 7, 31}, {24, 168, 744, 8928}},
        {{1, 1, 1}, {1, 1, 1, 12}},
    };
    for (const Case& c : cases) {
        CComPtr<ValuesMap> map = MapOf({});
        WriteWorkingTime(map, c.time);
        const WorkingHours written{map->values[L"daily"], map->values[L"weekly"], map->values[L"monthly"],
                                   map->values[L"yearly"]};
        EXPECT_EQ(written, c.hours) << c.time.hoursInDay << "/" << c.time.daysInWeek << "/" << c.time.daysInMonth;
    }
}

TEST(WorkingTime, ThePageReadsWholeHoursAndDividesByTheDay)
{
    struct Case {
        const char* name;
        std::map<std::wstring, double> values;
        WorkingTime shown;
    };
    // Values are cut to whole numbers first, and the division drops its remainder: 37.5 becomes 37
    // and 37 / 7 gives 5, 165 / 7 gives 23. A day below one whole hour counts as 8, so the
    // negative row gives 30 / 8 = 3 and 120 / 8 = 15. A week of 0 hours counts as 40, and 40 / 6
    // gives 6. Values beyond int stop at INT_MAX, so the last row gives INT_MAX / INT_MAX = 1 and
    // 1 / INT_MAX = 0.
    const Case cases[] = {
        {"usual week", {{L"daily", 8}, {L"weekly", 40}, {L"monthly", 176}}, {8, 5, 22}},
        {"remainder dropped", {{L"daily", 8}, {L"weekly", 42}, {L"monthly", 176}}, {8, 5, 22}},
        {"halves cut before dividing", {{L"daily", 7.5}, {L"weekly", 37.5}, {L"monthly", 165}}, {7, 5, 23}},
        {"a day of 0 hours counts as the usual day", {{L"daily", 0}, {L"weekly", 40}, {L"monthly", 176}}, {8, 5, 22}},
        {"a day under one hour", {{L"daily", 0.5}, {L"weekly", 40}, {L"monthly", 176}}, {8, 5, 22}},
        {"a negative day", {{L"daily", -6}, {L"weekly", 30}, {L"monthly", 120}}, {8, 3, 15}},
        {"missing values", {}, {8, 5, 22}},
        {"a week of 0 hours", {{L"daily", 6}, {L"weekly", 0}, {L"monthly", 132}}, {6, 6, 22}},
        {"too large for a number of hours", {{L"daily", 1e300}, {L"weekly", 1e300}, {L"monthly", 1}}, {INT_MAX, 1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadWorkingTime(MapOf(c.values)), c.shown) << c.name;
    EXPECT_EQ(ReadWorkingTime(nullptr), WorkingTime()) << "no map";
}

TEST(WorkingTime, WhatTheWeekStoresAfterARoundTripThroughThePage)
{
    // 42 hours a week show as 5 days, which store 40.
    CComPtr<ValuesMap> map = MapOf({{L"daily", 8}, {L"weekly", 42}, {L"monthly", 176}});
    // The read is complete before the write starts, so one map can be both source and target. The
    // month survives the trip: 176 / 8 = 22 days, stored as 176 hours again.
    WriteWorkingTime(map, ReadWorkingTime(map));
    EXPECT_EQ(map->values[L"weekly"], 40);
    EXPECT_EQ(map->values[L"yearly"], 2112);
}

TEST(WorkingTime, TheLeadingNumberOfATypedText)
{
    struct Case {
        const wchar_t* text;
        int value;
    };
    // Blanks and one sign may precede the digits, and reading stops at the first other character.
    // Without digits the result is 0; a number beyond int stops at the nearer limit.
    const Case cases[] = {
        {L"25", 25},
        {L"  7", 7},
        {L"-3", -3},
        {L"+4", 4},
        {L"12abc", 12},
        {L"", 0},
        {L"abc", 0},
        {L"-", 0},
        {L"99999999999", INT_MAX},
        {L"-99999999999", INT_MIN},
    };
    // The message shows only the text's length, so rows of equal length look alike: "25", "-3" and
    // "+4" all print 2.
    for (const Case& c : cases)
        EXPECT_EQ(LeadingInteger(c.text), c.value) << std::wstring(c.text).size();
}

} // namespace rux::options
