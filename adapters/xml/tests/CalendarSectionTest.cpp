// The document's calendars travel with it: a changed week, an exception day,
// a second calendar and the default choice come back after a restart in both
// forms, so the dates stored with them still fit; documents without them open
// with the program's calendars.

#include "adapters/xml/tests/AdapterTestSupport.h"

#include "adapters/xml/CalendarSection.h"

namespace rux::xmladapter {

namespace {

constexpr DATE kMonday = 46377;         // 21 December 2026
constexpr DATE kThursday = kMonday + 3; // a holiday in the test
constexpr LONG kFriday = 4;

CComPtr<ICalendar> DefaultCalendar(ControlDocumentHost& host)
{
    CComPtr<ICalendar> calendar;
    EXPECT_EQ(host.Control()->get_DefaultCalendar(&calendar), S_OK);
    return calendar;
}

CComPtr<ICalendars> Calendars(ControlDocumentHost& host)
{
    CComPtr<ICalendars> calendars;
    EXPECT_EQ(host.Control()->get_Calendars(&calendars), S_OK);
    return calendars;
}

std::wstring NameOf(ICalendar* calendar)
{
    CComBSTR name;
    calendar->get_Name(&name);
    return name ? std::wstring(name) : std::wstring();
}

std::wstring GuidOf(ICalendar* calendar)
{
    CComBSTR guid;
    calendar->get_GUID(&guid);
    return guid ? std::wstring(guid) : std::wstring();
}

bool Working(ICalendar* calendar, LONG day, LONG hour)
{
    VARIANT_BOOL working = VARIANT_FALSE;
    calendar->GetHourInTemplateWeek(day, hour, &working);
    return working != VARIANT_FALSE;
}

RuxWorkingDay DayType(ICalendar* calendar, DATE date)
{
    RuxWorkingDay type = wdDefault;
    calendar->SelectDate(date);
    calendar->get_WorkingDay(&type);
    return type;
}

DATE Read(ITask* task, HRESULT (ITask::*getter)(DATE*))
{
    DATE date = 0;
    (task->*getter)(&date);
    return date;
}

} // namespace

class CalendarSectionTest : public AdapterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CalendarSectionTest, TheCalendarsAndTheDatesInThemSurviveARestart)
{
    CComPtr<ICalendar> standard = DefaultCalendar(*host);
    for (LONG hour = 0; hour < 24; ++hour)
        ASSERT_EQ(standard->SetHourInTemplateWeek(kFriday, hour, VARIANT_FALSE), S_OK);
    ASSERT_EQ(standard->SelectDate(kThursday), S_OK);
    ASSERT_EQ(standard->put_WorkingDay(wdNotWorking), S_OK);
    CComPtr<ICalendar> night;
    ASSERT_EQ(Calendars(*host)->Add(CComBSTR(L"Night"), &night), S_OK);
    ASSERT_EQ(night->SetHourInTemplateWeek(0, 22, VARIANT_TRUE), S_OK);
    const std::wstring standardName = NameOf(standard), nightGuid = GuidOf(night);

    CComPtr<ITask> first = AddTask(0, L"first");
    CComPtr<ITask> second = AddTask(0, L"second");
    first->put_StartDate(kMonday);
    first->put_Duration(3 * 8.0 / 24); // Monday to Wednesday: Thursday and Friday are off
    second->put_Duration(8.0 / 24);
    LONG firstId = 0, secondId = 0;
    first->get_ID(&firstId);
    second->get_ID(&secondId);
    ASSERT_EQ(host->Tree()->DependencyLink(firstId, secondId, dtFinishToStart), S_OK);
    const DATE firstEnd = Read(first, &ITask::get_EndDate), secondStart = Read(second, &ITask::get_StartDate);
    ASSERT_GE(secondStart, kMonday + 7) << "the link moves the second task past the days off";

    const std::wstring file = PathText(GetParam());
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(file)), S_OK) << TakeErrorText();
    // A restart: a new control with the standard calendar only.
    first.Release();
    second.Release();
    standard.Release();
    night.Release();
    host = std::make_unique<ControlDocumentHost>();
    ASSERT_EQ(host->Create(), S_OK);
    ASSERT_EQ(host->Open(file), S_OK) << TakeErrorText();

    CComPtr<ICalendars> calendars = Calendars(*host);
    LONG count = 0;
    calendars->get_Count(&count);
    ASSERT_EQ(count, 2);
    CComPtr<ICalendar> restored = DefaultCalendar(*host);
    EXPECT_EQ(NameOf(restored), standardName);
    EXPECT_FALSE(Working(restored, kFriday, 10));
    EXPECT_TRUE(Working(restored, 3, 10));
    EXPECT_EQ(DayType(restored, kThursday), wdNotWorking);
    CComPtr<ICalendar> other;
    calendars->Item(1, &other);
    EXPECT_EQ(NameOf(other), L"Night");
    EXPECT_EQ(GuidOf(other), nightGuid);
    EXPECT_TRUE(Working(other, 0, 22));
    EXPECT_EQ(DayType(other, kThursday), wdDefault);

    CComPtr<ITask> firstAgain, secondAgain;
    ASSERT_EQ(host->Tree()->GetTask(firstId, &firstAgain), S_OK);
    ASSERT_EQ(host->Tree()->GetTask(secondId, &secondAgain), S_OK);
    EXPECT_EQ(Read(firstAgain, &ITask::get_EndDate), firstEnd);
    EXPECT_EQ(Read(secondAgain, &ITask::get_StartDate), secondStart);
}

INSTANTIATE_TEST_SUITE_P(Forms, CalendarSectionTest, ::testing::Values("plan.rux3", "plan.xml"));

TEST_F(AdapterTest, ADocumentWithoutCalendarsKeepsTheProgramsCalendars)
{
    CComPtr<ICalendar> before = DefaultCalendar(*host);
    const std::filesystem::path file = folder / "older.xml";
    WriteBytes(file, Utf16Document(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                                   L"<project name=\"older\"><tasks><task id=\"1\" name=\"a\" start=\"21/12/2026\"/>"
                                   L"</tasks><resources/><allocations/></project>"));
    ASSERT_EQ(host->Open(PathText("older.xml")), S_OK) << TakeErrorText();
    EXPECT_EQ(DefaultCalendar(*host).p, before.p);
    EXPECT_EQ(RootCount(*host), 1);
}

// Dates planned with another calendar than the one the document opens with
// are told, naming the tasks whose dates came out otherwise than saved; a
// successor placed later than its link needs is the planner's own and stays,
// and no summary is named for the span its subtasks give it. Saved again, the
// document opens without a word.
TEST_F(AdapterTest, DatesSavedForAnotherCalendarAreToldAndLeftAsTheyRead)
{
    const std::filesystem::path fixture = std::filesystem::path(RUX_XML_FIXTURES_DIR) / "dates-of-another-calendar.xml";
    std::filesystem::copy_file(fixture, folder / "planned.xml");
    ASSERT_EQ(host->Open(PathText("planned.xml")), S_OK);
    EXPECT_EQ(TakeErrorText(), L"The document was opened with these changes:\n"
                               L"2 task(s) do not keep the dates saved with them, as those do not fit the "
                               L"document's calendar (a start on a day without working time, or an end the "
                               L"duration no longer reaches): their dates were computed again from their starts "
                               L"and durations, and their links may now show gaps: \"Survey\", \"Order\".\n");
    // Nothing beyond the reading is moved: the successor of "Survey" keeps its start.
    CComPtr<ITask> successor;
    ASSERT_EQ(host->Tree()->GetTask(2, &successor), S_OK);
    DATE start = 0;
    successor->get_StartDate(&start);
    EXPECT_EQ(start, kMonday - 286); // Tuesday 10 March 2026
    // The summary follows its one subtask, whose dates fit.
    CComPtr<ITask> summary;
    ASSERT_EQ(host->Tree()->GetTask(6, &summary), S_OK);
    DATE end = 0;
    summary->get_StartDate(&start);
    summary->get_EndDate(&end);
    EXPECT_EQ(start, kMonday - 285); // Wednesday 11 March 2026
    EXPECT_EQ(end, kMonday - 285);

    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("saved.xml"))), S_OK) << TakeErrorText();
    ASSERT_EQ(host->Open(PathText("saved.xml")), S_OK);
    EXPECT_EQ(TakeErrorText(), L"");
}

TEST(CalendarTexts, DatesAndTimesOfExceptionDays)
{
    EXPECT_EQ(ReadCalendarDate(L"2026-12-24"), std::optional<DATE>(kThursday));
    for (const wchar_t* refused : {L"", L"24/12/2026", L"2026-13-01", L"2026-02-30", L"2026-1-05", L"20a6-01-05"})
        EXPECT_EQ(ReadCalendarDate(refused), std::nullopt) << refused;
    struct Case {
        const wchar_t* text;
        std::optional<double> time;
    } cases[] = {{L"08:00", 1.0 / 3},     {L"24:00", 1.0},         {L"0.375", 0.375},        {L"24:01", std::nullopt},
                 {L"7:30", std::nullopt}, {L"-0.5", std::nullopt}, {L"12:60", std::nullopt}, {L"", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadTimeOfDay(c.text), c.time) << c.text;
}

} // namespace rux::xmladapter
