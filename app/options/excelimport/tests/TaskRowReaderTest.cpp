// The texts of a workbook row read as task fields, and the nesting of rows by
// the indentation of their names.

#include "app/options/excelimport/TaskRowReader.h"
#include "app/options/excelimport/TaskNesting.h"
#include "platform/testing/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace rux::excelimport {
namespace {

// The number is followed by a unit known by its first letter in either case, so "1 Month" is one
// month. No letter, or an unknown one as in "3 z", takes the default unit. Text without a usable
// number, a negative, infinite or huge one included, gives 0 hours and not 0 of the default.
TEST(TaskRowReader, DurationsReadTheNumberAndTheUnitLetter)
{
    const RowWords words;
    struct Case {
        const wchar_t* text;
        double number;
        RuxDurationUnit unit;
    };
    const Case cases[] = {
        {L"3d", 3, duDay},        {L"3", 3, duWeek},      {L"3 z", 3, duWeek},     {L"2.5 w", 2.5, duWeek},
        {L"1 Month", 1, duMonth}, {L"4Y", 4, duYear},     {L"5 hours", 5, duHour}, {L"  7 d", 7, duDay},
        {L"days", 0, duHour},     {L"-2d", 0, duHour},    {L"", 0, duHour},        {L"inf d", 0, duHour},
        {L"nan", 0, duHour},      {L"1e40 d", 0, duHour}, {L"1.5d", 1.5, duDay},   {L"0.75", 0.75, duWeek},
    };
    // The same table is read under each locale. With the user's decimal comma in force, "2.5 w"
    // must not stop at the point and become 2 weeks.
    const auto readAll = [&](const char* locale) {
        for (const Case& c : cases) {
            const DurationValue value = ReadDuration(c.text, words, duWeek);
            // Compared as floats, so the test does not ask for more than float precision.
            EXPECT_FLOAT_EQ(static_cast<float>(value.number), static_cast<float>(c.number)) << c.text << " " << locale;
            EXPECT_EQ(value.unit, c.unit) << c.text << " " << locale;
        }
    };
    readAll("in the test's locale");
    {
        // A workbook's texts read the same under a user's decimal comma.
        const rux::testlocale::ScopedDecimalCommaLocale german;
        // The locale may not be installed on the machine; the skip then gives the reason.
        if (!german.Active())
            GTEST_SKIP() << german.Why();
        readAll("under de_DE.UTF-8");
    }
    // The letters come from the translated unit names, in the order hour, day, week, month, year.
    RowWords german;
    german.units = {L"Stunde", L"Tag", L"Woche", L"Monat", L"Jahr"};
    // The small t finds Tag, the second name, and so means day.
    EXPECT_EQ(ReadDuration(L"3t", german, duHour).unit, duDay);
    // With these names d begins no unit, so the default week applies.
    EXPECT_EQ(ReadDuration(L"3d", german, duWeek).unit, duWeek);
}

// A priority is the word with its exact case and one digit from 1 to 9; anything else is no
// priority. A percentage needs exactly one sign, after the number, and is not capped, so "120%"
// stays 120.
TEST(TaskRowReader, PriorityPercentAndResourceNames)
{
    const RowWords words;
    struct PriorityCase {
        const wchar_t* text;
        RuxPriority priority;
    };
    const PriorityCase priorities[] = {{L"Priority 3", pr3},    {L"Priority 9", pr9},     {L"Priority 0", prNone},
                                       {L"priority 3", prNone}, {L"Priority 12", prNone}, {L"3", prNone}};
    for (const PriorityCase& c : priorities)
        EXPECT_EQ(ReadPriority(c.text, words), c.priority) << c.text;

    struct PercentCase {
        const wchar_t* text;
        LONG percent;
    };
    const PercentCase percents[] = {{L"50%", 50}, {L"50", 0},   {L"50%%", 0}, {L"%5%", 0},
                                    {L" 7 %", 7}, {L"abc%", 0}, {L"%", 0},    {L"120%", 120}};
    for (const PercentCase& c : percents)
        EXPECT_EQ(ReadPercent(c.text), c.percent) << c.text;

    // Blank pieces are dropped and leading spaces cut, but a trailing space stays part of the
    // name, as in "Bob ".
    EXPECT_EQ(ReadResourceNames(L" Ann; ;Bob ;  ;"), (std::vector<std::wstring>{L"Ann", L"Bob "}));
    EXPECT_TRUE(ReadResourceNames(L"   ").empty());
}

// Pieces are split at semicolons and read one by one. A piece without a row number of at least 1
// is dropped, while an unknown kind such as "6 xx" keeps its row and becomes finish to start.
TEST(TaskRowReader, PredecessorsGiveTheRowAndTheKindOfLink)
{
    const RowWords words;
    struct Case {
        const wchar_t* text;
        std::vector<Predecessor> expected;
    };
    const Case cases[] = {
        {L"2FS; 4 SS", {{2, dtFinishToStart}, {4, dtStartToStart}}},
        {L" 3FF ;; 5 SF; 6 xx", {{3, dtFinishToFinish}, {5, dtStartToFinish}, {6, dtFinishToStart}}},
        {L"0; -1 SS; x; ;SS", {}},
        {L"2ss", {{2, dtFinishToStart}}}, // the kind compares with case
        {L"99999999999999 FF", {{1000000000, dtFinishToFinish}}},
    };
    for (const Case& c : cases) {
        const std::vector<Predecessor> read = ReadPredecessors(c.text, words);
        // Stops the test on a wrong count, because the loop below indexes expected by the size of
        // read.
        ASSERT_EQ(read.size(), c.expected.size()) << c.text;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].type, c.expected[i].type) << c.text;
            // For the huge number the test leaves the exact cap open and asks only for a row above
            // 100000000. Wrapping round to a small number could name a real row.
            if (c.expected[i].row < 1000000000)
                EXPECT_EQ(read[i].row, c.expected[i].row) << c.text;
            else
                EXPECT_GT(read[i].row, 100000000) << c.text;
        }
    }
}

TEST(TaskNesting, ARowGoesUnderTheLastOpenTaskWithLessIndentation)
{
    // Indentation of each row and the row whose task becomes its parent (0: the project).
    struct Row {
        std::size_t indentation;
        LONG parentRow;
    };
    // Row 6 with indentation 3 closes row 5 with 5 and goes under row 4 with 2. Row 7 with 0
    // closes everything, row 1 included, since equal indentation makes a sibling and not a child.
    const Row rows[] = {{0, 0}, {2, 1}, {1, 1}, {2, 3}, {5, 4}, {3, 4}, {0, 0}, {1, 7}, {40, 8}, {0, 0}};
    TaskNesting nesting;
    LONG row = 1;
    for (const Row& r : rows) {
        // ParentFor comes before Created for each row: the first closes the tasks that are not
        // less indented, the second opens the new one for the rows after it.
        EXPECT_EQ(nesting.ParentFor(r.indentation), r.parentRow) << "row " << row;
        nesting.Created(r.indentation, row); // each row's task is known by its row here
        ++row;
    }
}

// Every row is indented deeper than the last, so 200000 tasks are open at once; a nesting that
// called itself once for each level could run out of stack here.
TEST(TaskNesting, DeepIndentationAddsOneLevelARowWithoutCallDepth)
{
    TaskNesting nesting;
    for (LONG row = 1; row <= 200000; ++row) {
        EXPECT_EQ(nesting.ParentFor(static_cast<std::size_t>(row) * 1000), row - 1);
        nesting.Created(static_cast<std::size_t>(row) * 1000, row);
    }
    EXPECT_EQ(nesting.Depth(), 200000u);
    // One call with indentation 0 closes all the open levels, as the depth shows afterwards.
    EXPECT_EQ(nesting.ParentFor(0), TaskNesting::kRoot);
    EXPECT_EQ(nesting.Depth(), 0u);
}

} // namespace
} // namespace rux::excelimport
