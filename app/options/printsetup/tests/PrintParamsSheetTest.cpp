// The print parameters sheet over a chart control: the page it opens on, what
// OK writes (and only then), the print scale's limits, the sketch following
// the print page, and the sheet flags.

#include "app/options/printsetup/tests/ChartControlFixture.h"

#include "app/options/printsetup/PrintParameters.h"
#include "app/options/printsetup/RuxPrintParamsSheet.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/ListControls.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/text/tests/LocaleScope.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>
#include <QDialog>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rux::options::testing {

namespace {

using dialogs::ScopedModalRunner;
using P = RuxParametersPrintPage;

// A whole number of days, so the date has no time of day and can be compared exactly with dates
// picked at midnight.
constexpr DATE kMonday = 46024.0; // 2026-01-05

// Each wide character is cut to a char, which holds for the ASCII texts of the cases; the result
// goes into test names.
std::string Narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

// With the key itself in the text, a test sees which message or caption was asked for, whatever
// the real wording: sPrintScaleError1 comes out as "<sPrintScaleError1>".
dialogs::TextTranslator MarkingTranslator()
{
    return [](std::wstring_view key) { return L"<" + std::wstring(key) + L">"; };
}

// Runs the sheet over the chart, doing what the test does inside; the sheet's result.
int RunSheet(IGanttChartControl& chart, int initialPage, const std::function<void(RuxPrintParamsSheet&)>& act,
             HeaderFooterEditor editor = {})
{
    RuxPrintParamsSheet sheet(initialPage);
    sheet.SetChartControl(&chart);
    sheet.SetHeaderFooterEditor(std::move(editor));
    // The runner has to exist before DoModal, as it plays the user while the sheet is modal. The
    // act passed in must end the sheet with OK or Cancel.
    ScopedModalRunner runner([&](QWidget&) { act(sheet); });
    return sheet.DoModal();
}

// Asks the control for its print settings interface. The pointer is null when the control does not
// offer it, which is why tests assert it before a longer use.
CComQIPtr<IChartPrintSettings> PrintSettings(IGanttChartControl& chart)
{
    return CComQIPtr<IChartPrintSettings>(&chart);
}

// Keys marked, and a box's refusal with what it fills in: the box's label, then the text typed.
dialogs::TextTranslator RefusalShowingTranslator()
{
    // Placeholders are added just to keys that end in NotWhole; the other texts stay bare keys.
    // The key sPrintScaleNotWhole, filled for the days box holding 2.5, becomes
    // "<sPrintScaleNotWhole> <sMaxDurationPrintedInDays> 2.5".
    return [](std::wstring_view key) {
        return L"<" + std::wstring(key) + L">" + (key.ends_with(L"NotWhole") ? L" %s %c" : L"");
    };
}

// Types the text into the box key by key, as the user does: the box holds each longer start of it in turn.
void TypeInto(dialogs::Dialog& page, int id, std::wstring_view text)
{
    // "2.5" passes through "2" and "2.", so a page that took over a value at each change would be
    // caught holding 2. An empty text sets nothing and leaves the box as it was.
    for (std::size_t length = 1; length <= text.size(); ++length)
        page.SetItemText(id, std::wstring(text.substr(0, length)));
}

} // namespace

class PrintParamsSheetTest : public ChartControlTest {};

// Runs the sheet once with short captions and once with long ones, and collects the ids of the
// controls whose rectangles meet the sketch's. The list is compared after the sheet has closed, so
// a failure names the controls.
TEST_F(PrintParamsSheetTest, TheSketchStandsBesideThePrintPagesControlsWhateverTheirCaptions)
{
    const dialogs::TextTranslator longer = [](std::wstring_view key) {
        return L"Ausgesprochen lange Beschriftung " + std::wstring(key);
    };
    for (const dialogs::TextTranslator& translator : {MarkingTranslator(), longer}) {
        dialogs::ScopedTranslator scoped(translator);
        std::vector<int> covered;
        RunSheet(*chart, RuxPrintParamsSheet::kPrintPage, [&](RuxPrintParamsSheet& sheet) {
            P& page = sheet.PrintPage();
            RECT sketch{};
            GetWindowRect(page.Sketch().Handle(), &sketch);
            // The right and bottom of a RECT lie just outside it, while a QRect made from two
            // points includes both, hence the - 1. Both rectangles are in screen coordinates, as
            // the control's corner is mapped to global below.
            const QRect drawn(QPoint(sketch.left, sketch.top), QPoint(sketch.right - 1, sketch.bottom - 1));
            for (int id : {P::kZoomListId, P::kEndDateId, P::kLandscapeId, P::kMarginsId}) {
                const QWidget* control = page.Item(id);
                if (QRect(control->mapToGlobal(QPoint(0, 0)), control->size()).intersects(drawn))
                    covered.push_back(id);
            }
            sheet.PressCancel();
        });
        EXPECT_EQ(covered, std::vector<int>()) << "controls under the sketch";
    }
}

// Goes through RunPrintParameters and not RunSheet, because the choice of the opening page is made
// there. The sheet is local to that function, so the runner finds it from its window.
TEST_F(PrintParamsSheetTest, OpensOnThePrintPageFromTheTaskViewAndOnTheGridPageFromASheetWithEveryPageMade)
{
    dialogs::ScopedTranslator translator(MarkingTranslator());
    struct Case {
        RuxGanttChartView view;
        int active;
    };
    // Any view other than gcTasksView opens the grid page; the value 1 stands for those.
    for (const Case& c : {Case{gcTasksView, RuxPrintParamsSheet::kPrintPage},
                          Case{RuxGanttChartView(1), RuxPrintParamsSheet::kGridPrintPage}}) {
        ASSERT_EQ(chart->put_CurrentView(c.view), S_OK);
        int active = -1;
        bool allMade = false;
        std::vector<std::wstring> tabs;
        ScopedModalRunner runner([&](QWidget& window) {
            auto* sheet = dialogs::PropertySheetOf(&window);
            active = sheet->ActiveIndex();
            // Asked before any page is turned to by hand, so the windows can come from
            // OnShowWindow alone.
            allMade = sheet->Page(0)->HasWindow() && sheet->Page(1)->HasWindow() && sheet->Page(2)->HasWindow();
            for (int index = 0; index < 3; ++index)
                tabs.push_back(sheet->TabText(index));
            sheet->PressCancel();
        });
        EXPECT_EQ(RunPrintParameters(*chart, {}), S_OK);
        EXPECT_EQ(active, c.active) << "view " << int(c.view);
        EXPECT_TRUE(allMade);
        EXPECT_EQ(tabs, (std::vector<std::wstring>{L"<diTasksPrint>", L"<diTasksPrintScale>", L"<diGridPrint>"}));
    }
    // SetUp removed the file, so it could be here only if one of the two cancelled runs had saved
    // it.
    EXPECT_FALSE(std::filesystem::exists(ParamsFile())) << "Cancel writes nothing";
}

// Follows one run through all the print page's choices. The sketch's state is noted after each
// step, and the chart's print settings are read after OK.
TEST_F(PrintParamsSheetTest, OkWritesThePrintPageThroughThePrintSettingsAndTheSketchFollowsTheChoices)
{
    auto print = PrintSettings(*chart);
    ASSERT_TRUE(print);
    std::vector<std::pair<std::wstring, std::wstring>> edited;
    // Stands in for the header and footer dialog: it records the texts it is handed, then replaces
    // both and accepts. The first proves what the page passes in, the second what it takes back.
    const auto editor = [&](std::wstring& header, std::wstring& footer) {
        edited.emplace_back(header, footer);
        header = L"Office move";
        footer = L"Page /p";
        return true;
    };
    std::vector<std::string> sketches;
    const auto note = [&](const RuxPrintPreviewControl& sketch) {
        sketches.push_back(std::to_string(sketch.PagesAcross()) + "x" + std::to_string(sketch.PagesDown()) +
                           (sketch.IsLandscape() ? " landscape" : " portrait") +
                           (sketch.ShowsMargins() ? " margins" : ""));
    };
    // The footer and the counts 4 by 2 are stored before the sheet opens, so that they can turn up
    // in the editor and in the sketch.
    print->put_FooterText(CComBSTR(L"/p///pc"));
    print->put_FitPagesAcross(4);
    print->put_FitPagesDown(2);
    const int result = RunSheet(
        *chart, RuxPrintParamsSheet::kPrintPage,
        [&](RuxPrintParamsSheet& sheet) {
            P& page = sheet.PrintPage();
            note(page.Sketch());
            // The index is set before the notification is sent, so that the page finds the new
            // choice when it hears of the change.
            dialogs::SetCurrentIndex(page.Item(P::kZoomListId), 2);
            page.SendCommand(P::kZoomListId, CBN_SELCHANGE);
            note(page.Sketch()); // 300%: three by three
            page.ClickItem(P::kFitId);
            note(page.Sketch()); // the stored counts
            // The counts are typed after the fit choice is made, because the zoom choice greys the
            // boxes out.
            page.SetItemText(P::kSheetsAcrossId, L"2");
            page.SetItemText(P::kSheetsDownId, L"1");
            page.ClickItem(P::kLandscapeId);
            page.ClickItem(P::kMarginsId);
            page.ClickItem(P::kHeaderOnEveryPageId);
            note(page.Sketch());
            page.ClickItem(P::kHeaderSetupId);
            sheet.PressOK();
        },
        editor);
    EXPECT_EQ(result, IDOK);
    // One entry for each call of note: the opening state, zoom index 2, the stored 4 by 2, and at
    // last 2 by 1 after the clicks on landscape and margins.
    EXPECT_EQ(sketches,
              (std::vector<std::string>{"1x1 portrait", "3x3 portrait", "4x2 portrait", "2x1 landscape margins"}));
    EXPECT_EQ(edited, (std::vector<std::pair<std::wstring, std::wstring>>{{L"", L"/p///pc"}}));
    // Each start value differs from the one expected below, so a getter that left its variable
    // alone would fail the test.
    SHORT zoom = 0, across = 0, down = 0, landscape = 0;
    VARIANT_BOOL scaleMode = 1, frame = 0, everyPage = 0;
    CComBSTR header, footer;
    // The zoom is kept under PagesAcross, where 300% is 3. It is written although the sheet was
    // closed with the fit choice on, which shows as a false ScaleMode.
    print->get_PagesAcross(&zoom);
    print->get_FitPagesAcross(&across);
    print->get_FitPagesDown(&down);
    print->get_ReservedFlag(&landscape);
    print->get_ScaleMode(&scaleMode);
    print->get_PrintFrame(&frame);
    print->get_TimelineOnEveryPage(&everyPage);
    print->get_HeaderText(&header);
    print->get_FooterText(&footer);
    EXPECT_EQ(zoom, 3);
    EXPECT_EQ(across, 2);
    EXPECT_EQ(down, 1);
    EXPECT_EQ(landscape, VARIANT_TRUE) << "the orientation chart printing reads";
    EXPECT_EQ(scaleMode, VARIANT_FALSE);
    EXPECT_EQ(frame, VARIANT_TRUE);
    EXPECT_EQ(everyPage, VARIANT_TRUE);
    EXPECT_STREQ(header.m_str, L"Office move");
    EXPECT_STREQ(footer.m_str, L"Page /p");
    EXPECT_TRUE(std::filesystem::exists(ParamsFile())) << "OK saves the parameters";
}

// Tells a stored range from a reported one by adding a task later: a stored range would stay,
// while the tasks' own span grows.
TEST_F(PrintParamsSheetTest, TheRangeIsStoredOnlyWhenItDiffersFromWhatTheChartReports)
{
    AddTask(L"Pack", kMonday, 3);
    AddTask(L"Move", kMonday + 7, 2);
    DATE start = 0, end = 0;
    ASSERT_EQ(chart->get_ProjectStartEndDate(&start, &end), S_OK);
    // Untouched: the tasks' span is not stored, so a later task still widens it.
    EXPECT_EQ(RunSheet(*chart, 0, [](RuxPrintParamsSheet& sheet) { sheet.PressOK(); }), IDOK);
    // This task starts 30 days after the first and so ends well after the second one, which starts
    // on day 7 and lasts 2.
    AddTask(L"Unpack", kMonday + 30, 2);
    DATE laterStart = 0, laterEnd = 0;
    chart->get_ProjectStartEndDate(&laterStart, &laterEnd);
    EXPECT_GT(laterEnd, end) << "an untouched range stays unstored";

    struct Case {
        const char* name;
        DATE start, end;
        bool stored;
    };
    // The order matters: the first case leaves days 1 to 20 stored, and the second must find that
    // same range afterwards.
    const Case cases[] = {
        {"a range in order is stored", kMonday + 1, kMonday + 20, true},
        {"a start after the end is not", kMonday + 20, kMonday + 1, false},
    };
    for (const Case& c : cases) {
        // Read anew for each case, because the case before may have stored a range.
        DATE before[2] = {};
        chart->get_ProjectStartEndDate(&before[0], &before[1]);
        RunSheet(*chart, 0, [&](RuxPrintParamsSheet& sheet) {
            P& page = sheet.PrintPage();
            auto* startPicker = page.ItemAs<dialogs::DateTimeControl>(P::kStartDateId);
            auto* endPicker = page.ItemAs<dialogs::DateTimeControl>(P::kEndDateId);
            SYSTEMTIME s{}, e{};
            // The pickers take a QDateTime, so the day number goes through SYSTEMTIME to year,
            // month and day, with the time set to midnight.
            VariantTimeToSystemTime(c.start, &s);
            VariantTimeToSystemTime(c.end, &e);
            startPicker->SetValue(QDateTime(QDate(s.wYear, s.wMonth, s.wDay), QTime(0, 0)));
            endPicker->SetValue(QDateTime(QDate(e.wYear, e.wMonth, e.wDay), QTime(0, 0)));
            sheet.PressOK();
        });
        DATE after[2] = {};
        chart->get_ProjectStartEndDate(&after[0], &after[1]);
        if (c.stored) {
            EXPECT_EQ(after[0], c.start) << c.name;
            EXPECT_EQ(after[1], c.end) << c.name;
        } else {
            EXPECT_EQ(after[0], before[0]) << c.name;
            EXPECT_EQ(after[1], before[1]) << c.name;
        }
    }
}

// Checks the comparison of the limits from end to end: an accepted set reaches the pane, and a
// refused one shows one message, turns to the scale page and leaves all as it was.
TEST_F(PrintParamsSheetTest, ThePrintScaleLimitsMustGrowFromDaysToWeeksToMonths)
{
    struct Case {
        const wchar_t *days, *weeks, *months;
        std::wstring message; // empty when accepted
    };
    // The second and third cases use equal neighbours, 10 and 10 and then 60 and 60, so they fix
    // that equal limits are refused and not just falling ones.
    const Case cases[] = {
        {L"10", L"60", L"365", L""},
        {L"10", L"10", L"365", L"<sPrintScaleError1>"},
        {L"10", L"60", L"60", L"<sPrintScaleError2>"},
        {L"", L"60", L"365", L""}, // an empty box counts as 0
    };
    dialogs::ScopedTranslator translator(MarkingTranslator());
    CComPtr<IGanttChartPane> pane;
    ASSERT_EQ(chart->get_GanttChartPane(&pane), S_OK);
    for (const Case& c : cases) {
        // Each case starts from the same pane, since an accepted case writes to it. The values 5,
        // 50 and 500 and the weeks scale differ from what the cases enter, so a write can be seen.
        pane->put_PrintInDaysMaxDuration(5);
        pane->put_PrintInWeeksMaxDuration(50);
        pane->put_PrintInMonthsMaxDuration(500);
        pane->put_PrintScale(psInWeeks);
        PrintSettings(*chart)->put_ReservedFlag(0);
        // Made anew for each case, so the texts belong to this case alone. It is declared before
        // the provider that refers to it and so outlives it.
        RecordedMessages messages;
        win::ScopedDialogProvider provider(messages);
        bool stayedOpen = false;
        int activeAfterRefusal = -1;
        // Opens on the print page, so that ending on the scale page shows that the refusal turned
        // the sheet.
        const int result = RunSheet(*chart, 0, [&](RuxPrintParamsSheet& sheet) {
            RuxParametersTaskPrintScale& scale = sheet.PrintScalePage();
            // The landscape choice is a witness from another page: it must be written when the
            // limits are accepted and held back when they are refused.
            sheet.PrintPage().ClickItem(P::kLandscapeId);
            // The automatic scale comes first because the pane's weeks scale greys the boxes, and
            // a greyed box is not checked.
            scale.ClickItem(RuxParametersTaskPrintScale::kFirstScaleId + int(psAutomatic));
            scale.SetItemText(RuxParametersTaskPrintScale::kDaysId, c.days);
            scale.SetItemText(RuxParametersTaskPrintScale::kWeeksId, c.weeks);
            scale.SetItemText(RuxParametersTaskPrintScale::kMonthsId, c.months);
            sheet.PressOK();
            // A message means that OK was refused and the sheet is still modal, so it has to be
            // cancelled for RunSheet to return.
            stayedOpen = !messages.texts.empty();
            activeAfterRefusal = sheet.ActiveIndex();
            if (stayedOpen)
                sheet.PressCancel();
        });
        LONG days = 0, weeks = 0, months = 0;
        RuxPrintScale scale = psInDays;
        pane->get_PrintInDaysMaxDuration(&days);
        pane->get_PrintInWeeksMaxDuration(&weeks);
        pane->get_PrintInMonthsMaxDuration(&months);
        pane->get_PrintScale(&scale);
        SHORT landscape = 0;
        PrintSettings(*chart)->get_ReservedFlag(&landscape);
        const std::wstring name = std::wstring(c.days) + L"/" + c.weeks + L"/" + c.months;
        if (c.message.empty()) {
            EXPECT_EQ(result, IDOK) << name;
            EXPECT_TRUE(messages.texts.empty()) << name;
            // wcstol gives 0 for an empty text, which is also what an empty box counts as, so the
            // last case needs no expected number of its own.
            EXPECT_EQ(days, std::wcstol(c.days, nullptr, 10)) << name;
            EXPECT_EQ(months, std::wcstol(c.months, nullptr, 10)) << name;
            EXPECT_EQ(scale, psAutomatic) << name;
            EXPECT_EQ(landscape, VARIANT_TRUE) << name << ": the pages after the scale page are written";
        } else {
            EXPECT_EQ(result, IDCANCEL) << name;
            EXPECT_EQ(messages.texts, std::vector<std::wstring>{c.message}) << name;
            EXPECT_EQ(activeAfterRefusal, RuxPrintParamsSheet::kPrintScalePage) << name;
            // All three limits are compared at once, so a write of the good ones among them would
            // show as well.
            EXPECT_EQ(std::vector<LONG>({days, weeks, months}), std::vector<LONG>({5, 50, 500})) << name;
            EXPECT_EQ(scale, psInWeeks) << name;
            EXPECT_EQ(landscape, 0) << name << ": a refusal writes nothing";
        }
    }
}

// A limit is read whole in the user's locale, so a grouped thousand is a thousand; any other text is refused
// with a message naming its box, and the refusal writes nothing.
TEST_F(PrintParamsSheetTest, ThePrintScaleLimitsAreReadWholeOrRefusedNamingTheirBox)
{
    using S = RuxParametersTaskPrintScale;
    // A refused case leaves written empty, as its pane is compared with the starting values
    // instead.
    struct Case {
        bool german;
        const wchar_t *days, *weeks, *months;
        std::wstring message; // empty when accepted
        std::vector<LONG> written;
    };
    // German "1.000" against 60 weeks tells the readings apart: as 1000 it breaks the order and
    // gives sPrintScaleError1, as 1 it would be accepted. In the German case 10, "1.000", "2.000",
    // a reading of 1 and 2 would be refused instead. The -1 gets the message of a text that is no
    // number, because ReadMaximum takes 0 and up.
    const Case cases[] = {
        {true, L"2.5", L"60", L"365", L"<sPrintScaleNotWhole> <sMaxDurationPrintedInDays> 2.5", {}},
        {false, L"2.5", L"60", L"365", L"<sPrintScaleNotWhole> <sMaxDurationPrintedInDays> 2.5", {}},
        {false, L"3x", L"60", L"365", L"<sPrintScaleNotWhole> <sMaxDurationPrintedInDays> 3x", {}},
        {true, L"10", L"6o", L"365", L"<sPrintScaleNotWhole> <sMaxDurationPrintedInWeeks> 6o", {}},
        {false, L"10", L"60", L"1e99", L"<sPrintScaleNotWhole> <sMaxDurationPrintedInMonths> 1e99", {}},
        {false, L"-1", L"60", L"365", L"<sPrintScaleNotWhole> <sMaxDurationPrintedInDays> -1", {}},
        {true, L"1.000", L"60", L"365", L"<sPrintScaleError1>", {}}, // a thousand days, not one
        {false, L"1,000", L"60", L"365", L"<sPrintScaleError1>", {}},
        {true, L"10", L"1.000", L"2.000", L"", {10, 1000, 2000}},
        {false, L" 7 ", L"60", L"1,000", L"", {7, 60, 1000}},
    };
    dialogs::ScopedTranslator translator(RefusalShowingTranslator());
    CComPtr<IGanttChartPane> pane;
    ASSERT_EQ(chart->get_GanttChartPane(&pane), S_OK);
    for (const Case& c : cases) {
        // The locale has to be in force while the sheet runs, since the boxes are read by its
        // separators; it lasts to the end of the case.
        rux::test::LocaleScope locale(c.german ? rux::test::GermanProfile() : EnglishUnitedStatesProfile());
        pane->put_PrintInDaysMaxDuration(5);
        pane->put_PrintInWeeksMaxDuration(50);
        pane->put_PrintInMonthsMaxDuration(500);
        pane->put_PrintScale(psInWeeks);
        RecordedMessages messages;
        win::ScopedDialogProvider provider(messages);
        const int result = RunSheet(*chart, RuxPrintParamsSheet::kPrintScalePage, [&](RuxPrintParamsSheet& sheet) {
            S& scale = sheet.PrintScalePage();
            // Opens the three boxes, which the weeks scale set above has greyed.
            scale.ClickItem(S::kFirstScaleId + int(psAutomatic));
            // The start "2" of "2.5" is a valid limit for a moment. What counts is the text the
            // box holds when OK is pressed.
            TypeInto(scale, S::kDaysId, c.days);
            TypeInto(scale, S::kWeeksId, c.weeks);
            TypeInto(scale, S::kMonthsId, c.months);
            sheet.PressOK();
            // A refused sheet stays open and must be cancelled; an accepted one has already
            // closed.
            if (!messages.texts.empty())
                sheet.PressCancel();
        });
        std::vector<LONG> stored(3);
        RuxPrintScale scale = psInDays;
        pane->get_PrintInDaysMaxDuration(&stored[0]);
        pane->get_PrintInWeeksMaxDuration(&stored[1]);
        pane->get_PrintInMonthsMaxDuration(&stored[2]);
        pane->get_PrintScale(&scale);
        const std::string name =
            (c.german ? "German " : "English ") + Narrow(c.days) + "/" + Narrow(c.weeks) + "/" + Narrow(c.months);
        if (c.message.empty()) {
            EXPECT_EQ(result, IDOK) << name;
            EXPECT_EQ(messages.texts, std::vector<std::wstring>()) << name;
            EXPECT_EQ(stored, c.written) << name;
            EXPECT_EQ(scale, psAutomatic) << name;
        } else {
            EXPECT_EQ(result, IDCANCEL) << name;
            // Comparing the whole list proves that there was exactly one message, so the boxes
            // after the refused one raised none.
            EXPECT_EQ(messages.texts, std::vector<std::wstring>{c.message}) << name;
            EXPECT_EQ(stored, std::vector<LONG>({5, 50, 500})) << name << ": a refusal writes nothing";
            EXPECT_EQ(scale, psInWeeks) << name;
        }
    }
}

// A pages count is read whole in the user's locale as it is typed. A text that holds no whole number, or more
// pages than a count holds, or a count below 0, is refused on OK with a message naming its box: the sheet turns
// to the print page and nothing is written. An empty box or a count of 0 keeps the count as before.
TEST_F(PrintParamsSheetTest, APagesCountIsReadWholeOrRefusedNamingItsBox)
{
    // The written counts of a refused case are not looked at: its branch below expects the
    // starting 4 and 2.
    struct Case {
        bool german;
        const wchar_t *across, *down;
        std::wstring message; // empty when accepted
        SHORT writtenAcross, writtenDown;
    };
    // 40000 is a whole number but more than the 32767 a SHORT can hold, so it is refused like a
    // text. German "1.000" is a thousand pages and fits.
    const Case cases[] = {
        {false, L"2.5", L"1", L"<sPrintPagesNotWhole> <ditpSheetsAcross> 2.5", 0, 0},
        {true, L"2,5", L"1", L"<sPrintPagesNotWhole> <ditpSheetsAcross> 2,5", 0, 0},
        {true, L"3", L"2x", L"<sPrintPagesNotWhole> <ditpSheetDown> 2x", 0, 0},
        {false, L"3", L"40000", L"<sPrintPagesNotWhole> <ditpSheetDown> 40000", 0, 0},
        {false, L"-1", L"3", L"<sPrintPagesNotWhole> <ditpSheetsAcross> -1", 0, 0},
        {true, L"1.000", L"3", L"", 1000, 3},
        {false, L"3", L"0", L"", 3, 2}, // 0 keeps the count the box had
        {false, L"", L"3", L"", 4, 3},  // and so does an empty box
    };
    dialogs::ScopedTranslator translator(RefusalShowingTranslator());
    auto print = PrintSettings(*chart);
    ASSERT_TRUE(print);
    for (const Case& c : cases) {
        rux::test::LocaleScope locale(c.german ? rux::test::GermanProfile() : EnglishUnitedStatesProfile());
        // Set again for each case, because accepted cases change the counts. The two differ, so
        // across and down cannot be mixed up unnoticed.
        print->put_FitPagesAcross(4);
        print->put_FitPagesDown(2);
        RecordedMessages messages;
        win::ScopedDialogProvider provider(messages);
        int activeAfterOk = -1;
        // Opens on the scale page on purpose: ending on the print page then shows that the refusal
        // turned the sheet.
        const int result = RunSheet(*chart, RuxPrintParamsSheet::kPrintScalePage, [&](RuxPrintParamsSheet& sheet) {
            P& page = sheet.PrintPage();
            // The fit choice opens the two boxes; while the zoom is chosen they are greyed and
            // would not be checked.
            page.ClickItem(P::kFitId);
            TypeInto(page, P::kSheetsAcrossId, c.across);
            TypeInto(page, P::kSheetsDownId, c.down);
            sheet.PressOK();
            // Read before the cancel below, while the refused sheet still shows the page it turned
            // to.
            activeAfterOk = sheet.ActiveIndex();
            if (!messages.texts.empty())
                sheet.PressCancel();
        });
        SHORT across = 0, down = 0;
        print->get_FitPagesAcross(&across);
        print->get_FitPagesDown(&down);
        const std::string name = (c.german ? "German " : "English ") + Narrow(c.across) + "/" + Narrow(c.down);
        if (c.message.empty()) {
            EXPECT_EQ(result, IDOK) << name;
            EXPECT_EQ(messages.texts, std::vector<std::wstring>()) << name;
            EXPECT_EQ(across, c.writtenAcross) << name;
            EXPECT_EQ(down, c.writtenDown) << name;
        } else {
            EXPECT_EQ(result, IDCANCEL) << name;
            EXPECT_EQ(messages.texts, std::vector<std::wstring>{c.message}) << name;
            EXPECT_EQ(activeAfterOk, RuxPrintParamsSheet::kPrintPage) << name;
            EXPECT_EQ(across, 4) << name << ": a refusal writes nothing";
            EXPECT_EQ(down, 2) << name;
        }
    }
}

// Follows the six flags both ways, from the chart through the spreadsheet into the boxes and from
// the boxes back to the spreadsheet.
TEST_F(PrintParamsSheetTest, TheGridPageShowsTheStoredSheetFlagsAndOkWritesTheBoxesToTheSpreadsheet)
{
    // The chart control's stored flags reach the boxes through the spreadsheet.
    const SheetPrintFlags stored = {true, false, true, false, true, false};
    // The print values are written back just as they were read, so that the flags are what this
    // call changes.
    ApplyPrintParameters(*chart, ReadChartPrintValues(*chart), stored);
    CComPtr<IGanttChartGrid> grid;
    chart->get_GanttChartGrid(&grid);
    ASSERT_TRUE(grid);
    grid->RefreshGrid(); // the spreadsheet's flags become the chart control's stored ones
    std::vector<int> shown;
    RunSheet(*chart, RuxPrintParamsSheet::kGridPrintPage, [&](RuxPrintParamsSheet& sheet) {
        // The boxes are read before the clicks, so shown holds the state the page opened with.
        RuxParametersGridPrint& page = sheet.GridPrintPage();
        for (int id : RuxParametersGridPrint::kBoxIds)
            shown.push_back(page.IsButtonChecked(id));
        page.ClickItem(1115); // row headers on
        page.ClickItem(1114); // column headers off
        sheet.PressOK();
    });
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 1, 0, 1, 0}));
    // Listed in the order of the flags and the boxes. Against shown the first two differ, the
    // column headers gone from 1 to 0 and the row headers from 0 to -1; the other four keep their
    // state, with -1 for true.
    const std::vector<LONG> written = {SheetProperty(80), SheetProperty(92), SheetProperty(79),
                                       SheetProperty(81), SheetProperty(83), SheetProperty(93)};
    EXPECT_EQ(written, (std::vector<LONG>{0, -1, -1, 0, -1, 0}));
}

// Without a spreadsheet only the sheet flags are left out: the chart's print
// settings, the range and the parameters file are still written.
TEST_F(PrintParamsSheetTest, WithoutASpreadsheetOkStillWritesTheChartsPrintSettingsRangeAndParameters)
{
    // Made without a host window, unlike the fixture's chart, and so it comes without a
    // spreadsheet.
    CComPtr<IGanttChartControl> windowless;
    ASSERT_EQ(ControlHost::CreateControl(L"RuxGanttChart2.Control", uuidof<IGanttChartControl>(),
                                         reinterpret_cast<void**>(&windowless)),
              S_OK);
    CComPtr<IDispatch> none;
    windowless->GetSpreadSheetControl(&none);
    ASSERT_FALSE(none) << "a control without a window has no spreadsheet";
    SheetPrintFlags flags{};
    // False is the answer when there is no spreadsheet to read the flags from.
    EXPECT_FALSE(ReadSheetPrintFlags(*windowless, flags));
    // Starts from the values the control reports and changes four of them, so the rest are written
    // back unchanged.
    ChartPrintValues values = ReadChartPrintValues(*windowless);
    values.landscape = VARIANT_TRUE;
    values.header = L"Plan";
    values.start = kMonday;
    values.end = kMonday + 10;
    // Called directly, without a sheet, which also shows that the saving of the parameters file
    // belongs to this function and not to the dialog.
    ApplyPrintParameters(*windowless, values, {true, true, true, true, true, true});
    SHORT landscape = 0;
    CComBSTR header;
    PrintSettings(*windowless)->get_ReservedFlag(&landscape);
    PrintSettings(*windowless)->get_HeaderText(&header);
    EXPECT_EQ(landscape, VARIANT_TRUE);
    EXPECT_STREQ(header.m_str, L"Plan");
    DATE start = 0, end = 0;
    windowless->get_ProjectStartEndDate(&start, &end);
    // Whole day numbers go in and come out, so exact comparison of the dates holds.
    EXPECT_EQ(start, kMonday);
    EXPECT_EQ(end, kMonday + 10);
    EXPECT_TRUE(std::filesystem::exists(ParamsFile()));
}

} // namespace rux::options::testing

namespace rux::options::testing {

// What a pages box held on the way to a refused text is never stored, a box greyed out by the zoom is neither
// checked nor stored and never gets the focus, and Cancel checks nothing.
TEST_F(PrintParamsSheetTest, OnlyWhatOkAcceptsFromABoxTheUserCanTypeIntoIsStored)
{
    // Describes what the user does after typing 2.5 and being refused. A null across means that
    // nothing more is typed.
    struct Step {
        const char* name;
        const wchar_t* across;
        bool thenZoom; // "Adjust to" chosen after the refusal
        bool cancel;
        std::vector<std::wstring> messages;
        int result;
        SHORT storedAcross;
    };
    // The stored count starts at 4. Typing 2.5 puts 2 in the box on the way, so a 4 at the end
    // shows that this 2 was not kept, and a 3 that the later entry was.
    const Step steps[] = {
        {"2.5 refused, then -1 refused",
         L"-1",
         false,
         false,
         {L"<sPrintPagesNotWhole> <ditpSheetsAcross> 2.5", L"<sPrintPagesNotWhole> <ditpSheetsAcross> -1"},
         IDCANCEL,
         4},
        {"2.5 refused, then the zoom",
         nullptr,
         true,
         false,
         {L"<sPrintPagesNotWhole> <ditpSheetsAcross> 2.5"},
         IDOK,
         4},
        {"2.5 refused, then 3", L"3", false, false, {L"<sPrintPagesNotWhole> <ditpSheetsAcross> 2.5"}, IDOK, 3},
        {"2.5 cancelled", nullptr, false, true, {}, IDCANCEL, 4},
    };
    dialogs::ScopedTranslator translator(RefusalShowingTranslator());
    auto print = PrintSettings(*chart);
    ASSERT_TRUE(print);
    for (const Step& step : steps) {
        print->put_FitPagesAcross(4);
        print->put_FitPagesDown(2);
        RecordedMessages messages;
        win::ScopedDialogProvider provider(messages);
        bool focusOnDisabled = false;
        const int result = RunSheet(*chart, RuxPrintParamsSheet::kPrintPage, [&](RuxPrintParamsSheet& sheet) {
            P& page = sheet.PrintPage();
            page.ClickItem(P::kFitId);
            TypeInto(page, P::kSheetsAcrossId, L"2.5");
            // Returns before any OK, so the 2.5 in the box must raise no message.
            if (step.cancel) {
                sheet.PressCancel();
                return;
            }
            // The first OK is refused in each step that gets here, because the box still holds
            // 2.5; the sheet stays open for what follows.
            sheet.PressOK();
            // Choosing the zoom greys the box with 2.5 still in it, and the next OK must pass over
            // it.
            if (step.thenZoom)
                page.ClickItem(P::kAdjustId);
            if (step.across)
                TypeInto(page, P::kSheetsAcrossId, step.across);
            // Counted before the second OK: one more message afterwards means a second refusal and
            // a sheet still to be cancelled, the same number means that it has closed.
            const std::size_t refusals = messages.texts.size();
            sheet.PressOK();
            // Having no focus at all is fine; what must not happen is a disabled widget holding
            // it.
            QWidget* focus = QApplication::focusWidget();
            focusOnDisabled = focus && !focus->isEnabled();
            if (messages.texts.size() > refusals)
                sheet.PressCancel();
        });
        SHORT across = 0;
        print->get_FitPagesAcross(&across);
        EXPECT_EQ(result, step.result) << step.name;
        EXPECT_EQ(messages.texts, step.messages) << step.name;
        EXPECT_EQ(across, step.storedAcross) << step.name;
        EXPECT_FALSE(focusOnDisabled) << step.name;
    }

    // The time scale's limits, greyed out by another scale than the automatic one, are not checked: a text
    // left there that is no whole number keeps the limit the pane had.
    using S = RuxParametersTaskPrintScale;
    CComPtr<IGanttChartPane> pane;
    ASSERT_EQ(chart->get_GanttChartPane(&pane), S_OK);
    // The days limit starts at 5 because the box is about to hold 2.5, which gives no whole
    // number; 5 afterwards can then come just from what the page loaded.
    pane->put_PrintInDaysMaxDuration(5);
    pane->put_PrintInWeeksMaxDuration(50);
    pane->put_PrintInMonthsMaxDuration(500);
    // The automatic scale at the opening leaves the boxes enabled, so the text can be typed before
    // another scale greys them.
    pane->put_PrintScale(psAutomatic);
    RecordedMessages messages;
    win::ScopedDialogProvider provider(messages);
    const int result = RunSheet(*chart, RuxPrintParamsSheet::kPrintScalePage, [&](RuxPrintParamsSheet& sheet) {
        S& scale = sheet.PrintScalePage();
        TypeInto(scale, S::kDaysId, L"2.5");
        // The order is the point: the text goes in while the box is open, and this click then
        // greys it with 2.5 left inside.
        scale.ClickItem(S::kFirstScaleId + int(psInWeeks));
        EXPECT_FALSE(scale.Item(S::kDaysId)->isEnabled());
        sheet.PressOK();
        if (!messages.texts.empty())
            sheet.PressCancel();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(messages.texts, std::vector<std::wstring>());
    LONG days = 0;
    RuxPrintScale chosen = psAutomatic;
    pane->get_PrintInDaysMaxDuration(&days);
    pane->get_PrintScale(&chosen);
    // ReadMaximum finds the box disabled and no whole number in it, takes loaded_.days, and so
    // writes 5 back along with the new scale.
    EXPECT_EQ(days, 5);
    EXPECT_EQ(chosen, psInWeeks);
}

} // namespace rux::options::testing
