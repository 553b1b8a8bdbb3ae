// A calendar edited on the parameters sheet, however the sheet closes: the
// plan is computed on the calendars as they now stand, the document asks to be
// saved, and the saved plan opens again without a task moving.

#include "app/options/calendarpage/RuxParametersCalendarPage.h"
#include "app/options/parameters/tests/ParametersFixture.h"
#include "app/shell/commands/ShellCommandIds.h"

#include "controls/maskededit/CmEdit.h"
#include "platform/oleaut/text/tests/CalendarDay.h"

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

using rux::calendarpage::RuxParametersCalendarPage;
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

    // A copy of the sample project, opened in a program started afresh: the
    // calendars of a document opened before would stay with the next.
    void OpenSample(const std::filesystem::path& copy)
    {
        Central().put_IsModified(VARIANT_FALSE);
        application->OnAppExit();
        application->ExitInstance();
        application = std::make_unique<shell::GanttApplication>();
        ASSERT_TRUE(Start());
        std::filesystem::copy_file(std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3", copy,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(Central().OpenFile(copy.wstring()), S_OK);
        QApplication::processEvents();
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

    int run = 0;
    for (const Edit& edit : edits) {
        for (const Close& close : closes) {
            SCOPED_TRACE(std::string(edit.name) + ", " + close.name);
            const std::filesystem::path copy = TempFile("move" + std::to_string(++run) + ".rux3");
            OpenSample(copy);
            const TaskDates opened = Dates();
            ASSERT_EQ(opened.count(L"Order furniture"), 1u);
            // Four days from Tuesday 3 March: Friday 6 March while the 5th is worked in full.
            EXPECT_EQ(std::floor(opened.at(L"Order furniture").second), CalendarDay(2026, 3, 6));

            ASSERT_TRUE(RunCommand(kViewCalendarProperties, [&](ParametersSheet& sheet) {
                auto* page = dynamic_cast<CalendarPage*>(sheet.Page(ParametersSheet::kCalendarTab));
                ASSERT_NE(page, nullptr);
                edit.act(*page);
                close.press(sheet);
            }));
            // A Cancel that changed nothing leaves the document as it was.
            if (edit.changes || !close.applies) {
                EXPECT_EQ(IsModified(), edit.changes);
            }
            const TaskDates computed = Dates();
            EXPECT_EQ(std::floor(computed.at(L"Order furniture").second), CalendarDay(2026, 3, edit.changes ? 9 : 6));

            ASSERT_EQ(Central().Save(), S_OK);
            dialogs.messages.clear();
            ASSERT_EQ(Central().OpenFile(copy.wstring()), S_OK);
            QApplication::processEvents();
            for (const std::wstring& message : dialogs.messages)
                ADD_FAILURE() << "the reopened plan says: " << QString::fromStdWString(message).toStdString();
            const TaskDates reopened = Dates();
            EXPECT_EQ(reopened.size(), computed.size());
            for (const auto& [name, dates] : computed) {
                ASSERT_EQ(reopened.count(name), 1u) << QString::fromStdWString(name).toStdString();
                EXPECT_EQ(reopened.at(name), dates) << QString::fromStdWString(name).toStdString();
            }
        }
    }
}

} // namespace rux::options::testing
