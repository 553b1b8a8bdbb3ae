#pragma once
// The calendar page in a bare property sheet over a chart control with the
// calendars "Standard" (the default) and "Night", on a Monday-first locale and
// a fixed today. Message boxes and file dialogs are answered by script; each
// modal dialog the page opens runs the next step of `nested`.

#include "app/options/calendarpage/RuxParametersCalendarPage.h"
#include "app/taskui/weektemplate/tests/TestChart.h"

#include "controls/monthcalendar/MonthCalendarModel.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/PropertySheet.h"

#include <deque>
#include <filesystem>
#include <functional>

namespace rux::calendarpage::testing {

inline DATE Day(int year, int month, int day)
{
    return monthcalendar::DateOf(year, month, day).value;
}

// Monday 14 December 2026.
inline const DATE kToday = Day(2026, 12, 14);

class CalendarPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testChart.control);
        chart = testChart.control;
        standard = rux::testing::DefaultCalendarNamed(chart, L"Standard");
        night = rux::testing::AddCalendar(chart, L"Night");
        ASSERT_EQ(chart->put_DefaultCalendar(standard), S_OK);
        folder = std::filesystem::temp_directory_path() /
                 ("rux-calendarpage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        standard.Release();
        night.Release();
        chart.Release();
        context.chart.Release();
    }

    // Shows the page in a sheet, lets the user act on it, then cancels the sheet.
    void Run(const std::function<void(RuxParametersCalendarPage&)>& act)
    {
        context.chart = chart;
        RuxParametersCalendarPage page(context, [] { return kToday; });
        dialogs::PropertySheet sheet(L"diParameters");
        sheet.AddPage(page);
        bool inSheet = false;
        dialogs::ScopedModalRunner runner([&](QWidget& window) {
            if (!inSheet) {
                inSheet = true;
                act(page);
                sheet.PressCancel();
                return;
            }
            dialogs::Dialog* dialog = dialogs::DialogOf(&window);
            ASSERT_TRUE(dialog);
            if (nested.empty()) {
                ADD_FAILURE() << "an unexpected dialog";
                dialog->PressEscape();
                return;
            }
            const auto step = nested.front();
            nested.pop_front();
            step(*dialog);
        });
        sheet.DoModal();
    }

    std::wstring DefaultName()
    {
        CComPtr<ICalendar> calendar;
        chart->get_DefaultCalendar(&calendar);
        return rux::testing::NameOf(calendar);
    }

    RuxWorkingDay Kind(ICalendar* calendar, DATE day)
    {
        calendar->SelectDate(day);
        RuxWorkingDay kind = wdDefault;
        calendar->get_WorkingDay(&kind);
        return kind;
    }

    rux::testing::ScopedLocale locale{0};
    rux::testing::ScriptedUser user;
    win::ScopedDialogProvider provider{user};
    rux::testing::TestChart testChart;
    CComPtr<IGanttChartControl> chart;
    CComPtr<ICalendar> standard;
    CComPtr<ICalendar> night;
    std::deque<std::function<void(dialogs::Dialog&)>> nested;
    std::filesystem::path folder;
    options::ParametersSheetContext context;
};

} // namespace rux::calendarpage::testing
