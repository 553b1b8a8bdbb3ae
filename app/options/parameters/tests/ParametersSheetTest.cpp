// The parameters sheet as the program opens it: the page it opens on, every
// page made when it shows, the apply step in full (formats, working hours,
// fonts, parameters file, rescheduling, undo history, the add-ins' event)
// and the add-ins' pages after the built-in ones.

#include "app/options/parameters/tests/ParametersFixture.h"

#include "app/shell/commands/ShellCommandIds.h"

#include "common/text/NewBstr.h"
#include "platform/controls/CommonControls.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/ListControls.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>

using rux::common::NewBstr;
using rux::shell::kProjectGridParameters;
using rux::shell::kTaskNew;
using rux::shell::kViewCalendarProperties;

namespace rux::options::testing {

namespace {

using Main = RuxParametersMainSheet;

// The environment must define XDG_DATA_HOME: getenv returns null without it, and a path cannot be
// built from null.
std::filesystem::path ParamsFile()
{
    return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Kestrelway" / "RuxGanttPro2" / "Params.xml";
}

// A top-level window with no parent that starts hidden, since WS_VISIBLE is not given. A parent
// found later therefore comes from the page that took the window in.
HWND MakeWindow(const wchar_t* text)
{
    return CreateWindowExW(0, WC_STATICW, text, WS_POPUP, 0, 0, 120, 80, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

TEST_F(ParametersTest, TheTypedWorkingTimeReachesTheMapAsHoursPerUnit)
{
    struct Case {
        const wchar_t* hours;
        const wchar_t* week;
        const wchar_t* month;
        double daily, weekly, monthly, yearly;
    };
    // Weekly and monthly are the typed days times the hours of a day, and yearly is twelve months:
    // 8 * 5 = 40, 8 * 22 = 176, 176 * 12 = 2112. The second row takes the largest numbers the
    // boxes accept.
    const Case cases[] = {
        {L"8", L"5", L"22", 8, 40, 176, 2112},
        {L"24", L"7", L"31", 24, 168, 744, 8928},
        {L"6", L"5", L"20", 6, 30, 120, 1440},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(RunCommand(kProjectGridParameters, [&](ParametersSheet& sheet) {
            sheet.MainPage().SetItemText(Main::kHoursInDayId, c.hours);
            sheet.MainPage().SetItemText(Main::kDaysInWeekId, c.week);
            sheet.MainPage().SetItemText(Main::kDaysInMonthId, c.month);
            sheet.PressOK();
        }));
        EXPECT_EQ(Parameter(L"daily"), c.daily) << c.hours;
        EXPECT_EQ(Parameter(L"weekly"), c.weekly) << c.hours;
        EXPECT_EQ(Parameter(L"monthly"), c.monthly) << c.hours;
        EXPECT_EQ(Parameter(L"yearly"), c.yearly) << c.hours;
    }
}

TEST_F(ParametersTest, AnUntouchedOkRunsTheWholeApplyStepAndCancelNone)
{
    // The history is emptied and one command run, so exactly one undo step exists. That it
    // survives Cancel and is gone after OK then tells the two apart.
    Chart()->ClearUndoRedo();
    ASSERT_TRUE(Frame().Window().ExecuteCommand(kTaskNew));
    ASSERT_EQ(UndoSteps(), 1);
    LONG format = 2;
    // The format, the currency and the current list are set to known values first. The apply step
    // must leave them as they are when nobody edits the pages.
    Chart()->put_DefaultDateFormat(format);
    Chart()->put_DefaultCostUnit(NewBstr(L"EUR"));
    Chart()->put_CurrentList(1);
    // With the file gone, finding it later proves that OK wrote it.
    std::filesystem::remove(ParamsFile());
    DocumentEventCounter events(static_cast<IApplication*>(&Central()));

    // Cancel writes nothing and tells nobody.
    ASSERT_TRUE(RunCommand(kProjectGridParameters, [](ParametersSheet& sheet) { sheet.PressCancel(); }));
    EXPECT_FALSE(std::filesystem::exists(ParamsFile()));
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(events.ParametersChanged(), 0);

    ASSERT_TRUE(RunCommand(kProjectGridParameters, [](ParametersSheet& sheet) {
        // Every page was made when the sheet showed, on whichever tab it opened.
        for (int page = 0; page < sheet.PageCount(); ++page)
            EXPECT_TRUE(sheet.Page(page)->HasWindow()) << page;
        // Apply is enabled although nothing was edited, and an OK without edits still runs the
        // whole apply step.
        EXPECT_TRUE(sheet.IsApplyEnabled());
        sheet.PressOK();
    }));
    EXPECT_TRUE(std::filesystem::exists(ParamsFile()));
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(events.ParametersChanged(), 1);
    LONG list = -1;
    Chart()->get_CurrentList(&list);
    EXPECT_EQ(list, 1);
    // What the page read comes back unchanged.
    Chart()->get_DefaultDateFormat(&format);
    EXPECT_EQ(format, 2);
    CComBSTR currency;
    Chart()->get_DefaultCostUnit(&currency);
    EXPECT_EQ(std::wstring(currency.m_str), L"EUR");

    // Apply and then OK apply twice.
    ASSERT_TRUE(RunCommand(kProjectGridParameters, [](ParametersSheet& sheet) {
        sheet.PressApply();
        sheet.PressOK();
    }));
    // One event from the first OK, one from Apply and one from the second OK make three. Apply
    // does not spare the OK that follows it.
    EXPECT_EQ(events.ParametersChanged(), 3);
}

TEST_F(ParametersTest, AStoredDateFormatTheListDoesNotOfferIsKeptByOk)
{
    // A code from a newer parameters file: the list selects nothing, and OK must not store "nothing".
    Chart()->put_DefaultDateFormat(7);
    ASSERT_TRUE(RunCommand(kProjectGridParameters, [](ParametersSheet& sheet) {
        EXPECT_EQ(dialogs::CurrentIndex(sheet.MainPage().Item(Main::kDateFormatId)), -1);
        sheet.PressOK();
    }));
    // Starts at a value other than 7, so a read that fails cannot pass for the kept format.
    LONG format = 0;
    Chart()->get_DefaultDateFormat(&format);
    EXPECT_EQ(format, 7);
}

TEST_F(ParametersTest, TheCalendarCommandOpensOnTheCalendarTabWithTranslatedTabs)
{
    struct Case {
        UINT command;
        int firstTab;
    };
    // The captions' keys in tab order. They are translated before the comparison, so the test does
    // not depend on the language in use. No add-in pane is registered here, which leaves the four
    // built-in pages.
    const wchar_t* const keys[] = {L"diMain", L"diFonts", L"diCalendar", L"diResourcePool"};
    for (const Case c : {Case{kViewCalendarProperties, ParametersSheet::kCalendarTab},
                         Case{kProjectGridParameters, ParametersSheet::kMainTab}}) {
        ASSERT_TRUE(RunCommand(c.command, [&](ParametersSheet& sheet) {
            EXPECT_EQ(sheet.ActiveIndex(), c.firstTab) << c.command;
            ASSERT_EQ(sheet.PageCount(), 4);
            for (int tab = 0; tab < 4; ++tab)
                EXPECT_EQ(sheet.TabText(tab), dialogs::TranslateText(keys[tab])) << c.command;
            sheet.PressCancel();
        }));
    }
}

TEST_F(ParametersTest, AFontWithoutANameIsLeftAsTheChartControlHasIt)
{
    // Font 2 has no name; font 0 has one.
    Chart()->SetSettingsFont(0, NewBstr(L"Serif"), 11, 0xFFFFFF, 0, VARIANT_FALSE, VARIANT_FALSE);
    Chart()->SetSettingsFont(2, NewBstr(L""), 12, 0xFFFFFF, 0, VARIANT_FALSE, VARIANT_FALSE);
    // The fonts page has read its values by the time this function runs, so changes made here show
    // which fonts OK writes. Font 0 returns to Serif 11 from the page's record. Font 2 had an
    // empty name there, is skipped, and keeps Mono 20.
    ASSERT_TRUE(RunCommand(kProjectGridParameters, [&](ParametersSheet& sheet) {
        // Both change behind the open sheet; only the named one is written back.
        Chart()->SetSettingsFont(0, NewBstr(L"Mono"), 20, 0xFFFFFF, 0, VARIANT_TRUE, VARIANT_FALSE);
        Chart()->SetSettingsFont(2, NewBstr(L"Mono"), 20, 0xFFFFFF, 0, VARIANT_TRUE, VARIANT_FALSE);
        sheet.PressOK();
    }));
    struct Case {
        LONG index;
        const wchar_t* name;
        LONG size;
    };
    for (const Case c : {Case{0, L"Serif", 11}, Case{2, L"Mono", 20}}) {
        CComBSTR name;
        LONG size = 0, background = 0, color = 0;
        VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE;
        ASSERT_EQ(Chart()->GetSettingsFont(c.index, &name, &size, &background, &color, &bold, &italic), S_OK);
        EXPECT_EQ(std::wstring(name.m_str), c.name) << c.index;
        EXPECT_EQ(size, c.size) << c.index;
    }
}

TEST_F(ParametersTest, AChangedCalendarReschedulesEveryTaskOnApply)
{
    CComPtr<ITaskTree> tree;
    ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
    CComPtr<ITask> task;
    ASSERT_EQ(tree->AddTask(0, -1, NewBstr(L"Mondays"), &task), S_OK);
    const DATE monday = 45292; // 1 January 2024, from the start of its working time
    task->put_StartDate(monday);
    // Reading the end date now gives the reference for both rounds below, while Mondays are still
    // worked.
    task->put_Duration(1);
    DATE before = 0;
    task->get_EndDate(&before);
    // Mondays stop being worked, behind the tasks' back.
    CComPtr<ICalendar> calendar;
    ASSERT_EQ(Chart()->get_DefaultCalendar(&calendar), S_OK);
    // Clears the 24 hours of day 0 in the template week. This alone does not move the task, as the
    // round with changed false confirms.
    for (LONG hour = 0; hour < 24; ++hour)
        calendar->SetHourInTemplateWeek(0, hour, VARIANT_FALSE);

    // The unchanged round has to come first: once a round has rescheduled the task, its end no
    // longer equals the date noted before.
    for (const bool changed : {false, true}) {
        ASSERT_TRUE(RunOwnSheet([&](ParametersSheet& sheet) {
                        sheet.Context().calendarChanged = changed;
                        sheet.PressOK();
                    }) == IDOK);
        DATE after = 0;
        task->get_EndDate(&after);
        // Dates count in days, so 0.5 is twelve hours. With no working time left on Monday, the
        // end must move by more than that.
        if (changed)
            EXPECT_GT(after, before + 0.5);
        else
            EXPECT_EQ(after, before);
    }
    // Both rounds end with OK, and both notify the host, whether or not the calendar changed.
    EXPECT_EQ(host.parametersChanged, 2);
}

TEST_F(ParametersTest, AddinPagesFollowTheBuiltInOnesAndWindowlessPanesGetNone)
{
    CComPtr<IParameterPanes> list;
    ASSERT_EQ(Central().get_ParameterPanes(&list), S_OK);
    const HWND first = MakeWindow(L"first");
    CComPtr<IParameterPane> one, windowless, two;
    ASSERT_EQ(list->Add(HandleToLong(first), CComBSTR(L"First"), &one), S_OK);
    ASSERT_EQ(list->Add(0, CComBSTR(L"No window"), &windowless), S_OK);
    ASSERT_EQ(list->Add(HandleToLong(MakeWindow(L"second")), CComBSTR(L"Second"), &two), S_OK);

    // The second opening shows that closing the sheet gives the add-in's window back in a state
    // that lets a new page take it in.
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_TRUE(RunCommand(kProjectGridParameters, [&](ParametersSheet& sheet) {
            // Four built-in pages and two panes with windows. The pane added with handle 0 leaves
            // no gap, so Second follows First directly at index 5.
            ASSERT_EQ(sheet.PageCount(), 6);
            EXPECT_EQ(sheet.TabText(4), L"First");
            EXPECT_EQ(sheet.TabText(5), L"Second");
            // The add-in's window lives in its page and follows the page's size.
            ASSERT_TRUE(sheet.SetActivePage(4));
            EXPECT_NE(GetParent(first), nullptr) << opening;
            // The page passes its size on to the add-in's window as Qt delivers the resize events,
            // so the sheet is shown and the events are processed before the two sizes are
            // compared.
            sheet.Window()->show();
            sheet.Window()->resize(sheet.Window()->width() + 80, sheet.Window()->height() + 40);
            QApplication::processEvents();
            RECT shown{};
            GetClientRect(first, &shown);
            EXPECT_EQ(shown.right, sheet.Page(4)->Window()->width()) << opening;
            EXPECT_EQ(shown.bottom, sheet.Page(4)->Window()->height()) << opening;
            sheet.PressOK();
        }));
        // After OK the window must still exist, without a parent and hidden, because the add-in
        // owns it and the next opening uses the same handle.
        EXPECT_EQ(GetParent(first), nullptr) << opening;
        EXPECT_FALSE(IsWindowVisible(first)) << opening;
    }
}

} // namespace rux::options::testing
