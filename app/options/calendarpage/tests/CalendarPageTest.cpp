// The calendar page on real calendars: what it shows when it opens, days set
// off or given periods of their own, typed periods, the list's default
// calendar, removal, and import and export through calendar files.

#include "app/options/calendarpage/CalendarDayText.h"
#include "app/options/calendarpage/tests/CalendarPageFixture.h"
#include "app/taskui/weektemplate/WeekTemplateDialog.h"

#include "platform/controls/CommonControls.h"
#include "platform/dialogs/DialogStyles.h"

#include "platform/win/windows/PaintApi.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <fstream>

namespace rux::calendarpage::testing {
namespace {

using Page = RuxParametersCalendarPage;

// Reads the names from the list box and not from the chart, so the tests see what the user sees.
std::vector<std::wstring> ListNames(Page& page)
{
    std::vector<std::wstring> names;
    auto* list = page.ItemAs<QComboBox>(Page::kCalendarListId);
    for (int index = 0; index < list->count(); ++index)
        names.push_back(list->itemText(index).toStdWString());
    return names;
}

// The texts come as start and end of period 0, then of period 1, then of period 2, the order in
// which kTemplateDay is written.
std::vector<std::wstring> PeriodTexts(Page& page)
{
    std::vector<std::wstring> texts;
    for (int period = 0; period < 3; ++period) {
        texts.push_back(page.ItemText(Page::kFromIds[size_t(period)]));
        texts.push_back(page.ItemText(Page::kToIds[size_t(period)]));
    }
    return texts;
}

// Types the digits into a period box, as the user would: the box shows them through its mask.
void Type(Page& page, int id, const std::wstring& digits)
{
    // Setting the text does not enter the box, so a template day is not turned into a day of its
    // own on the way. Tests that need that step send EN_SETFOCUS or move the real focus.
    page.ItemAs<maskededit::CmEdit>(id)->SetText(digits);
}

// The calendar answers for its selected date, so the day is selected first and stays selected
// afterwards. The start value -1 lies outside the range 0 to 1, so a failed read cannot pass for a
// time.
double From(ICalendar* calendar, DATE day, int period)
{
    calendar->SelectDate(day);
    double time = -1;
    calendar->get_TimeFrom(period, &time);
    return time;
}

// Leaves the day selected as From does; a later put_WorkingDay without a SelectDate of its own
// acts on that day.
double To(ICalendar* calendar, DATE day, int period)
{
    calendar->SelectDate(day);
    double time = -1;
    calendar->get_TimeTo(period, &time);
    return time;
}

// A working day of the template week has two periods, 8 to 12 and 14 to 18. The unused third one
// shows 00:00 in both boxes.
const std::vector<std::wstring> kTemplateDay{L"08:00", L"12:00", L"14:00", L"18:00", L"00:00", L"00:00"};
const std::vector<std::wstring> kEmptyDay(6, L"00:00");

TEST_F(CalendarPageTest, OpeningShowsTheDefaultCalendarAndTodayAndSetsCalendarChanged)
{
    // Run cancels the sheet once this function returns, so the checks after it see what is left
    // after Cancel. An ASSERT that fails in here leaves only this function, and the sheet is still
    // cancelled.
    Run([&](Page& page) {
        EXPECT_EQ(ListNames(page), (std::vector<std::wstring>{L"Standard", L"Night"}));
        EXPECT_EQ(page.ItemAs<QComboBox>(Page::kCalendarListId)->currentIndex(), 0);
        EXPECT_TRUE(page.Item(Page::kRemoveId)->isEnabled());
        ASSERT_TRUE(page.SelectedDay());
        EXPECT_EQ(*page.SelectedDay(), kToday);
        EXPECT_EQ(page.IsButtonChecked(Page::kUseDefaultId), 1);
        EXPECT_EQ(PeriodTexts(page), kTemplateDay);
    });
    EXPECT_TRUE(context.calendarChanged) << "the page's own filling of the period boxes counts as a change";
    EXPECT_EQ(Kind(standard, kToday), wdDefault) << "opening changed no day";
}

TEST_F(CalendarPageTest, AClickOnADayOfTheMonthCalendarShowsThatDay)
{
    const DATE friday = Day(2026, 12, 18);
    // The kind is written to the selected date, so SelectDate has to come first. Both happen
    // before the page opens, so the page has to read the day from the calendar.
    ASSERT_EQ(standard->SelectDate(friday), S_OK);
    ASSERT_EQ(standard->put_WorkingDay(wdNotWorking), S_OK);
    Run([&](Page& page) {
        const HWND month = page.MonthCalendar()->Window();
        // UpdateWindow paints at once without waiting for the message loop, so the month has been
        // drawn before the rectangle of a day is asked for.
        InvalidateRect(month, nullptr, FALSE);
        UpdateWindow(month);
        const RECT day = page.MonthCalendar()->DayRect(friday);
        // An empty rectangle would leave no point inside the day to click.
        ASSERT_LT(day.left, day.right);
        const LPARAM point = MakePointLParam((day.left + day.right) / 2, (day.top + day.bottom) / 2);
        // Other tests pick a day through ClickDay. This one sends the mouse messages themselves,
        // so it also covers the way from the month calendar's own handling of a click to the page.
        SendMessageW(month, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(month, WM_LBUTTONUP, 0, point);
        ASSERT_TRUE(page.SelectedDay());
        EXPECT_EQ(*page.SelectedDay(), friday);
        EXPECT_EQ(page.IsButtonChecked(Page::kNonworkingId), 1) << "the page shows the clicked day";
    });
}

TEST_F(CalendarPageTest, TheDayKindRadiosChangeTheDayAndItsMark)
{
    const DATE tuesday = Day(2026, 12, 15);
    const DATE wednesday = Day(2026, 12, 16);
    const DATE thursday = Day(2026, 12, 17);
    const DATE saturday = Day(2026, 12, 19);
    Run([&](Page& page) {
        page.ClickDay(tuesday);
        page.ClickItem(Page::kNonworkingId);
        page.ClickDay(wednesday);
        page.ClickItem(Page::kNondefaultId);
        EXPECT_EQ(page.IsButtonChecked(Page::kNondefaultId), 1);
        EXPECT_EQ(PeriodTexts(page), kTemplateDay) << "a day of its own starts from its template week's hours";
        page.ClickDay(thursday);
        page.ClickItem(Page::kNonworkingId);
        // Thursday is set off and then back to the template, so it has to end with the same mark
        // as a working day nobody touched.
        page.ClickItem(Page::kUseDefaultId);
        // Returning to Tuesday makes the page show that day again, so the radio must follow the
        // kind stored in the calendar and not the last click.
        page.ClickDay(tuesday);
        EXPECT_EQ(page.IsButtonChecked(Page::kNonworkingId), 1);
    });
    struct Row {
        const char* what;
        DATE day;
        int mark;
    };
    // The marks are read after the sheet was cancelled, so they also show that the changes to the
    // days are kept.
    const Row rows[] = {
        {"a holiday", tuesday, 2},
        {"a day of its own", wednesday, 3},
        {"a day set back to the template", thursday, 0},
        {"a weekend of the template", saturday, 1},
        {"a working day of the template", kToday, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DayMark(*standard, row.day), row.mark) << row.what;
    EXPECT_EQ(Kind(night, tuesday), wdDefault) << "only the current calendar changed";
}

TEST_F(CalendarPageTest, TypedPeriodsAreStoredOnlyForADayOfItsOwn)
{
    const DATE wednesday = Day(2026, 12, 16);
    const DATE thursday = Day(2026, 12, 17);
    // The page is gone when Run returns, so what it shows is kept in variables outside.
    QColor badColour;
    std::vector<std::wstring> shown;
    Run([&](Page& page) {
        page.ClickDay(wednesday);
        page.ClickItem(Page::kNondefaultId);
        // The day starts with its template hours, and each step leaves a period whose end is after
        // its start. The second period goes from 14:00-18:00 to 13:00-18:00 and then to
        // 13:00-24:00.
        Type(page, Page::kFromIds[0], L"0800");
        Type(page, Page::kToIds[0], L"1200");
        Type(page, Page::kFromIds[1], L"1300");
        Type(page, Page::kToIds[1], L"2400");
        // One digit leaves the mask half filled, which is no time. The calendar keeps 0 for this
        // start, and the text takes the colour for bad texts.
        Type(page, Page::kFromIds[2], L"2");
        // Has the colours worked out again, so that the palette read next belongs to the text just
        // typed.
        page.RefreshColors();
        badColour = page.Item(Page::kFromIds[2])->palette().color(QPalette::Text);
        // Showing another day and coming back refills the boxes from the calendar, so the half
        // typed text gives way to 00:00.
        page.ClickDay(thursday);
        page.ClickDay(wednesday);
        shown = PeriodTexts(page);
        page.ClickDay(thursday);
        // Thursday still follows the template and its box was not entered, so the typed 06:00 must
        // not reach the calendar, where the start stays 08:00.
        Type(page, Page::kFromIds[0], L"0600");
    });
    EXPECT_NEAR(From(standard, wednesday, 0), 1.0 / 3, 1e-9) << "08:00 is a third of the day";
    EXPECT_EQ(To(standard, wednesday, 1), 1.0) << "24:00 is the end of the day";
    EXPECT_EQ(From(standard, wednesday, 2), 0.0) << "an unreadable text changes nothing";
    EXPECT_EQ(badColour, QColor(150, 0, 0));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"08:00", L"12:00", L"13:00", L"24:00", L"00:00", L"00:00"}));
    EXPECT_EQ(Kind(standard, thursday), wdDefault);
    EXPECT_NEAR(From(standard, thursday, 0), 8.0 / 24, 1e-9) << "typing does not change a template day";
}

TEST_F(CalendarPageTest, EnteringAPeriodBoxMakesTheDayADayOfItsOwn)
{
    const DATE thursday = Day(2026, 12, 17);
    Run([&](Page& page) {
        page.ClickDay(thursday);
        // The box entered belongs to the unused third period, yet the day receives the whole set
        // of template hours and not just a third period.
        page.SendCommand(Page::kToIds[2], EN_SETFOCUS);
        EXPECT_EQ(page.IsButtonChecked(Page::kNondefaultId), 1);
        EXPECT_EQ(PeriodTexts(page), kTemplateDay);
        Type(page, Page::kFromIds[0], L"0900");
        Type(page, Page::kToIds[0], L"1100");
    });
    EXPECT_EQ(Kind(standard, thursday), wdNotDefault);
    EXPECT_NEAR(To(standard, thursday, 0), 11.0 / 24, 1e-9);
}

TEST_F(CalendarPageTest, TheWorkingWeekEditorChangesTheCurrentCalendarOnlyAfterOk)
{
    const DATE sunday = Day(2026, 12, 20);
    // Makes one step for the nested dialog. The flag is copied into the step, which runs only
    // later, when the page opens the editor.
    const auto workSundayMorning = [](bool ok) {
        return [ok](dialogs::Dialog& dialog) {
            // The cast to a reference throws if the page opened some other dialog, so the step
            // cannot act on the wrong one.
            auto& editor = dynamic_cast<weektemplate::WeekTemplateDialog&>(dialog);
            // Day 6 is Sunday, counted from Monday as 0.
            editor.Grid().SetHours(6, 8, 12, 1);
            dialog.ClickItem(ok ? IDOK : IDCANCEL);
        };
    };
    // Each dialog the page opens takes the next step, so the first run of the loop cancels the
    // editor and the second closes it with OK.
    nested = {workSundayMorning(false), workSundayMorning(true)};
    std::vector<int> sundayMarks;
    Run([&](Page& page) {
        page.ItemAs<QComboBox>(Page::kCalendarListId)->setCurrentIndex(1);
        // The index was set from code, so the notification that a user's choice would send is sent
        // by hand. The page acts on it and makes Night the current calendar.
        page.SendCommand(Page::kCalendarListId, CBN_SELCHANGE);
        for (int run = 0; run < 2; ++run) {
            page.ClickItem(Page::kWeekTemplateId);
            // The click returns only after the editor has closed, so the mark already shows the
            // outcome of this run.
            sundayMarks.push_back(DayMark(*night, sunday));
        }
    });
    EXPECT_EQ(sundayMarks, (std::vector<int>{1, 0})) << "Cancel keeps the weekend; OK makes Sunday a working day";
    EXPECT_EQ(DayMark(*standard, sunday), 1) << "only the current calendar changed";
}

TEST_F(CalendarPageTest, TheCalendarChosenInTheListBecomesTheDefaultAtOnce)
{
    Run([&](Page& page) {
        // Opening the page has raised the flag already, so it is cleared to show that the choice
        // in the list raises it too.
        context.calendarChanged = false;
        page.ItemAs<QComboBox>(Page::kCalendarListId)->setCurrentIndex(1);
        page.SendCommand(Page::kCalendarListId, CBN_SELCHANGE);
        // Compares interface pointers, so the page must hold this very calendar and not just one
        // of the same name.
        EXPECT_EQ(page.CurrentCalendar(), night.p);
        EXPECT_EQ(DefaultName(), L"Night");
        EXPECT_TRUE(context.calendarChanged);
    });
    EXPECT_EQ(DefaultName(), L"Night") << "Cancel of the sheet keeps it";
}

TEST_F(CalendarPageTest, RemovalAsksFirstAndMakesTheFirstCalendarTheDefault)
{
    // The answers are used in order: the first question gets No and the second Yes.
    user.answers = {IDNO, IDYES};
    Run([&](Page& page) {
        page.ItemAs<QComboBox>(Page::kCalendarListId)->setCurrentIndex(1);
        page.SendCommand(Page::kCalendarListId, CBN_SELCHANGE);
        page.ClickItem(Page::kRemoveId);
        EXPECT_EQ(ListNames(page).size(), 2u) << "No keeps the calendar";
        page.ClickItem(Page::kRemoveId);
        EXPECT_EQ(ListNames(page), std::vector<std::wstring>{L"Standard"});
        EXPECT_EQ(page.ItemAs<QComboBox>(Page::kCalendarListId)->currentIndex(), 0);
        EXPECT_FALSE(page.Item(Page::kRemoveId)->isEnabled());
        // Sends the command although the button is disabled. With one calendar left the page must
        // not even ask, so the list of messages below stays at two.
        page.SendCommand(Page::kRemoveId, BN_CLICKED);
    });
    EXPECT_EQ(rux::testing::CalendarNames(chart), std::vector<std::wstring>{L"Standard"});
    EXPECT_EQ(DefaultName(), L"Standard");
    // An ASSERT, because the next check reads the first message type and needs it to exist.
    ASSERT_EQ(user.messages, (std::vector<std::wstring>{L"sDeleteCalendar", L"sDeleteCalendar"}))
        << "the last calendar is not offered for removal";
    // With the second button as the default, pressing Enter answers No and keeps the calendar.
    EXPECT_EQ(user.messageTypes[0], UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
}

TEST_F(CalendarPageTest, ImportAsksANameUntilItIsFreeAndTheImportedCalendarBecomesTheDefault)
{
    const std::wstring exported = (folder / "night.xml").wstring();
    // The same path answers two file dialogs, first the one that saves the export and then the one
    // that opens the import.
    user.files = {exported, exported};
    std::vector<std::wstring> proposed;
    // Makes a step that notes the proposed name before typing over it, so that the proposals can
    // be compared afterwards.
    const auto name = [&](const wchar_t* typed) {
        return [&proposed, typed](dialogs::Dialog& dialog) {
            proposed.push_back(dialog.ItemText(1015));
            dialog.SetItemText(1015, typed);
            dialog.ClickItem(IDOK);
        };
    };
    // "Standard" is taken, so the page reports it and asks again. The second step gives a free
    // name and ends the asking.
    nested = {name(L"Standard"), name(L"Night shift")};
    Run([&](Page& page) {
        page.ItemAs<QComboBox>(Page::kCalendarListId)->setCurrentIndex(1);
        page.SendCommand(Page::kCalendarListId, CBN_SELCHANGE);
        // Night was chosen in the list just before, so it is the calendar written to the file.
        page.ClickItem(Page::kExportId);
        ASSERT_TRUE(std::filesystem::exists(exported));
        page.ClickItem(Page::kImportId);
        EXPECT_EQ(ListNames(page), (std::vector<std::wstring>{L"Standard", L"Night", L"Night shift"}));
        // The imported calendar is added at the end of the list and is selected at once.
        EXPECT_EQ(page.ItemAs<QComboBox>(Page::kCalendarListId)->currentIndex(), 2);
    });
    // The second proposal is built on the name just refused, not on the first proposal.
    EXPECT_EQ(proposed, (std::vector<std::wstring>{L"sCopyOf Night", L"sCopyOf Standard"}));
    EXPECT_EQ(user.messages, std::vector<std::wstring>{L"sCalendarAlreadyExist"});
    EXPECT_EQ(DefaultName(), L"Night shift");
    ASSERT_EQ(user.fileRequests.size(), 2u);
    EXPECT_TRUE(user.fileRequests[0].save);
    EXPECT_FALSE(user.fileRequests[1].save);
}

TEST_F(CalendarPageTest, AnUnreadableCalendarFileIsReportedAndNothingIsImported)
{
    const std::filesystem::path broken = folder / "broken.xml";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the page opens the file.
    std::ofstream(broken) << "<not a calendar";
    user.files = {broken.wstring()};
    // The page asks for a name even for this file, so a step must be ready; without one the
    // fixture reports an unexpected dialog.
    nested = {[](dialogs::Dialog& dialog) { dialog.ClickItem(IDCANCEL); }};
    Run([&](Page& page) { page.ClickItem(Page::kImportId); });
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_FALSE(user.messages[0].empty()) << "the data model's reason is shown";
    EXPECT_EQ(rux::testing::CalendarNames(chart), (std::vector<std::wstring>{L"Standard", L"Night"}));
    EXPECT_TRUE(nested.empty()) << "the name was still asked for";
}

TEST_F(CalendarPageTest, ANewCalendarJoinsTheListAndTheSelectionStays)
{
    nested = {[](dialogs::Dialog& dialog) {
        dialog.SetItemText(1015, L"Night shift");
        dialog.ClickItem(IDOK);
    }};
    Run([&](Page& page) {
        page.ItemAs<QComboBox>(Page::kCalendarListId)->setCurrentIndex(1);
        page.SendCommand(Page::kCalendarListId, CBN_SELCHANGE);
        page.ClickItem(Page::kAddNewId);
        EXPECT_EQ(ListNames(page), (std::vector<std::wstring>{L"Standard", L"Night", L"Night shift"}));
        // A new calendar only joins the list and Night stays selected, whereas an imported
        // calendar becomes the selected one and the default.
        EXPECT_EQ(page.ItemAs<QComboBox>(Page::kCalendarListId)->currentIndex(), 1);
        EXPECT_EQ(page.CurrentCalendar(), night.p);
    });
}

// The page fills its boxes and raises calendarChanged whenever it shows a day;
// only what really changes the calendars marks the document changed.
TEST_F(CalendarPageTest, OnlyARealChangeMarksTheDocumentChanged)
{
    const DATE wednesday = Day(2026, 12, 16);
    const auto chooseCalendar = [](int index) {
        return [index](Page& page) {
            page.ItemAs<QComboBox>(Page::kCalendarListId)->setCurrentIndex(index);
            page.SendCommand(Page::kCalendarListId, CBN_SELCHANGE);
        };
    };
    const auto answer = [](int button) {
        return [button](dialogs::Dialog& dialog) {
            dialog.SetItemText(1015, L"Night shift");
            dialog.ClickItem(button);
        };
    };
    // The steps in dialogs serve the modal dialogs a case opens, and answers serve its message
    // boxes. The last member is the value expected in documentChanged.
    struct Case {
        const char* what;
        std::function<void(Page&)> act;
        std::deque<std::function<void(dialogs::Dialog&)>> dialogs;
        std::deque<int> answers;
        bool changed;
    };
    // The removal has to stay last. It takes away the current calendar, Standard, which the setup
    // of each case selects as the default and writes to.
    const Case cases[] = {
        {"opened only", [](Page&) {}, {}, {}, false},
        {"a day looked at", [&](Page& page) { page.ClickDay(wednesday); }, {}, {}, false},
        {"a day given the kind it has", [](Page& page) { page.ClickItem(Page::kUseDefaultId); }, {}, {}, false},
        {"a day set off", [](Page& page) { page.ClickItem(Page::kNonworkingId); }, {}, {}, true},
        {"a day made a day of its own by entering a box",
         [](Page& page) { page.SendCommand(Page::kFromIds[0], EN_SETFOCUS); },
         {},
         {},
         true},
        {"a day of its own, its box entered and its start typed again",
         [&](Page& page) {
             page.ClickDay(wednesday);
             page.SendCommand(Page::kFromIds[0], EN_SETFOCUS);
             // Wednesday already starts at 08:00, so the same time typed again is no change.
             // Entering the box changes nothing either, as the day has hours of its own.
             Type(page, Page::kFromIds[0], L"0800");
         },
         {},
         {},
         false},
        {"a day of its own given a new start",
         [&](Page& page) {
             page.ClickDay(wednesday);
             // The box was not entered, but Wednesday is a day of its own already, so 09:00 is
             // stored and counts as a change.
             Type(page, Page::kFromIds[0], L"0900");
         },
         {},
         {},
         true},
        {"the default calendar chosen again", chooseCalendar(0), {}, {}, false},
        {"another default calendar", chooseCalendar(1), {}, {}, true},
        {"the week template editor cancelled",
         [](Page& page) { page.ClickItem(Page::kWeekTemplateId); },
         {[](dialogs::Dialog& dialog) { dialog.ClickItem(IDCANCEL); }},
         {},
         false},
        {"the week template editor closed with OK",
         [](Page& page) { page.ClickItem(Page::kWeekTemplateId); },
         {[](dialogs::Dialog& dialog) { dialog.ClickItem(IDOK); }},
         {},
         true},
        {"a new calendar cancelled",
         [](Page& page) { page.ClickItem(Page::kAddNewId); },
         {answer(IDCANCEL)},
         {},
         false},
        {"a new calendar", [](Page& page) { page.ClickItem(Page::kAddNewId); }, {answer(IDOK)}, {}, true},
        {"a removal refused", [](Page& page) { page.ClickItem(Page::kRemoveId); }, {}, {IDNO}, false},
        {"a calendar removed", [](Page& page) { page.ClickItem(Page::kRemoveId); }, {}, {IDYES}, true},
    };
    for (const Case& c : cases) {
        // Every case starts from Standard as the default, with Wednesday a day of its own from 8 to 12.
        ASSERT_EQ(chart->put_DefaultCalendar(standard), S_OK);
        ASSERT_EQ(standard->SelectDate(wednesday), S_OK);
        ASSERT_EQ(standard->put_WorkingDay(wdNotDefault), S_OK);
        ASSERT_EQ(standard->put_TimeFrom(0, 8.0 / 24), S_OK);
        ASSERT_EQ(standard->put_TimeTo(0, 12.0 / 24), S_OK);
        // Cases before this one may have set today off or given it hours of its own, so it goes
        // back to the template.
        ASSERT_EQ(standard->SelectDate(kToday), S_OK);
        ASSERT_EQ(standard->put_WorkingDay(wdDefault), S_OK);
        nested = c.dialogs;
        user.answers = c.answers;
        // The context is shared by the cases, and a flag left set by one would hide a missing
        // change in the next.
        context.documentChanged = false;
        Run(c.act);
        EXPECT_EQ(context.documentChanged, c.changed) << c.what;
        // A step left over would mean that the expected dialog did not open, and a case expecting
        // no change would then pass for the wrong reason.
        EXPECT_TRUE(nested.empty()) << c.what;
    }
}

// A day given hours of its own, by its radio or by entering a time box, starts
// from the hours its template week gives it, whatever kind it had.
TEST_F(CalendarPageTest, ADayOfItsOwnStartsFromItsTemplateHours)
{
    const DATE tuesday = Day(2026, 12, 15);
    const DATE saturday = Day(2026, 12, 19);
    struct Case {
        const char* what;
        DATE day;
        RuxWorkingDay kind;
        bool byBox;
        std::vector<std::wstring> shown;
    };
    const Case cases[] = {
        {"a template working day, by the radio", kToday, wdDefault, false, kTemplateDay},
        {"a template working day, by entering a box", kToday, wdDefault, true, kTemplateDay},
        {"a holiday, by the radio", tuesday, wdNotWorking, false, kTemplateDay},
        {"a holiday, by entering a box", tuesday, wdNotWorking, true, kTemplateDay},
        {"a weekend of the template", saturday, wdDefault, false, kEmptyDay},
    };
    for (const Case& c : cases) {
        // The kind is set before the page opens, so the page meets the day as a stored one.
        ASSERT_EQ(standard->SelectDate(c.day), S_OK);
        ASSERT_EQ(standard->put_WorkingDay(c.kind), S_OK);
        std::vector<std::wstring> shown;
        Run([&](Page& page) {
            page.ClickDay(c.day);
            // Both ways must give the same hours. The box way enters the end of the second period,
            // the other clicks the radio.
            if (c.byBox)
                page.SendCommand(Page::kToIds[1], EN_SETFOCUS);
            else
                page.ClickItem(Page::kNondefaultId);
            shown = PeriodTexts(page);
        });
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(Kind(standard, c.day), wdNotDefault) << c.what;
        for (int period = 0; period < 3; ++period) {
            // The stored times are turned into texts, so calendar and boxes are held to the same
            // row. For period 1 these are entries 2 and 3, which are 14:00 and 18:00 on a template
            // working day.
            EXPECT_EQ(PeriodStartText(From(standard, c.day, period)), c.shown[size_t(2 * period)]) << c.what;
            EXPECT_EQ(PeriodEndText(To(standard, c.day, period)), c.shown[size_t(2 * period + 1)]) << c.what;
        }
        // Acts on c.day without selecting it, because From and To in the loop above left it
        // selected.
        ASSERT_EQ(standard->put_WorkingDay(wdDefault), S_OK);
    }
}

// The user clicks into a time box, anywhere on it, and types: the typed time replaces the shown one.
TEST_F(CalendarPageTest, AClickIntoATimeBoxAndTypingTakesTheTypedTime)
{
    const DATE thursday = Day(2026, 12, 17);
    // The points lie near the left edge, in the middle and near the right edge. In a box 40 pixels
    // wide they would be at 4, 20 and 38.
    for (const double share : {0.1, 0.5, 0.95}) {
        Run([&](Page& page) {
            page.ClickDay(thursday);
            // Qt gives a widget the keyboard focus only in the active window, so without this the
            // check of hasFocus would fail.
            QApplication::setActiveWindow(page.Window()->window());
            QWidget* box = page.Item(Page::kFromIds[0]);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(int(box->width() * share), box->height() / 2));
            ASSERT_TRUE(box->hasFocus());
            // The four digits must fill the mask from its first place wherever the click landed,
            // so that the box reads 09:00.
            QTest::keyClicks(box, "0900");
            EXPECT_EQ(page.ItemText(Page::kFromIds[0]), L"09:00") << share;
        });
        EXPECT_EQ(Kind(standard, thursday), wdNotDefault) << share;
        EXPECT_NEAR(From(standard, thursday, 0), 9.0 / 24, 1e-9) << "clicked at " << share << " of the box";
        ASSERT_EQ(standard->SelectDate(thursday), S_OK);
        // Back to the template, so that the next click again has to turn the day into one of its
        // own.
        ASSERT_EQ(standard->put_WorkingDay(wdDefault), S_OK);
    }
}

// A time the calendar cannot keep is refused by name when its edit ends (the box is left,
// or the sheet's OK): nothing of it is stored and the box shows the day's time again.
TEST_F(CalendarPageTest, ATimeTheCalendarCannotKeepIsRefusedByNameAndStoresNothing)
{
    const DATE wednesday = Day(2026, 12, 16);
    // The labels come with an ampersand and a colon, so the expected "From" shows that the message
    // names the box without them. Other keys gain places for the box and its text, which makes
    // both visible in the message.
    dialogs::ScopedTranslator translator([](std::wstring_view key) {
        return key == L"dicFrom" ? std::wstring(L"&From:") : key == L"dicTo" ? L"to" : std::wstring(key) + L" %1=%2";
    });
    struct Case {
        const char* what;
        int box;
        const char* typed;
        bool byOk;
        std::wstring message; // empty: taken without a word
        double stored;
    };
    // The texts fail for different reasons: 08:30 is a time but no whole hour, 29:00 and 1_:__ are
    // no times, and 07:00 as an end lies before the start at 08:00. 24:00 is a valid time, but as
    // a start it lies after the end at 12:00.
    const Case cases[] = {
        {"a half hour", Page::kFromIds[0], "0830", false, L"sPeriodNotWholeHour From=08:30", 8.0 / 24},
        {"a half hour left open at OK", Page::kFromIds[0], "0830", true, L"sPeriodNotWholeHour From=08:30", 8.0 / 24},
        {"no time of day", Page::kToIds[0], "2900", false, L"sPeriodNotATime to=29:00", 12.0 / 24},
        {"half typed", Page::kToIds[0], "1", false, L"sPeriodNotATime to=1_:__", 12.0 / 24},
        {"an end before the start", Page::kToIds[0], "0700", false, L"sPeriodRefused to=07:00", 12.0 / 24},
        {"the end of the day as a start", Page::kFromIds[0], "2400", true, L"sPeriodRefused From=24:00", 8.0 / 24},
        {"a whole hour", Page::kToIds[0], "1100", false, L"", 11.0 / 24},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(standard->SelectDate(wednesday), S_OK);
        ASSERT_EQ(standard->put_WorkingDay(wdNotDefault), S_OK);
        ASSERT_EQ(standard->put_TimeFrom(0, 8.0 / 24), S_OK);
        ASSERT_EQ(standard->put_TimeTo(0, 12.0 / 24), S_OK);
        // The scripted user is shared by the cases, so the messages of the one before are dropped.
        user.messages.clear();
        std::wstring shownAfter;
        Run([&](Page& page) {
            page.ClickDay(wednesday);
            QApplication::setActiveWindow(page.Window()->window());
            QWidget* box = page.Item(c.box);
            // Puts the real focus into the box, because the refusal comes when an edit ends and so
            // needs one that has begun.
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(box, c.typed);
            // The edit ends either through the sheet's OK, with the box still open, or by moving
            // the focus away. Focusing the radio does not click it, so the day keeps its own
            // hours.
            if (c.byOk)
                page.Sheet()->PressOK();
            else
                page.Item(Page::kUseDefaultId)->setFocus(Qt::TabFocusReason);
            // Read before Run cancels the sheet, while the box still exists.
            shownAfter = page.ItemText(c.box);
        });
        // The cases use only the two boxes of period 0, so a box that is not its start is its end.
        const bool from = c.box == Page::kFromIds[0];
        EXPECT_NEAR(from ? From(standard, wednesday, 0) : To(standard, wednesday, 0), c.stored, 1e-9) << c.what;
        EXPECT_EQ(user.messages, c.message.empty() ? std::vector<std::wstring>{} : std::vector{c.message}) << c.what;
        // The box must agree with the calendar whether the text was taken or not: a refused end
        // shows 12:00 again, and the accepted one shows 11:00.
        EXPECT_EQ(shownAfter, from ? PeriodStartText(c.stored) : PeriodEndText(c.stored)) << c.what;
    }
}

} // namespace
} // namespace rux::calendarpage::testing
