// A calendar edited on the parameters sheet, however the sheet closes: the
// plan is computed on the calendars as they now stand, tasks hidden by a
// filter included, the document asks to be saved, and the saved plan opens
// again without a task moving. The edit stays with its document: the next one
// made or opened starts from calendars of its own.

#include "app/options/calendarpage/RuxParametersCalendarPage.h"
#include "app/options/parameters/tests/ParametersFixture.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"

#include "controls/maskededit/CmEdit.h"
#include "platform/oleaut/text/tests/CalendarDay.h"

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

using rux::calendarpage::RuxParametersCalendarPage;
using rux::shell::kFileClose;
using rux::shell::kFileNew;
using rux::shell::kViewCalendarProperties;
using rux::test::CalendarDay;

namespace rux::options::testing {

namespace {

using CalendarPage = RuxParametersCalendarPage;
using TaskDates = std::map<std::wstring, std::pair<DATE, DATE>>;

// Types the digits into a period box, as the user would: the box shows them through its mask.
void TypePeriod(CalendarPage& page, int id, const std::wstring& digits)
{
    page.SendCommand(id, EN_SETFOCUS);
    page.ItemAs<maskededit::CmEdit>(id)->SetText(digits);
}

} // namespace

class CalendarEditsTest : public ParametersTest {
protected:
    void SetUp() override
    {
        ParametersTest::SetUp();
        ASSERT_TRUE(xml.Registered());
    }

    // A copy of the sample project, opened in place of the open document,
    // whose calendars may have been edited.
    void OpenSample(const std::filesystem::path& copy)
    {
        std::filesystem::copy_file(std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3", copy,
                                   std::filesystem::copy_options::overwrite_existing);
        OpenQuietly(copy);
    }

    // Opens the file; a word said on opening it is a failure.
    void OpenQuietly(const std::filesystem::path& file)
    {
        dialogs.messages.clear();
        ASSERT_EQ(Central().OpenFile(file.wstring()), S_OK);
        QApplication::processEvents();
        for (const std::wstring& message : dialogs.messages)
            ADD_FAILURE() << "the opened plan says: " << QString::fromStdWString(message).toStdString();
    }

    // Saves the document, opens its file again and finds every task where the saved plan had it, without a word.
    void ExpectReopenedUnmoved(const std::filesystem::path& file)
    {
        const TaskDates saved = Dates();
        ASSERT_EQ(Central().Save(), S_OK);
        OpenQuietly(file);
        ExpectDates(saved);
    }

    void ExpectDates(const TaskDates& expected)
    {
        const TaskDates found = Dates();
        EXPECT_EQ(found.size(), expected.size());
        for (const auto& [name, dates] : expected) {
            ASSERT_EQ(found.count(name), 1u) << QString::fromStdWString(name).toStdString();
            EXPECT_EQ(found.at(name), dates) << QString::fromStdWString(name).toStdString();
        }
    }

    // The calendars of the open document that hold a day of their own on that date.
    std::vector<std::wstring> CalendarsWithExceptionOn(DATE day)
    {
        std::vector<std::wstring> names;
        CComPtr<ICalendars> calendars;
        LONG count = 0;
        if (FAILED(Chart()->get_Calendars(&calendars)) || FAILED(calendars->get_Count(&count)))
            return {L"(no calendars)"};
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ICalendar> calendar;
            RuxWorkingDay kind = wdDefault;
            CComBSTR name;
            if (FAILED(calendars->Item(index, &calendar)) || !calendar)
                continue;
            calendar->get_Name(&name);
            if (FAILED(calendar->SelectDate(day)) || FAILED(calendar->get_WorkingDay(&kind)) || kind != wdDefault)
                names.push_back(name.m_str ? std::wstring(name.m_str) : std::wstring());
        }
        return names;
    }

    // The working hours of that day in the default calendar, the one new tasks are planned on.
    double DefaultCalendarHours(DATE day)
    {
        CComPtr<ICalendar> calendar;
        double time = -1;
        if (SUCCEEDED(Chart()->get_DefaultCalendar(&calendar)) && calendar)
            calendar->GetWorkTimePerDay(day, &time);
        return std::round(time * 24);
    }

    TaskDates Dates()
    {
        TaskDates dates;
        CComPtr<ITaskTree> tree;
        CComPtr<IEnumTasks> tasks;
        LONG count = 0;
        if (FAILED(Central().get_TaskTree(&tree)) || FAILED(tree->EnumTasks(&tasks)) ||
            FAILED(tasks->get_Count(&count)))
            return dates;
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ITask> task;
            CComBSTR name;
            DATE start = 0, end = 0;
            if (FAILED(tasks->Item(index, &task)) || !task || FAILED(task->get_Name(&name)))
                continue;
            task->get_StartDate(&start);
            task->get_EndDate(&end);
            dates[name.m_str ? std::wstring(name.m_str) : std::wstring()] = {start, end};
        }
        return dates;
    }

    // Opens the parameters sheet on its calendar page; the user acts on the page, then closes the sheet.
    void EditCalendar(const std::function<void(CalendarPage&)>& act, const std::function<void(ParametersSheet&)>& close)
    {
        ASSERT_TRUE(RunCommand(kViewCalendarProperties, [&](ParametersSheet& sheet) {
            auto* page = dynamic_cast<CalendarPage*>(sheet.Page(ParametersSheet::kCalendarTab));
            ASSERT_NE(page, nullptr);
            act(*page);
            close(sheet);
        }));
    }

    bool IsModified()
    {
        VARIANT_BOOL modified = VARIANT_FALSE;
        Central().get_IsModified(&modified);
        return modified == VARIANT_TRUE;
    }

    shell::testing::XmlAdapterRegistration xml;
};

TEST_F(CalendarEditsTest, TheCalendarAsLeftHoldsForThePlanHoweverTheSheetCloses)
{
    const DATE thursday = CalendarDay(2026, 3, 5);
    struct Edit {
        const char* name;
        std::function<void(CalendarPage&)> act;
        bool changes; // the edit changes the calendar
    };
    const Edit edits[] = {
        {"5 March not worked",
         [&](CalendarPage& page) {
             page.ClickDay(thursday);
             page.ClickItem(CalendarPage::kNonworkingId);
         },
         true},
        {"5 March worked from 8 to 9 only",
         [&](CalendarPage& page) {
             page.ClickDay(thursday);
             TypePeriod(page, CalendarPage::kFromIds[0], L"0800");
             TypePeriod(page, CalendarPage::kToIds[0], L"0900");
         },
         true},
        {"5 March only looked at", [&](CalendarPage& page) { page.ClickDay(thursday); }, false},
    };
    struct Close {
        const char* name;
        std::function<void(ParametersSheet&)> press;
        bool applies; // the apply step runs, which reschedules every task whatever changed
    };
    const Close closes[] = {{"Cancel", [](ParametersSheet& sheet) { sheet.PressCancel(); }, false},
                            {"OK", [](ParametersSheet& sheet) { sheet.PressOK(); }, true},
                            {"Apply, then Cancel",
                             [](ParametersSheet& sheet) {
                                 sheet.PressApply();
                                 sheet.PressCancel();
                             },
                             true}};

    // A task hidden by the filter is saved with its dates as well, and the next opening computes them again.
    const std::wstring filters[] = {L"", L"Order furniture"};

    int run = 0;
    for (const std::wstring& filtered : filters) {
        for (const Edit& edit : edits) {
            for (const Close& close : closes) {
                SCOPED_TRACE(std::string(edit.name) + ", " + close.name +
                             ", filtered: " + QString::fromStdWString(filtered).toStdString());
                const std::filesystem::path copy = TempFile("move" + std::to_string(++run) + ".rux3");
                OpenSample(copy);
                const TaskDates opened = Dates();
                ASSERT_EQ(opened.count(L"Order furniture"), 1u);
                // Four days from Tuesday 3 March: Friday 6 March while the 5th is worked in full.
                EXPECT_EQ(std::floor(opened.at(L"Order furniture").second), CalendarDay(2026, 3, 6));
                if (!filtered.empty()) {
                    ASSERT_EQ(TaskNamed(filtered)->put_Filtered(VARIANT_TRUE), S_OK);
                    ASSERT_EQ(Central().Save(), S_OK);
                }

                EditCalendar(edit.act, close.press);
                // A Cancel that changed nothing leaves the document as it was.
                if (edit.changes || !close.applies) {
                    EXPECT_EQ(IsModified(), edit.changes);
                }
                EXPECT_EQ(std::floor(Dates().at(L"Order furniture").second),
                          CalendarDay(2026, 3, edit.changes ? 9 : 6));
                ExpectReopenedUnmoved(copy);
            }
        }
    }
}

// The next document, made or opened after a calendar edit, is planned on
// calendars of its own: the standard calendar for a new one and for an opened
// one that stores none, as the sample does; none holds the day edited before.
TEST_F(CalendarEditsTest, ACalendarEditStaysWithItsDocument)
{
    const DATE thursday = CalendarDay(2026, 3, 5);
    struct Next {
        const char* name;
        std::function<void()> make; // what comes after the edited document before another is opened
        bool standard;              // the document it leaves has the standard calendar alone
    };
    const Next nexts[] = {
        {"File > New", [&] { Frame().Window().ExecuteCommand(kFileNew); }, true},
        {"File > Close", [&] { Frame().Window().ExecuteCommand(kFileClose); }, true},
        {"nothing", [] {}, false},
    };
    const std::filesystem::path untouched = TempFile("untouched.rux3");
    OpenSample(untouched);
    const TaskDates asSaved = Dates();
    ASSERT_TRUE(CalendarsWithExceptionOn(thursday).empty());

    int run = 0;
    for (const Next& next : nexts) {
        SCOPED_TRACE(next.name);
        const std::filesystem::path edited = TempFile("edited" + std::to_string(++run) + ".rux3");
        OpenSample(edited);
        EditCalendar(
            [&](CalendarPage& page) {
                page.ClickDay(thursday);
                page.ClickItem(CalendarPage::kNonworkingId);
            },
            [](ParametersSheet& sheet) { sheet.PressOK(); });
        ASSERT_EQ(CalendarsWithExceptionOn(thursday).size(), 1u);
        ASSERT_EQ(Central().Save(), S_OK);

        next.make();
        if (next.standard) {
            CComPtr<ICalendars> calendars;
            LONG count = 0;
            ASSERT_EQ(Chart()->get_Calendars(&calendars), S_OK);
            calendars->get_Count(&count);
            EXPECT_EQ(count, 1);
            EXPECT_TRUE(CalendarsWithExceptionOn(thursday).empty());
            EXPECT_EQ(DefaultCalendarHours(thursday), 8);
        }
        OpenQuietly(untouched);
        ExpectDates(asSaved);
        EXPECT_EQ(CalendarsWithExceptionOn(thursday), std::vector<std::wstring>());
    }
}

} // namespace rux::options::testing
