// The week template dialog on a real calendar: painting with the mouse on the
// grid's window, OK writing the week back, the refusals that keep the dialog
// open, and Cancel.

#include "app/taskui/weektemplate/WeekTemplateDialog.h"
#include "app/taskui/weektemplate/tests/TestChart.h"

#include "platform/dialogs/DialogEnvironment.h"

#include <functional>

namespace rux::weektemplate {
namespace {

using rux::testing::ScopedLocale;
using rux::testing::ScriptedUser;

// The midpoint lies well inside the cell, so the layout maps it back to the same hour and row. The
// row is the one shown, not the weekday.
POINT CellCentre(const GridLayout& layout, int hour, int row)
{
    const RECT cell = layout.CellRect(hour, row);
    return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

// Used for the legend samples, whose right and bottom edges do not count as part of them.
POINT Centre(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Drags over cells of the grid's window and clicks a sample, as the mouse would.
void Paint(WeekTemplateGrid& grid, POINT from, POINT to, bool working)
{
    // SendMessageW returns only after the window has handled the message, so each step sees the
    // state left by the one before.
    const HWND window = grid.Window();
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(from.x, from.y));
    // The far corner of the selection comes from this move; the model's ButtonUp takes no point.
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MakePointLParam(to.x, to.y));
    // Ends the drag but keeps the selection, which the sample click below needs.
    SendMessageW(window, WM_LBUTTONUP, 0, MakePointLParam(to.x, to.y));
    const POINT sample = Centre(working ? grid.Layout().workingSample : grid.Layout().notWorkingSample);
    // The press writes the selected hours and the release clears the selection, so several Paint
    // calls in a row do not affect each other's cells.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(sample.x, sample.y));
    SendMessageW(window, WM_LBUTTONUP, 0, MakePointLParam(sample.x, sample.y));
}

// Each test gets a fresh chart and works on its default calendar, with message boxes answered by
// the scripted user. Hours are read back from the calendar itself, not from the grid, to tell what
// was really written.
class WeekTemplateDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(chart.control);
        calendar = rux::testing::DefaultCalendarNamed(chart.control, L"Standard");
        ASSERT_TRUE(calendar);
    }

    // Runs the dialog on the calendar; the user acts from inside the modal loop.
    int Run(const std::function<void(WeekTemplateDialog&)>& user)
    {
        // The dialog is declared before the runner because the callback refers to it, and the
        // runner has to be in place before DoModal starts. The parameter user hides the fixture's
        // member of the same name here.
        WeekTemplateDialog dialog;
        dialog.calendar = calendar;
        dialogs::ScopedModalRunner runner([&](QWidget&) { user(dialog); });
        return dialog.DoModal();
    }

    bool Hour(int weekday, int hour)
    {
        // The result of the call is not checked; starting from VARIANT_FALSE, an hour that is not
        // filled in reads as not working.
        VARIANT_BOOL working = VARIANT_FALSE;
        calendar->GetHourInTemplateWeek(weekday, hour, &working);
        return working == VARIANT_TRUE;
    }

    // Clears the whole template through the grid.
    static void ClearAll(WeekTemplateDialog& dialog)
    {
        // Dragging from the first to the last cell covers all seven rows, so the whole week is
        // cleared whichever weekday is on top.
        WeekTemplateGrid& grid = dialog.Grid();
        Paint(grid, CellCentre(grid.Layout(), 0, 0), CellCentre(grid.Layout(), 23, 6), false);
    }

    // The order of these members matters: the provider is built from user, and the calendar is
    // released before the chart lets go of its control and window.
    ScriptedUser user;
    win::ScopedDialogProvider provider{user};
    rux::testing::TestChart chart;
    CComPtr<ICalendar> calendar;
};

TEST_F(WeekTemplateDialogTest, TheGridShowsTheCalendarsWeekAndOkWritesThePaintedWeekBack)
{
    // Set before Run constructs the dialog, because the grid takes its first weekday from the
    // locale.
    ScopedLocale sundayFirst(6);
    std::vector<bool> mondayBefore;
    for (int hour = 0; hour < 24; ++hour)
        mondayBefore.push_back(Hour(0, hour));
    // Makes sure the calendar starts with some Monday work, so that the comparison with the grid
    // below is not merely between empty days.
    ASSERT_TRUE(mondayBefore[9]);
    std::vector<int> shownMonday;
    const int result = Run([&](WeekTemplateDialog& dialog) {
        // Read before ClearAll wipes the grid.
        for (int hour = 0; hour < 24; ++hour)
            shownMonday.push_back(dialog.Grid().GetHour(0, hour));
        ClearAll(dialog);
        WeekTemplateGrid& grid = dialog.Grid();
        // The top row is Sunday: paint 22:00-24:00 there and 00:00-02:00 on Monday below it.
        Paint(grid, CellCentre(grid.Layout(), 22, 0), CellCentre(grid.Layout(), 23, 0), true);
        // Row 1 shows weekday (1 + 6) % 7 = 0, Monday. The drag includes both end cells, so hours
        // 0 and 1 are set.
        Paint(grid, CellCentre(grid.Layout(), 0, 1), CellCentre(grid.Layout(), 1, 1), true);
        dialog.ClickItem(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(user.messages.empty());
    // Stops here if the callback did not fill the list, before the loop indexes it.
    ASSERT_EQ(shownMonday.size(), 24u);
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_EQ(shownMonday[size_t(hour)] != 0, mondayBefore[size_t(hour)]) << "Monday " << hour << ":00 as shown";
    for (int weekday = 0; weekday < 7; ++weekday)
        for (int hour = 0; hour < 24; ++hour) {
            // Four hours in all: Sunday 22 and 23, Monday 0 and 1. Every other hour has to be
            // cleared, including the calendar's former working time.
            const bool expected = (weekday == 6 && hour >= 22) || (weekday == 0 && hour < 2);
            EXPECT_EQ(Hour(weekday, hour), expected) << weekday << " " << hour;
        }
}

TEST_F(WeekTemplateDialogTest, AWeekThatCannotBeWorkedIsRefusedAndTheDialogStaysOpen)
{
    ScopedLocale mondayFirst(0);
    struct Row {
        const char* what;
        std::function<void(WeekTemplateGrid&)> paint;
        const wchar_t* message;
    };
    const Row rows[] = {
        {"no working hour", [](WeekTemplateGrid&) {}, L"sHaventWorkingHour"},
        {"four periods on Tuesday",
         [](WeekTemplateGrid& grid) {
             // Each drag covers two hours, giving 2-4, 6-8, 10-12 and 14-16 with gaps between
             // them: four periods, one above the limit. Row 1 is Tuesday because Monday is on top.
             for (int hour : {2, 6, 10, 14})
                 Paint(grid, CellCentre(grid.Layout(), hour, 1), CellCentre(grid.Layout(), hour + 1, 1), true);
         },
         L"sMust3Periods"},
    };
    for (const Row& row : rows) {
        // One scripted user serves both rows, so the messages of the previous row have to go
        // first.
        user.messages.clear();
        user.messageTypes.clear();
        bool stayedOpen = false;
        const int result = Run([&](WeekTemplateDialog& dialog) {
            ClearAll(dialog);
            row.paint(dialog.Grid());
            dialog.ClickItem(IDOK);
            // Taken between OK and Cancel, as Cancel ends the dialog.
            stayedOpen = dialog.Window()->isVisible() || dialog.Result() != IDOK;
            dialog.ClickItem(IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL) << row.what;
        EXPECT_TRUE(stayedOpen) << row.what;
        // An assertion rather than an expectation, because the next line indexes messageTypes,
        // which grows together with messages.
        ASSERT_EQ(user.messages, std::vector<std::wstring>{row.message}) << row.what;
        EXPECT_EQ(user.messageTypes[0] & MB_ICONMASK, MB_ICONERROR) << row.what;
        // Monday 09:00 was cleared in the grid in both rows, so finding it still working shows
        // that the refused week was not written.
        EXPECT_TRUE(Hour(0, 9)) << row.what << ": the calendar was changed";
    }
}

TEST_F(WeekTemplateDialogTest, CancelLeavesTheCalendarAsItWas)
{
    const int result = Run([&](WeekTemplateDialog& dialog) {
        ClearAll(dialog);
        WeekTemplateGrid& grid = dialog.Grid();
        Paint(grid, CellCentre(grid.Layout(), 0, 6), CellCentre(grid.Layout(), 3, 6), true);
        dialog.ClickItem(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    // ClearAll had emptied this hour in the grid; it survives only if Cancel writes nothing back.
    EXPECT_TRUE(Hour(0, 9));
    EXPECT_FALSE(Hour(6, 1));
}

} // namespace
} // namespace rux::weektemplate
