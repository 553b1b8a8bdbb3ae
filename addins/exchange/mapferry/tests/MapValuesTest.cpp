// The small texts of a map in both directions: escaped text values, dates and
// file times written, task values and labels read, and the proposed map name.

#include "addins/exchange/mapferry/MapFileDialogs.h"
#include "addins/exchange/mapferry/MapMarkup.h"
#include "addins/exchange/mapferry/MapTaskValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace rux::mapferry::tests {
namespace {

TEST(MapValues, TextValuesAreUtf8WithTheFiveMarkupCharactersEscaped)
{
    std::string out;
    AppendEscaped(out, L"a<b>&\"c\" 'd' Ж\U0001F600");
    EXPECT_EQ(out, "a&lt;b&gt;&amp;&quot;c&quot; &apos;d&apos; \xD0\x96\xF0\x9F\x98\x80");
}

TEST(MapValues, DatesAndFileTimes)
{
    EXPECT_EQ(FormatMapDate(39146), "2007-03-05");
    EXPECT_EQ(FormatMapDate(39146.99), "2007-03-05");
    EXPECT_EQ(FormatMapDate(-657434), "100-01-01"); // the year without leading zeros
    // A task's date and time go out as the task has them.
    EXPECT_EQ(FormatMapDateTime(39146), "2007-03-05T00:00:00");
    EXPECT_EQ(FormatMapDateTime(39146.375), "2007-03-05T09:00:00");
    EXPECT_EQ(FormatMapDateTime(39146.75 + 30.0 / 86400), "2007-03-05T18:00:30");
    EXPECT_EQ(FormatFileTime(0), "1601-01-01T00:00:00");
    EXPECT_EQ(FormatFileTime(127000000000000000ull), "2003-06-13T17:46:40");
    EXPECT_EQ(FormatFileTime(128000000000000000ull), "2006-08-14T03:33:20");
    EXPECT_EQ(FormatFileTime(132539328000000000ull), "2021-01-01T00:00:00");
}

TEST(MapValues, TaskValuesRead)
{
    EXPECT_EQ(LeadingNumber(L"36"), 36);
    EXPECT_EQ(LeadingNumber(L"36.5h"), 36);
    EXPECT_EQ(LeadingNumber(L"-5"), 0);
    EXPECT_EQ(LeadingNumber(L"x"), 0);
    EXPECT_EQ(LeadingNumber(L"99999999999999999999"), 2147483647);
    EXPECT_EQ(PriorityDigit(L"urn:mindjet:Prio3"), 3);
    EXPECT_EQ(PriorityDigit(L"urn:mindjet:Prio9"), 9);
    EXPECT_EQ(PriorityDigit(L"urn:mindjet:PrioX"), 0);
    EXPECT_EQ(DependencyTypeOfLabel(L"SS"), dtStartToStart);
    EXPECT_EQ(DependencyTypeOfLabel(L"SF"), dtStartToFinish);
    EXPECT_EQ(DependencyTypeOfLabel(L"FF"), dtFinishToFinish);
    for (const wchar_t* label : {L"FS", L"", L"ss", L"Anfang-Anfang"})
        EXPECT_EQ(DependencyTypeOfLabel(label), dtFinishToStart) << label;
}

TEST(MapValues, DatesRead)
{
    const struct {
        const wchar_t* text;
        std::optional<DATE> date;
    } cases[] = {
        {L"2007-03-05T14:03:31", 39146},
        {L"2007-03-05", 39146},
        {L"2007-3-5", 39146},
        {L"2008-02-29T00:00:00", 39507},
        {L"2005-02-31T14:03:31", std::nullopt}, // no such day
        {L"2007-13-01", std::nullopt},
        {L"2007-00-10", std::nullopt},
        {L"", std::nullopt},
        {L"tomorrow", std::nullopt},
        {L"05.03.2007", std::nullopt},
        {L"2007-03-051", 39146}, // only the first ten characters count
        {L"99999-01-01", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMapDate(c.text), c.date) << c.text;
}

TEST(MapValues, ProposedMapName)
{
    EXPECT_EQ(DefaultMapName(L""), L"Default");
    EXPECT_EQ(DefaultMapName(L"/plans/plan.final.rux3"), L"/plans/plan.final");
    EXPECT_EQ(DefaultMapName(L"/plans/plan"), L"/plans/plan");
    EXPECT_EQ(DefaultMapName(L"/my.plans/plan"), L"/my.plans/plan");
}

// Identifiers come from random bytes fetched many at a time: past the end of
// one fetch they are still version-4 GUIDs, and none repeats.
TEST(MapValues, NewIdentifiersAreDistinctRandomGuids)
{
    const OIdSource source = NewGuidSource();
    std::set<std::string> seen;
    for (int i = 0; i < 600; ++i) {
        const GUID guid = source();
        EXPECT_EQ(guid.Data3 >> 12, 4) << i;
        EXPECT_EQ(guid.Data4[0] & 0xC0, 0x80) << i;
        seen.insert(OIdText(guid));
    }
    EXPECT_EQ(seen.size(), 600u);
}

} // namespace
} // namespace rux::mapferry::tests
