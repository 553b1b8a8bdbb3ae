// How the project view shows values: durations in their units and forms, task
// dates in the document's formats, the view options read from the parameter
// map, and the percent, priority and marker cells written into a real sheet.

#include "addins/taskscope/formatting/CellPictures.h"
#include "addins/taskscope/formatting/CellValues.h"
#include "addins/taskscope/formatting/DateTextCache.h"
#include "addins/taskscope/formatting/DateTexts.h"
#include "addins/taskscope/formatting/DurationTexts.h"
#include "addins/taskscope/formatting/ViewOptions.h"
#include "addins/taskscope/sheet/tests/DocumentDouble.h"
#include "addins/taskscope/tests/ChartSheetFixture.h"
#include "common/text/tests/FakeParametersMap.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/text/ProfileLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <memory>
#include <optional>
#include <vector>

namespace rux::taskscope::tests {
namespace {

using rux::common::tests::FakeParametersMap;

// The working hours in each unit, on which the expected values below rest: a week is 5 days of 8
// hours, a month 22 days, a year 12 such months. Each call makes a new map, so a test may change
// its own.
CComPtr<FakeParametersMap> HoursMap()
{
    CComPtr<FakeParametersMap> map = MakeComObject<FakeParametersMap>();
    map->values = {{L"daily", 8}, {L"weekly", 40}, {L"monthly", 176}, {L"yearly", 2112}};
    return map;
}

// A null BSTR and an empty one both come out as an empty string, so the tests don't tell them
// apart.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

// Durations come in as calendar days of 24 hours and are shown in working units. So 1.5 days are
// 36 hours, and 36 / 8 gives 4.5 working days; 5 days are 120 hours, and 120 / 40 gives 3 weeks.
TEST(DurationConversion, RoundsToWholeHoursFirstThenToTwoDecimalsOfTheUnit)
{
    const CComPtr<FakeParametersMap> map = HoursMap();
    struct Case {
        double days;
        LONG unit;
        double shown;
    };
    const Case cases[] = {
        {0.3333333, duDay, 1},    // 8 hours to the hour, then one working day
        {0.0104, duHour, 0},      // 15 minutes are no whole hour
        {1.5, duHour, 36},        //
        {1.5, duDay, 4.5},        // 36 hours of 8-hour days
        {5, duWeek, 3},           // 120 hours of 40-hour weeks
        {1.0 / 3, duMonth, 0.05}, // 8 of 176 hours, to two decimals
        {88, duYear, 1},          // 2112 hours
        {1.0 / 3, 7, 0.33},       // a unit beyond the five: days
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ConvertDuration(map, c.days, RuxDurationUnit(c.unit)), c.shown, 1e-9) << c.days << " " << c.unit;
    // The way back goes through hours too: 2 weeks are 80 working hours, and 80 / 24 gives 3.33
    // calendar days, not rounded. An hour needs no map value: 3 / 24 is 0.125.
    EXPECT_NEAR(ConvertDurationToDays(map, 2, duWeek), 80.0 / 24, 1e-12);
    EXPECT_NEAR(ConvertDurationToDays(map, 3, duHour), 0.125, 1e-12);
    // A unit outside the known five is taken as days already, so the number comes back unchanged.
    EXPECT_EQ(ConvertDurationToDays(map, 2.5, RuxDurationUnit(9)), 2.5);
}

// One missing value spoils all units, not just its own: with only "yearly" gone, 1.5 days in hours
// give 0 instead of 36, in both directions.
TEST(DurationConversion, AMissingOrEmptyHoursValueGivesZeroForEveryUnit)
{
    CComPtr<FakeParametersMap> map = HoursMap();
    map->values.erase(L"yearly"); // answers S_FALSE without a value
    for (LONG unit = duHour; unit <= duYear; ++unit) {
        EXPECT_EQ(ConvertDuration(map, 1.5, RuxDurationUnit(unit)), 0) << unit;
        EXPECT_EQ(ConvertDurationToDays(map, 1.5, RuxDurationUnit(unit)), 0) << unit;
    }
    // The cast gives the bare nullptr a type for the call; no map at all counts like a map with a
    // missing value.
    EXPECT_EQ(ConvertDuration(static_cast<IParametersMap*>(nullptr), 1.5, duHour), 0);
    // A unit of no hours shows 0 instead of dividing by zero.
    map = HoursMap();
    map->values[L"daily"] = 0;
    EXPECT_EQ(ConvertDuration(map, 1.5, duDay), 0);
}

// The full and short forms use the converted number: 36 hours are 36 / 8 = 4.5 days or 36 / 40 =
// 0.9 weeks. They differ only in how the unit is written after it.
TEST(DurationTexts, TheThreeFormsOfADuration)
{
    const CComPtr<FakeParametersMap> map = HoursMap();
    const DurationUnitNames names{CComBSTR(L"hours"), CComBSTR(L"days"), CComBSTR(L"weeks"), CComBSTR(L"months"),
                                  CComBSTR(L"years")};
    EXPECT_EQ(Text(FormatDuration(map, 1.5, duDay, kDurationFull, names)), L"4.5 days");
    EXPECT_EQ(Text(FormatDuration(map, 1.5, duDay, kDurationShort, names)), L"4.5 d");
    EXPECT_EQ(Text(FormatDurationShort(map, 1.5, duWeek, names)), L"0.9 w");
    // Any other form: whole hours without a unit.
    EXPECT_EQ(Text(FormatDuration(map, 1.5, duDay, kDurationHours, names)), L"36");
    // The unit has no effect here: weeks give the same 36 as days did above.
    EXPECT_EQ(Text(FormatDuration(map, 1.5, duWeek, 7, names)), L"36");
}

TEST(DateTexts, TheDocumentsDateFormats)
{
    // Format 99 follows the current locale, so a known one is set before any date is formatted and
    // taken away again at the end, where it can't affect later tests.
    SetCurrentLocale(std::make_shared<ProfileLocale>(EnglishUnitedStatesProfile()));
    // A DATE counts days from 30 December 1899, with the time of day as the fraction; earlier
    // dates are negative.
    const DATE july4 = 38537;      // 4 July 2005
    const DATE firstDay = -657434; // 1 January 100, the earliest date
    const DATE lastDay = 2958465;  // 31 December 9999
    struct Case {
        DATE date;
        LONG format;
        const wchar_t* shown;
    };
    // Formats 1 to 3 have a fixed order, dots and leading zeros, with the year always in four
    // digits, as in 0100. Format 99 writes the locale's short form without padding, and 5 gives no
    // text.
    const Case cases[] = {{july4, 1, L"04.07.2005"},
                          {july4, 2, L"07.04.2005"},
                          {july4, 3, L"2005.07.04"},
                          {july4, 99, L"7/4/2005"},
                          {july4, 5, L""},
                          {firstDay, 1, L"01.01.0100"},
                          {firstDay, 3, L"0100.01.01"},
                          {lastDay, 2, L"12.31.9999"},
                          {lastDay, 3, L"9999.12.31"}};
    for (const Case& c : cases)
        EXPECT_EQ(Text(FormatDateAs(c.format, c.date)), c.shown) << c.format << " " << c.date;
    // The time of day is not shown.
    EXPECT_EQ(Text(FormatDateAs(99, july4 + 0.75)), L"7/4/2005");
    // 1e9 lies far beyond the last valid day, 2958465, so there is no calendar date to show.
    // Format 5 stays empty even then, as the next check shows.
    for (LONG format : {1L, 99L})
        EXPECT_EQ(Text(FormatDateAs(format, 1e9)), L"Invalid DateTime") << format;
    EXPECT_EQ(Text(FormatDateAs(5, 1e9)), L"");
    SetCurrentLocale(nullptr);
}

// A typed date is read in the order its format writes dates, whole, with any of the usual separators and
// blanks around them; a time after it is cut off. Format 99 takes the locale's order.
TEST(DateTexts, ATypedDateIsReadInTheOrderOfItsFormatOrNotAtAll)
{
    SetCurrentLocale(std::make_shared<ProfileLocale>(EnglishUnitedStatesProfile()));
    const DATE march5 = 47547; // 5 March 2030
    struct Case {
        LONG format;
        const wchar_t* typed;
        std::optional<DATE> read;
    };
    // The year 1930 case is 36525 days back: 100 years of 365 days plus 25 leap days. 29.02.2028
    // is 46812, which is 735 days before 5 March 2030. The hour 25 shows that a time is cut off
    // only if it is a valid one, and the last case that a date in another format's order is
    // refused rather than reordered.
    const Case cases[] = {
        {1, L"05.03.2030", march5},
        {1, L" 5 . 3 . 2030 ", march5},
        {1, L"5/3/2030", march5},
        {1, L"05-03-2030", march5},
        {1, L"05.03.30", march5 - 36525}, // two digits from 30 are the 1900s
        {1, L"05.03.29", march5 - 365},
        {1, L"05.03.2030 15:30", march5},
        {2, L"03.05.2030", march5},
        {3, L"2030.03.05", march5},
        {99, L"3/5/2030", march5},
        {1, L"29.02.2028", 46812},
        {1, L"29.02.2030", std::nullopt},
        {1, L"31.04.2030", std::nullopt},
        {1, L"13.13.2030", std::nullopt},
        {1, L"2,5", std::nullopt},
        {1, L"5.3.", std::nullopt},
        {1, L"5.3", std::nullopt},
        {1, L"05.03.2030.", std::nullopt},
        {1, L"05.03.2030x", std::nullopt},
        {1, L"05.03.20301", std::nullopt},
        {1, L"005.03.2030", std::nullopt},
        {1, L"05.03.2030 25:00", std::nullopt},
        {1, L"March 5, 2030", std::nullopt},
        {1, L"", std::nullopt},
        {3, L"05.03.2030", std::nullopt},
    };
    // The optionals are compared whole: an expected nullopt matches only a refusal, not some
    // default date.
    for (const Case& c : cases)
        EXPECT_EQ(ReadDateAs(c.format, c.typed), c.read) << c.format << " " << std::wstring(c.typed);
    SetCurrentLocale(nullptr);
}

// The cache against formatting every date anew, in each of the document's formats: dates met again,
// dates alike in value but not in bits, more dates than the cache keeps, and a scope inside another.
TEST(DateTexts, TheCacheGivesWhatFormattingEachDateGives)
{
    SetCurrentLocale(std::make_shared<ProfileLocale>(EnglishUnitedStatesProfile()));
    CComPtr<DocumentDouble> document = MakeComObject<DocumentDouble>(nullptr);
    // 38537 and 38537.75 fall on the same day. 0.0 and -0.0 compare equal but have different bits,
    // and -0.5 is noon on day 0, because the fraction of a negative date still counts forward from
    // midnight. 1e9 brings the error text into the cache as well.
    std::vector<DATE> dates = {38537, 38537.75, 38537, 0.0, -0.0, -0.5, 1e9, 38538, 38537};
    for (DATE day = 30000; day < 35000; ++day)
        dates.push_back(day);
    // These were met before the 5000 days above, or early among them, so they are asked for again
    // after many others have passed through the cache.
    dates.insert(dates.end(), {38537, 0.0, 30001});
    // One cache serves all five formats, so text kept from one pass must not turn up in the next:
    // 38537 is 04.07.2005 in format 1 but 07.04.2005 in format 2.
    DateTextCache cache;
    for (LONG format : {1L, 2L, 3L, 5L, 99L}) {
        document->dateFormat = format;
        // The document's format is set before the scopes open, and both close at the end of each
        // pass, the inner one first. The next pass therefore starts with a new outer scope and the
        // new format.
        const DateTextScope scope(cache, document);
        const DateTextScope inner(cache, document);
        for (DATE date : dates)
            ASSERT_EQ(Text(cache.Text(document, date)), Text(FormatTaskDate(document, date))) << format << " " << date;
    }
    // No scope is open any more, and the last pass used format 99. Getting the format 3 text shows
    // that the earlier 7/4/2005 isn't handed out again.
    document->dateFormat = 3;
    EXPECT_EQ(Text(cache.Text(document, 38537)), L"2005.07.04") << "outside a scope the format is read again";
    SetCurrentLocale(nullptr);
}

// The expected text is built here from VariantTimeToSystemTime and swprintf, apart from the
// formatter, so any difference in calendar arithmetic shows up with its date.
TEST(DateTexts, WholeDaysShowTheCalendarDateTheConversionGives)
{
    // Every day of two centuries, across the leap years 1900 (none) and 2000, then steps to the last day;
    // and dates with a time of day, which round into their day as before.
    std::vector<DATE> dates;
    // Day 0 is 30 December 1899 and day 73415 is 31 December 2100. With no leap day in 1900, day
    // 60 is 28 February and day 61 is 1 March.
    for (DATE day = 0; day <= 73415; ++day)
        dates.push_back(day);
    // Steps of 61 days keep the run short but still move through the months. They don't land on
    // 2958465 itself, so the list below adds it.
    for (DATE day = 73416; day <= 2958465; day += 61)
        dates.push_back(day);
    for (DATE date : {2958465.0, 38537.5, 38537.99999999, 0.25, -0.5, -1.0, -657434.0, 2958465.5})
        dates.push_back(date);
    for (DATE date : dates) {
        SYSTEMTIME time{};
        ASSERT_TRUE(VariantTimeToSystemTime(date, &time)) << date;
        const unsigned day = time.wDay, month = time.wMonth, year = time.wYear;
        // Ten characters and the terminator fit into 16. Format 1 is at index 0, hence format - 1
        // below.
        wchar_t expected[3][16];
        std::swprintf(expected[0], 16, L"%02u.%02u.%04u", day, month, year);
        std::swprintf(expected[1], 16, L"%02u.%02u.%04u", month, day, year);
        std::swprintf(expected[2], 16, L"%04u.%02u.%02u", year, month, day);
        for (LONG format = 1; format <= 3; ++format)
            ASSERT_EQ(Text(FormatDateAs(format, date)), expected[format - 1]) << format << " " << date;
    }
}

TEST(ViewOptions, OnlyTheOptionsTheMapHoldsChange)
{
    CComPtr<FakeParametersMap> map = MakeComObject<FakeParametersMap>();
    ViewOptions options;
    ReadViewOptions(map, options); // an empty map keeps the defaults
    EXPECT_TRUE(options.showPriorityAsImage);
    EXPECT_TRUE(options.showPercentDoneAsImage);
    EXPECT_EQ(options.durationFormat, kDurationFull);
    // "ShowPriorityAsImage" is left out on purpose: its option must keep the value it had. 1.9 is
    // cut to 1, which is the short form.
    map->values = {{L"ShowPercentDoneAsImage", 0}, {L"CurrentDurationFormat", 1.9}};
    ReadViewOptions(map, options);
    EXPECT_TRUE(options.showPriorityAsImage);
    EXPECT_FALSE(options.showPercentDoneAsImage);
    EXPECT_EQ(options.durationFormat, kDurationShort); // truncated toward zero
    // The same options are read into again. The flag is set to false first, so that only the -3 in
    // the map can make it true. -2.5 becomes -2, and a form with no name of its own is stored as
    // it is.
    map->values = {{L"ShowPriorityAsImage", -3}, {L"CurrentDurationFormat", -2.5}};
    options.showPriorityAsImage = false;
    ReadViewOptions(map, options);
    EXPECT_TRUE(options.showPriorityAsImage); // any value but 0 is true
    EXPECT_EQ(options.durationFormat, -2);
}

// Adds the loaded pictures to the fixture. The base SetUp has to run first, because loading takes
// the sheet it creates; the base TearDown drops the pictures again.
class ValueCellsTest : public ChartSheetFixture {
protected:
    void SetUp() override
    {
        ChartSheetFixture::SetUp();
        ASSERT_EQ(LoadCellPictures(context.sheet, context.pictures), S_OK);
    }
};

// A picture's index in its list is its value, and the way back must find the same index. The
// priority loop starts at 1 because index 0 is the blank picture.
TEST_F(ValueCellsTest, PicturesLoadInTheirListsAndMapBack)
{
    ASSERT_EQ(context.pictures.percent.size(), 9u);
    ASSERT_EQ(context.pictures.priority.size(), 10u);
    ASSERT_EQ(context.pictures.note.size(), 2u);
    ASSERT_EQ(context.pictures.attachment.size(), 2u);
    for (LONG choice = 0; choice < 9; ++choice)
        EXPECT_EQ(PercentPictureToChoice(context.pictures, context.pictures.percent[choice]), choice);
    for (LONG priority = 1; priority < 10; ++priority)
        EXPECT_EQ(PriorityPictureToValue(context.pictures, context.pictures.priority[priority]), priority);
    // The blank picture and a foreign one are no value.
    EXPECT_EQ(PriorityPictureToValue(context.pictures, context.pictures.priority[0]), 0);
    // Percent uses -1 for no match, since 0 is a real choice there; for priorities 0 itself means
    // none.
    EXPECT_EQ(PercentPictureToChoice(context.pictures, context.pictures.note[1]), -1);
    EXPECT_EQ(PercentPictureToChoice(context.pictures, nullptr), -1);
}

TEST_F(ValueCellsTest, PercentCellsShowTheStepPictureOrASpinOrNothingForAGroup)
{
    CComPtr<ITask> task = AddTask(nullptr, L"Survey");
    struct Case {
        LONG percent;
        LONG choice;
    };
    // 64 and 65 lie on either side of the border between pictures 4 and 5; 100 and 0 check both
    // ends of the list.
    for (const Case& c : {Case{64, 4}, Case{65, 5}, Case{100, 8}, Case{0, 0}}) {
        task->put_PercentComplete(c.percent);
        ASSERT_EQ(SetPercentDoneCell(context.sheet, context.options, context.pictures, task, 1), S_OK);
        EXPECT_EQ(TypeOf(L"Percent Done", 1), CellTypePicture) << c.percent;
        // Pointers are compared: the cell has to hold the very object from the list, which is also
        // what lets a picture be turned back into its choice.
        EXPECT_EQ(PictureOf(L"Percent Done", 1).p, context.pictures.percent[c.choice].p) << c.percent;
    }
    // The same cell now holds a picture, so the write has to change its type as well as its value.
    context.options.showPercentDoneAsImage = false;
    task->put_PercentComplete(35);
    ASSERT_EQ(SetPercentDoneCell(context.sheet, context.options, context.pictures, task, 1), S_OK);
    EXPECT_EQ(TypeOf(L"Percent Done", 1), CellTypePercent);
    // A summary row shows no percent, whatever the options.
    AddTask(task, L"Walls");
    for (bool pictures : {true, false}) {
        context.options.showPercentDoneAsImage = pictures;
        ASSERT_EQ(SetPercentDoneCell(context.sheet, context.options, context.pictures, task, 1), S_OK);
        EXPECT_EQ(TypeOf(L"Percent Done", 1), CellTypeStaticText);
        EXPECT_EQ(TextOf(L"Percent Done", 1), L"");
    }
}

// With pictures on, priority 0 gives a blank text cell and pr3 the picture at index 3. With
// pictures off, 0 is shown as a number that can be edited with a spin button up to 9.
TEST_F(ValueCellsTest, PriorityZeroIsEmptyWithPicturesAndASpinNumberWithout)
{
    CComPtr<ITask> task = AddTask(nullptr, L"Survey");
    task->put_Priority(prNone);
    ASSERT_EQ(SetPriorityCell(context.sheet, context.options, context.pictures, task, 1), S_OK);
    EXPECT_EQ(TypeOf(L"Priority", 1), CellTypeStaticText);
    EXPECT_EQ(TextOf(L"Priority", 1), L"");
    task->put_Priority(pr3);
    ASSERT_EQ(SetPriorityCell(context.sheet, context.options, context.pictures, task, 1), S_OK);
    EXPECT_EQ(TypeOf(L"Priority", 1), CellTypePicture);
    EXPECT_EQ(PictureOf(L"Priority", 1).p, context.pictures.priority[3].p);

    context.options.showPriorityAsImage = false;
    task->put_Priority(prNone);
    ASSERT_EQ(SetPriorityCell(context.sheet, context.options, context.pictures, task, 1), S_OK);
    EXPECT_EQ(TypeOf(L"Priority", 1), CellTypeNumber);
    EXPECT_EQ(TextOf(L"Priority", 1), L"0");
    VARIANT_BOOL spin = VARIANT_FALSE;
    double highest = 0;
    // These two read the sheet's current cell, which the TextOf call above left at "Priority", row
    // 1. A call in between that selects another cell would make them check the wrong one.
    context.sheet->get_TypeSpin(&spin);
    context.sheet->get_TypeNumberMax(&highest);
    EXPECT_EQ(spin, VARIANT_TRUE);
    EXPECT_EQ(highest, 9);
}

TEST_F(ValueCellsTest, AnEmptyInkDrawingIsNoNote)
{
    CComPtr<ITask> task = AddTask(nullptr, L"Survey");
    CComPtr<IAttributes> attributes;
    ASSERT_EQ(task->get_Attributes(&attributes), S_OK);
    EXPECT_FALSE(HasTaskNote(task));
    // The attributes belong to the task: a value set through them is seen by HasTaskNote without
    // being put back. This exact text counts as a drawing with nothing in it, while the longer one
    // below, which starts the same way, counts as a note.
    attributes->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(L"AAUcA4CABA=="));
    EXPECT_FALSE(HasTaskNote(task));
    attributes->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(L"AAUcA4CABA==AQ"));
    EXPECT_TRUE(HasTaskNote(task));
    attributes->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(L""));
    // Written notes count as a note too, not only an ink drawing. They don't count as an
    // attachment.
    task->put_Notes(CComBSTR(L"Ask the landlord"));
    EXPECT_TRUE(HasTaskNote(task));
    EXPECT_FALSE(HasTaskAttachments(task));

    ASSERT_EQ(SetMarkerCell(context.sheet, L"Note", 1, true, context.pictures.note[1]), S_OK);
    EXPECT_EQ(PictureOf(L"Note", 1).p, context.pictures.note[1].p);
    // The flag decides, not the picture: with false the cell goes back to plain text although a
    // picture is passed.
    ASSERT_EQ(SetMarkerCell(context.sheet, L"Note", 1, false, context.pictures.note[1]), S_OK);
    EXPECT_EQ(TypeOf(L"Note", 1), CellTypeStaticText);
}

// A task's row is its place in context.rows, counted from 1: "Survey" has row 1 and "Move" row 2.
// Writing the cost of "Move" must leave row 1 empty.
TEST_F(ValueCellsTest, CostGoesIntoTheTasksOwnRowOnly)
{
    CComPtr<ITask> first = AddTask(nullptr, L"Survey");
    CComPtr<ITask> second = AddTask(nullptr, L"Move");
    context.rows.Append(first);
    context.rows.Append(second);
    ASSERT_EQ(SetCostCell(context.sheet, context.rows, second), S_OK);
    EXPECT_EQ(TextOf(L"Cost", 1), L"");
    // Only the presence of a text is checked, not the amount or how it is written.
    EXPECT_NE(TextOf(L"Cost", 2), L"");
    // This task is in the tree but not in context.rows. Row 3, the next one after the listed
    // tasks, must stay empty.
    CComPtr<ITask> unlisted = AddTask(nullptr, L"Elsewhere");
    EXPECT_EQ(SetCostCell(context.sheet, context.rows, unlisted), S_OK); // skipped: it has no row
    EXPECT_EQ(TextOf(L"Cost", 3), L"");
}

} // namespace
} // namespace rux::taskscope::tests
