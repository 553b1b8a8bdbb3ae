// The new-calendar dialog's refusals, its copy and its empty calendar, and the
// import name dialog's refusal of an empty name.

#include "app/options/calendarpage/RuxAddCalendarDialog.h"
#include "app/options/calendarpage/RuxImportCalendarParametrs.h"
#include "app/options/calendarpage/tests/CalendarPageFixture.h"

#include <QComboBox>

namespace rux::calendarpage::testing {
namespace {

using NameDialogsTest = CalendarPageTest;

// The result starts as VARIANT_FALSE, so a call that fails and leaves it alone reads as an hour
// off.
bool Hour(ICalendar* calendar, int weekday, int hour)
{
    VARIANT_BOOL working = VARIANT_FALSE;
    calendar->GetHourInTemplateWeek(weekday, hour, &working);
    return working == VARIANT_TRUE;
}

// Positions count from 0. With Standard at 0 and Night at 1, the first calendar made in a test is
// found at 2 and the next at 3.
CComPtr<ICalendar> CalendarAt(IGanttChartControl* chart, LONG index)
{
    CComPtr<ICalendars> calendars;
    chart->get_Calendars(&calendars);
    CComPtr<ICalendar> calendar;
    calendars->Item(index, &calendar);
    return calendar;
}

TEST_F(NameDialogsTest, ANewCalendarNeedsANameNoOtherCalendarHas)
{
    // This hour tells a copy of Night from a calendar with the default week, which does not work
    // then.
    night->SetHourInTemplateWeek(6, 22, VARIANT_TRUE);
    std::wstring proposed;
    bool stayedOpen = true;
    {
        RuxAddCalendarDialog dialog(chart);
        // DoModal returns only when the dialog ends, so the steps must be handed to the runner
        // before it is called.
        dialogs::ScopedModalRunner runner([&](QWidget&) {
            proposed = dialog.ItemText(RuxAddCalendarDialog::kNameId);
            for (const wchar_t* refused : {L"", L"Night"}) {
                dialog.SetItemText(RuxAddCalendarDialog::kNameId, refused);
                dialog.ClickItem(IDOK);
                // The dialog ends with 0 once it has made the calendar, so a result other than 0
                // after OK shows that the name was refused and the dialog is still open.
                stayedOpen = stayedOpen && dialog.Result() != 0;
            }
            // Entry 1 is Night, so the copy must carry the hour set above. The proposed name was
            // read earlier, while Standard was still the chosen source.
            dialog.ItemAs<QComboBox>(RuxAddCalendarDialog::kCalendarListId)->setCurrentIndex(1);
            dialog.SetItemText(RuxAddCalendarDialog::kNameId, L"night");
            dialog.ClickItem(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), 0);
    }
    EXPECT_EQ(proposed, L"sCopyOf Standard");
    EXPECT_TRUE(stayedOpen);
    // One message for each refused name; the third OK, with "night", adds none.
    EXPECT_EQ(user.messages, (std::vector<std::wstring>{L"sNoCalendarName", L"sCalendarExists"}));
    EXPECT_EQ(rux::testing::CalendarNames(chart), (std::vector<std::wstring>{L"Standard", L"Night", L"night"}))
        << "names compare with their case";
    EXPECT_TRUE(Hour(CalendarAt(chart, 2), 6, 22)) << "a copy of the chosen calendar";

    {
        RuxAddCalendarDialog dialog(chart);
        dialogs::ScopedModalRunner runner([&](QWidget&) {
            dialog.ClickItem(RuxAddCalendarDialog::kCreateNewId);
            dialog.SetItemText(RuxAddCalendarDialog::kNameId, L"Blank");
            dialog.ClickItem(IDOK);
        });
        dialog.DoModal();
    }
    const CComPtr<ICalendar> blank = CalendarAt(chart, 3);
    EXPECT_EQ(rux::testing::NameOf(blank), L"Blank");
    // The hour set in Night is missing here, so nothing was copied from it.
    EXPECT_FALSE(Hour(blank, 6, 22));
    EXPECT_TRUE(Hour(blank, 0, 9)) << "a new calendar has the default week";
}

TEST_F(NameDialogsTest, TheImportNameMayNotBeEmpty)
{
    RuxImportCalendarParametrs dialog;
    // The name goes in as that of the source calendar and comes out as the one typed. The box
    // first proposes "sCopyOf Night", and the member holds "Late" after OK.
    dialog.name = L"Night";
    std::wstring proposed;
    dialogs::ScopedModalRunner runner([&](QWidget&) {
        proposed = dialog.ItemText(RuxImportCalendarParametrs::kNameId);
        dialog.SetItemText(RuxImportCalendarParametrs::kNameId, L"");
        dialog.ClickItem(IDOK);
        dialog.SetItemText(RuxImportCalendarParametrs::kNameId, L"Late");
        dialog.ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(proposed, L"sCopyOf Night");
    EXPECT_EQ(dialog.name, L"Late");
    // Only the empty name is reported; the same dialog then accepts the second OK.
    EXPECT_EQ(user.messages, std::vector<std::wstring>{L"sNoCalendarName"});
}

} // namespace
} // namespace rux::calendarpage::testing
