/*
 * Tests exporting, importing and naming calendar files through the calendars collection of a
 * control double, along with the date and time text functions beneath them. Each test gets its own
 * control and temporary folder from the fixture, writes or exports a file there, and reads the
 * outcome back through the calendar interface. Results are checked on two channels, the HRESULT
 * and the error text, because a file that cannot be opened is reported with S_OK and a text.
 */
#include "chart/sheets/files/tests/FileTestSupport.h"
#include "chart/sheets/files/tests/FilesControlDouble.h"

#include "chart/sheets/files/CalendarFiles.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/xml/XmlDocument.h"

#include <cmath>

#include <gtest/gtest.h>

using rux::model::CalendarDay;

namespace rux::sheets {

namespace {

constexpr double Mon = 39181; // Monday 9 April 2007

// Times of day are fractions of a day, so 9 becomes 0.375 and 24 becomes 1.0.
double Hours(double hours)
{
    return hours / 24;
}

// What a calendar says about one date: its day type and three working spans. The spans stay zero
// for a day of type wdDefault, so two default days compare equal whatever their week holds.
struct DayState {
    LONG type = 0;
    double from[3] = {};
    double to[3] = {};
};

// Moves the calendar's selected date and leaves it there, since the day's getters take no date and
// answer for the selected one.
DayState StateOf(ICalendar* calendar, DATE date)
{
    DayState state;
    calendar->SelectDate(date);
    RuxWorkingDay type = wdDefault;
    calendar->get_WorkingDay(&type);
    state.type = type;
    if (type != wdDefault)
        for (LONG i = 0; i < 3; ++i) {
            calendar->get_TimeFrom(i, &state.from[i]);
            calendar->get_TimeTo(i, &state.to[i]);
        }
    return state;
}

// Flattens the template week into 168 characters, day by day from Monday, so hour h of day d is at
// index d * 24 + h and two weeks compare as strings.
std::wstring WeekOf(ICalendar* calendar)
{
    std::wstring week;
    for (LONG day = 0; day < 7; ++day)
        for (LONG hour = 0; hour < 24; ++hour) {
            VARIANT_BOOL working = VARIANT_FALSE;
            calendar->GetHourInTemplateWeek(day, hour, &working);
            week += working ? L'1' : L'0';
        }
    return week;
}

class CalendarFilesTest : public ::testing::Test {
protected:
    // Must stay declared before calendars, whose initializer reads through it; members are
    // initialized in declaration order.
    CComPtr<FilesControlDouble> control{new FilesControlDouble};
    // A plain pointer that is not counted; it is reached through control, which the fixture holds
    // for the whole test.
    ICalendars* calendars = control->model->calendars;
    TemporaryFolder folder;

    LONG Count()
    {
        LONG count = 0;
        calendars->get_Count(&count);
        return count;
    }

    // Items are numbered from 0. The tests use this right after a successful import, relying on
    // the new calendar being added at the end.
    CComPtr<ICalendar> Last()
    {
        CComPtr<ICalendar> calendar;
        calendars->Item(Count() - 1, &calendar);
        return calendar;
    }

    // Imports the text as a calendar file under the name "Imported".
    HRESULT Import(const std::string& text, std::wstring* error = nullptr)
    {
        // Every call overwrites the same file, so a test can import several texts in turn.
        WriteText(folder / "in.xml", text);
        CComBSTR errorText;
        HRESULT hr =
            calendars->ImportCalendar(CComBSTR(L"Imported"), CComBSTR((folder / "in.xml").wstring()), &errorText);
        // A null BSTR becomes an empty string, so callers can compare the text without a null
        // check.
        if (error != nullptr)
            *error = errorText ? std::wstring(errorText) : std::wstring();
        return hr;
    }
};

// Changes both the week and single days of the source, exports it, imports it under another name
// and compares the two calendars. Afterwards it looks into the file itself, so that a writer and
// reader sharing the same mistake would still be noticed.
TEST_F(CalendarFilesTest, ExportThenImportGivesTheSameWeekAndDaysUnderTheNewName)
{
    ICalendar* source = control->model->standard;
    // Day 0 is Monday here, so 5 is Saturday; the next line takes an hour away from Monday.
    source->SetHourInTemplateWeek(5, 9, VARIANT_TRUE); // Saturday 09:00
    source->SetHourInTemplateWeek(0, 8, VARIANT_FALSE);
    // The date has to be selected before the day is changed, because the setters act on the
    // selected date.
    source->SelectDate(Mon + 1); // a holiday
    source->put_WorkingDay(wdNotWorking);
    source->SelectDate(Mon + 2.6); // any time of the day addresses the day
    source->put_WorkingDay(wdNotDefault);
    source->put_TimeFrom(0, Hours(9));
    source->put_TimeTo(0, Hours(12));
    source->put_TimeFrom(1, Hours(13));
    // 1.0 is midnight at the end of the day. It has to survive as an end and not turn into 0,
    // which would put the end of the span before its 13:00 start.
    source->put_TimeTo(1, 1.0);
    const std::wstring file = (folder / "standard.cal").wstring();

    ASSERT_EQ(calendars->ExportCalendar(CComBSTR(file), source), S_OK);
    CComBSTR error;
    ASSERT_EQ(calendars->ImportCalendar(CComBSTR(L"Copy"), CComBSTR(file), &error), S_OK);
    EXPECT_FALSE(error);

    CComPtr<ICalendar> copy = Last();
    CComBSTR name;
    copy->get_Name(&name);
    EXPECT_EQ(std::wstring(name), L"Copy");
    EXPECT_EQ(WeekOf(copy), WeekOf(source));
    // Covers an untouched day on either side of the two changed ones, so an exception landing on a
    // neighbouring date shows up.
    for (double day : {Mon, Mon + 1, Mon + 2, Mon + 3}) {
        DayState want = StateOf(source, day), got = StateOf(copy, day);
        EXPECT_EQ(got.type, want.type) << day;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got.from[i], want.from[i], 1e-9) << day;
            EXPECT_NEAR(got.to[i], want.to[i], 1e-9) << day;
        }
    }

    // The file is ours alone: a root without namespace, the calendar in "Parameters",
    // dates in one fixed form, the whole-day end as 24:00.
    rux::xml::XmlDocument document;
    ASSERT_TRUE(document.LoadFile(file, 1 << 20));
    rux::xml::XmlNode root = document.DocumentElement();
    EXPECT_EQ(root.Name(), L"Root");
    EXPECT_EQ(root.NamespaceUri(), L"");
    rux::xml::XmlNode calendar = root.ChildElements().at(0);
    EXPECT_EQ(calendar.NamespaceUri(), L"Parameters");
    EXPECT_EQ(calendar.AttributeText(L"CalendarName"), L"Standard");
    // Spans count from 0 in the interface and from 1 in the file: span 1, ending at 1.0, is To2.
    // The date was selected as Mon + 2.6 and is written as the plain day 2007-04-11.
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("CalendarDate=\"2007-04-11\""), std::string::npos) << text;
    EXPECT_NE(text.find("To2=\"24:00\""), std::string::npos) << text;
    EXPECT_NE(text.find("To1=\"12:00\""), std::string::npos) << text;

    CComBSTR stored;
    // The name stored in the file is the exported calendar's own, not the "Copy" given on import.
    EXPECT_EQ(calendars->GetCalendarName(CComBSTR(file), &error, &stored), S_OK);
    EXPECT_EQ(std::wstring(stored), L"Standard");
}

// Feeds the reader a week with rows that are too long, too short and too many, then days that mix
// attribute names with and without the "Calendar" prefix and times written as clock text or as day
// fractions.
TEST_F(CalendarFilesTest, ReaderTakesEitherSpellingPlainNumbersAndExtraText)
{
    const std::string week = "<WeekTemplate>"
                             "<DayTemplate DayInfo='000000000111111111000000111111'/>" // 30 characters
                             "<DayTemplate DayInfo='1'/>"                              // hour 0 only changes
                             "<D/><D/><D/><D/><D/>"
                             "<DayTemplate DayInfo='111111111111111111111111'/>" // an eighth day
                             "</WeekTemplate>";
    // 0.375 is 09:00 and 0.5 is 12:00. The second day leaves out spans 2 and 3 altogether, which
    // must not make the import fail.
    const std::string days =
        "<CalendarDay CalendarDate='2007-04-10' CalendarTypeDay='1' CalendarFrom1='0.375' To1='24:00' From2='0' "
        "CalendarTo2='0' From3='00:00' To3='00:00'/>"
        "<CalendarDay CalendarDate='2007-04-11' CalendarTypeDay='1' From1='07:00' To1='0.5'/>";
    ASSERT_EQ(Import("<Root><Calendar xmlns='Parameters' CalendarName='x'>" + week + days + "</Calendar></Root>"),
              S_OK);
    CComPtr<ICalendar> calendar = Last();

    std::wstring monday = WeekOf(calendar).substr(0, 24);
    // Only the first 24 of the 30 characters count for Monday: nine zeros, nine ones, six zeros.
    EXPECT_EQ(monday, L"000000000111111111000000");
    VARIANT_BOOL working = VARIANT_FALSE;
    // Day 1 had a single character, which switches on hour 0; the hours without a character keep
    // what the new calendar had.
    calendar->GetHourInTemplateWeek(1, 0, &working);
    EXPECT_EQ(working, VARIANT_TRUE);
    calendar->GetHourInTemplateWeek(1, 9, &working); // the default week's hour stays
    EXPECT_EQ(working, VARIANT_TRUE);
    calendar->GetHourInTemplateWeek(6, 3, &working); // no eighth day wraps onto Sunday
    EXPECT_EQ(working, VARIANT_FALSE);

    DayState tuesday = StateOf(calendar, Mon + 1);
    EXPECT_EQ(tuesday.type, wdNotDefault);
    EXPECT_NEAR(tuesday.from[0], Hours(9), 1e-9);
    EXPECT_NEAR(tuesday.to[0], 1.0, 1e-9);
    DayState wednesday = StateOf(calendar, Mon + 2);
    EXPECT_NEAR(wednesday.from[0], Hours(7), 1e-9);
    EXPECT_NEAR(wednesday.to[0], Hours(12), 1e-9);
}

TEST_F(CalendarFilesTest, DateAndTimeTexts)
{
    // 0.75 is 18:00; the time is dropped and the date is not rounded up to the next day.
    EXPECT_EQ(CalendarDateText(Mon + 0.75), L"2007-04-09");
    EXPECT_EQ(ReadCalendarDateText(L"2007-04-09"), std::optional<DATE>(Mon));
    // A day the month does not have is refused instead of rolling over into March.
    EXPECT_EQ(ReadCalendarDateText(L"2007-02-30"), std::nullopt);
    EXPECT_EQ(ReadCalendarDateText(L""), std::nullopt);
    // A date written by a locale-dependent writer still reads in that locale.
    CComBSTR localeText;
    // The text is made with the user's locale at run time, so the check does not depend on the
    // machine's date format.
    ASSERT_EQ(VarBstrFromDate(Mon, LOCALE_USER_DEFAULT, VAR_DATEVALUEONLY, &localeText), S_OK);
    EXPECT_EQ(ReadCalendarDateText(std::wstring(localeText)), std::optional<DATE>(Mon));

    struct Case {
        double fraction;
        bool isEnd;
        const wchar_t* text;
    };
    // The value 1.0 needs the isEnd flag: as an end it is 24:00, as a start it wraps to 00:00. An
    // end of 0 stays 00:00.
    for (const Case& c : {Case{0.375, false, L"09:00"}, Case{1.0, false, L"00:00"}, Case{1.0, true, L"24:00"},
                          Case{0, true, L"00:00"}, Case{Hours(23.5), true, L"23:30"}}) {
        EXPECT_EQ(TimeOfDayText(c.fraction, c.isEnd), c.text) << c.fraction;
        // Reading gives back the fraction within the day, so a start of 1.0 returns as 0 and only
        // "24:00" returns as 1.0. The fallback of -1 lies outside that range, so an unread text
        // fails the check.
        EXPECT_NEAR(ReadTimeOfDayText(c.text).value_or(-1),
                    c.text == std::wstring(L"24:00") ? 1.0 : std::fmod(c.fraction, 1.0), 1e-9);
    }
    EXPECT_EQ(ReadTimeOfDayText(L"nonsense"), std::nullopt);
}

// Callers cannot go by the HRESULT alone: a file that is missing or does not parse gives S_OK, one
// without a calendar S_FALSE, and both show the failure in the error text.
TEST_F(CalendarFilesTest, FilesThatDoNotReadAddNoCalendar)
{
    struct Case {
        const char* what;
        const char* text; // null: no file at all
        HRESULT result;
        const wchar_t* error;
    };
    const Case cases[] = {
        {"missing file", nullptr, S_OK, L"sErrorOpenXml"},
        {"not well-formed", "<Root><Calendar></Root>", S_OK, L"sErrorOpenXml"},
        {"empty file", "", S_OK, L"sErrorOpenXml"},
        {"no calendar element", "<Root/>", S_FALSE, L"sErrorInXml"},
        {"a start past the day",
         "<Root><Calendar><CalendarDay CalendarDate='2007-04-10' CalendarTypeDay='1' "
         "From1='30:00' To1='99'/></Calendar></Root>",
         E_INVALIDARG, L"sErrorInXml"},
    };
    for (const Case& c : cases) {
        // Counted anew for each case. The last case does contain a calendar element and fails only
        // on its day's times, yet it too must leave the count unchanged.
        const LONG before = Count();
        std::wstring error;
        CComBSTR errorText;
        HRESULT hr;
        if (c.text == nullptr) {
            hr =
                calendars->ImportCalendar(CComBSTR(L"Imported"), CComBSTR((folder / "none.xml").wstring()), &errorText);
            error = errorText ? std::wstring(errorText) : L"";
        } else {
            hr = Import(c.text, &error);
        }
        EXPECT_EQ(hr, c.result) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(Count(), before) << c.what;
    }
}

// An empty name is treated like a missing one, S_FALSE with sErrorInXml, while a text that does
// not parse answers S_OK with sErrorOpenXml, just as on import.
TEST_F(CalendarFilesTest, NameReading)
{
    struct Case {
        const char* text;
        HRESULT result;
        const wchar_t* name;
        const wchar_t* error;
    };
    const Case cases[] = {
        {"<Root><Calendar xmlns='Parameters' CalendarName='Night shift'/></Root>", S_OK, L"Night shift", L""},
        {"<Root><Calendar CalendarName=''/></Root>", S_FALSE, L"", L"sErrorInXml"},
        {"<Root><Calendar/></Root>", S_FALSE, L"", L"sErrorInXml"},
        {"<Root/>", S_FALSE, L"", L"sErrorInXml"},
        {"<Root", S_OK, L"", L"sErrorOpenXml"},
    };
    for (const Case& c : cases) {
        WriteText(folder / "name.xml", c.text);
        CComBSTR error, name;
        EXPECT_EQ(calendars->GetCalendarName(CComBSTR((folder / "name.xml").wstring()), &error, &name), c.result)
            << c.text;
        EXPECT_EQ(name ? std::wstring(name) : L"", c.name) << c.text;
        EXPECT_EQ(error ? std::wstring(error) : L"", c.error) << c.text;
    }
}

TEST_F(CalendarFilesTest, ExportThatCannotWriteReportsItAndKeepsTheOldFile)
{
    // The folder in this path is not created, so the file cannot be opened for writing.
    EXPECT_EQ(calendars->ExportCalendar(CComBSTR((folder / "no-folder" / "x.cal").wstring()), control->model->standard),
              E_FAIL);
    WriteText(folder / "old.cal", "old");
    // A null calendar has to be refused before the target is touched, which the unchanged content
    // confirms.
    EXPECT_EQ(calendars->ExportCalendar(CComBSTR((folder / "old.cal").wstring()), nullptr), E_POINTER);
    EXPECT_EQ(ReadText(folder / "old.cal"), "old");
}

} // namespace

} // namespace rux::sheets
