// The sheet print preview over a chart control's spreadsheet: what opening
// resets, the tool bar's buttons, paging, the page setup and printing to a PDF.

#include "app/options/printsetup/tests/ChartControlFixture.h"

#include "app/options/sheetpreview/PageSetupDialog.h"
#include "app/options/sheetpreview/PreviewPaging.h"
#include "app/options/sheetpreview/PreviewToolBar.h"
#include "app/options/sheetpreview/PrintPreviewDialog.h"
#include "platform/base/WinHandles.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/ListControls.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/printdialogs/PrintDialogServices.h"
#include "platform/win/tests/SyntheticInput.h"

#include <QFile>

#include <functional>

namespace rux::options::testing {

namespace {

using dialogs::DialogOf;
using dialogs::ScopedModalRunner;
namespace C = ToolBarColumn;

constexpr LONG kGreyText = 8421504;

struct ButtonState {
    bool locked;
    LONG textColour;
    bool operator==(const ButtonState&) const = default;
};

// Reads a button by first making its cell the current one, as lock and text colour are read for
// the current cell. The selection stays on that cell afterwards.
ButtonState StateOf(IDispatch* toolBar, LONG column)
{
    DispatchCalls calls(toolBar);
    calls.Put(SheetMember::Col, CComVariant(column));
    calls.Put(SheetMember::Row, CComVariant(LONG(1)));
    return {calls.GetLong(SheetMember::Lock) != 0, calls.GetLong(SheetMember::ButtonTextColor)};
}

// The counter is a cell of the same one-row tool bar, so it is read in the same way: select column
// and row 1, then take the text.
std::wstring CounterText(IDispatch* toolBar)
{
    DispatchCalls calls(toolBar);
    calls.Put(SheetMember::Col, CComVariant(C::Counter));
    calls.Put(SheetMember::Row, CComVariant(LONG(1)));
    return calls.GetText(SheetMember::Text);
}

// Counts page objects by searching the raw bytes, and gives -1 for a file that can't be opened.
// The character after "/Page" is part of each pattern, so the page tree's "/Type /Pages" is not
// counted as a page.
int PdfPages(const std::filesystem::path& file)
{
    QFile pdf(QString::fromStdString(file.string()));
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = pdf.readAll();
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page>") +
               bytes.count("/Type /Page "));
}

// Stands in for the print dialog: it records what each request asked for and answers at once. An
// empty pdf path plays the user's Cancel; any other path accepts and prints to that file.
class ScriptedPrintDialog : public printing::IPrintDialogProvider {
public:
    std::wstring pdf;
    std::vector<int> maxPages;
    std::vector<bool> pageSetupOffered;
    printing::PrintDialogAnswer ShowPrintDialog(const printing::PrintDialogRequest& request) override
    {
        maxPages.push_back(request.maxPage);
        pageSetupOffered.push_back(request.offerPageSetup);
        printing::PrintDialogAnswer answer;
        answer.accepted = !pdf.empty();
        // Starts from the request's own settings, so the answer differs from them only in the file
        // destination.
        answer.settings = request.settings;
        answer.settings.printToFile = true;
        answer.settings.fileName = pdf;
        return answer;
    }
};

} // namespace

class PrintPreviewDialogTest : public ChartControlTest {
protected:
    // The sheet shown is the one printed, as the view prepares it.
    void PrepareSheetPrinting()
    {
        DispatchCalls sheet(spreadsheet);
        sheet.Put(405, CComVariant(SHORT(sheet.GetLong(382, 1))));
    }
    // Narrows the sheet the preview shows to a few cells: one page.
    void MakeOnePageSheet()
    {
        // The limits written below apply to the sheet set by PrepareSheetPrinting, so a test must
        // call this before RunPreview for the preview to open on one page.
        DispatchCalls sheet(spreadsheet);
        PrepareSheetPrinting();
        sheet.Put(67, CComVariant(LONG(3)));
        sheet.Put(68, CComVariant(LONG(5)));
    }
    // Fills the sheet the preview shows with rows of text; more rows make more pages.
    void FillRows(LONG rows)
    {
        DispatchCalls sheet(spreadsheet);
        PrepareSheetPrinting();
        // Rows count from 1 and each gets the same short text, so the page count grows with the
        // number of rows alone.
        for (LONG row = 1; row <= rows; ++row)
            sheet.Call(269, {CComVariant(LONG(1)), CComVariant(row), CComVariant(L"Desk")});
    }
    LONG SpreadWindow()
    {
        LONG window = 0;
        chart->get_SpreadHandle(&window);
        return window;
    }
    // Runs the preview, doing what the test does inside.
    void RunPreview(const std::function<void(PrintPreviewDialog&)>& act, HeaderFooterEditor editor = {})
    {
        // Done before the dialog is built, because opening it already works on the sheet to be
        // printed.
        PrepareSheetPrinting();
        PrintPreviewDialog preview(SpreadWindow(), chart, std::move(editor));
        // Must be in place before DoModal, which does not return until the dialog closes; the
        // test's steps run from inside that call.
        ScopedModalRunner runner([&](QWidget& window) {
            act(*static_cast<PrintPreviewDialog*>(DialogOf(&window)));
            // The steps may have closed the preview themselves through the Close button. Escape is
            // pressed only when it is still shown, so that DoModal returns in either case.
            if (PrintPreviewDialog::Shown())
                DialogOf(&window)->PressEscape();
        });
        preview.DoModal();
    }
};

TEST_F(PrintPreviewDialogTest, OpeningResetsZoomAndMarginsAndAOnePageSheetHasNeitherNextNorPrevious)
{
    DispatchCalls sheet(spreadsheet);
    MakeOnePageSheet();
    // All four margins and the zoom choice start away from the defaults, so the checks below can
    // only pass if opening really writes them.
    for (DISPID margin : {86, 87, 88, 89})
        sheet.Put(margin, CComVariant(LONG(100)));
    SetSharedZoomChoice(3);
    // Checks the premise: with a second page Next would have somewhere to go and the locked state
    // below would not be expected.
    ASSERT_EQ(sheet.GetLong(284), 1);
    RunPreview([&](PrintPreviewDialog& preview) {
        EXPECT_TRUE(PrintPreviewDialog::Shown());
        EXPECT_EQ(StateOf(preview.ToolBar(), C::Next), (ButtonState{true, kGreyText}));
        EXPECT_EQ(StateOf(preview.ToolBar(), C::Previous), (ButtonState{true, kGreyText}));
        EXPECT_EQ(StateOf(preview.ToolBar(), C::Print), (ButtonState{false, 0}));
        EXPECT_EQ(SharedZoomChoice(), kPageHeightChoice);
        // 4 is the mode that the zoom table gives for the page-height choice, so the preview
        // itself was switched and not just the shared choice.
        EXPECT_EQ(DispatchCalls(preview.Preview()).GetLong(12), 4);
        EXPECT_EQ(CounterText(preview.ToolBar()), L"sppPageOf 1 sppOf 1");
        EXPECT_EQ(preview.ToolBarTip(C::Next, 1), L"") << "an unusable button shows no tip";
        EXPECT_EQ(preview.ToolBarTip(C::Zoom, 1), L"sppZoom");
        EXPECT_EQ(preview.ToolBarTip(C::Counter, 1), L"sppPageOf 1 sppOf 1");
        // Close clears the shown flag before the click returns, and RunPreview then presses no
        // Escape.
        preview.OnToolBarClick(C::Close, 1);
        EXPECT_FALSE(PrintPreviewDialog::Shown());
    });
    // The margins stay on the sheet after the preview closed.
    EXPECT_EQ(std::vector<LONG>({sheet.GetLong(87), sheet.GetLong(89), sheet.GetLong(88), sheet.GetLong(86)}),
              std::vector<LONG>({720, 1080, 720, 1080}));
}

TEST_F(PrintPreviewDialogTest, ASheetWithoutHeaderAndFooterGetsAPageNumberFooterAndOneWithEitherKeepsBoth)
{
    struct Case {
        const wchar_t *header, *footer;
        const wchar_t *headerAfter, *footerAfter;
    };
    // The page-number footer is written only when both texts are empty. A header alone, as "Costs"
    // in the second row, is enough to leave the empty footer empty.
    const Case cases[] = {
        {L"", L"", L"", L"/p///pc"},
        {L"Costs", L"", L"Costs", L""},
        {L"", L"Page /p", L"", L"Page /p"},
    };
    DispatchCalls sheet(spreadsheet);
    for (const Case& c : cases) {
        // Both texts are set anew for each case, since what the preview writes stays on the sheet
        // and would otherwise reach the next case.
        sheet.Put(84, CComVariant(c.header));
        sheet.Put(82, CComVariant(c.footer));
        // Opening and closing is all that is needed; the footer is written on opening.
        RunPreview([](PrintPreviewDialog&) {});
        EXPECT_EQ(sheet.GetText(84), c.headerAfter) << c.header << "|" << c.footer;
        EXPECT_EQ(sheet.GetText(82), c.footerAfter) << c.header << "|" << c.footer;
    }
}

TEST_F(PrintPreviewDialogTest, NextAndPreviousPageThroughTheSheetAndTheCounterShowsThePreviewsPage)
{
    FillRows(300);
    const LONG pages = DispatchCalls(spreadsheet).GetLong(284);
    // The steps below set page pages - 1 and go back to pages - 2, so the sheet needs enough pages
    // for those to be real moves.
    ASSERT_GE(pages, 4);
    std::vector<std::wstring> counters;
    RunPreview([&](PrintPreviewDialog& preview) {
        DispatchCalls shown(preview.Preview());
        preview.OnToolBarClick(C::Next, 1);
        counters.push_back(CounterText(preview.ToolBar()));
        EXPECT_EQ(StateOf(preview.ToolBar(), C::Previous).locked, false);
        // Choice 10 shows two pages side by side, so from here Next and Previous move by two.
        preview.SetZoom(10); // two pages in view
        EXPECT_EQ(shown.GetLong(23), 2);
        // One page before the end, a step of two would reach pages + 1. Next must stop at the last
        // page and lock itself.
        shown.Put(22, CComVariant(pages - 1));
        preview.OnToolBarClick(C::Next, 1);
        EXPECT_EQ(shown.GetLong(22), pages) << "no page past the last";
        EXPECT_TRUE(StateOf(preview.ToolBar(), C::Next).locked);
        counters.push_back(CounterText(preview.ToolBar()));
        preview.OnToolBarClick(C::Previous, 1);
        // A full step back from the last page: with 6 pages, from 6 to 4.
        EXPECT_EQ(shown.GetLong(22), pages - 2);
        // Separators lie between the buttons, so the column after Previous is a cell without a
        // command.
        preview.OnToolBarClick(C::Previous + 1, 1); // a separator: nothing
        EXPECT_EQ(shown.GetLong(22), pages - 2);
    });
    // The expected texts are built from the page count read above, as it depends on the page size
    // and fonts in use.
    const std::wstring of = L" sppOf " + std::to_wstring(pages);
    EXPECT_EQ(counters, (std::vector<std::wstring>{L"sppPageOf 2" + of, L"sppPageOf " + std::to_wstring(pages) + of}));
}

// A click with the mouse on the tool bar's Next button reaches the preview through the tool bar's events, once.
TEST_F(PrintPreviewDialogTest, AMouseClickOnNextPagesOnByOnePage)
{
    FillRows(300);
    std::wstring counter;
    RunPreview([&](PrintPreviewDialog& preview) {
        DispatchCalls toolBar(preview.ToolBar());
        // -515 is the standard dispatch id for a control's window handle. It arrives as a LONG and
        // is widened back to a handle.
        const HWND window = HandleFromLong<HWND>(toolBar.GetLong(-515));
        ASSERT_NE(window, nullptr);
        // Column 2 starts right of the narrow first column.
        win::testing::SendClick(window, QPoint(25, 8));
        // The click is only queued input until events are processed; the tool bar's event and the
        // paging happen here.
        win::testing::ProcessEvents();
        // Makes sure that the click hit the intended cell, so that a change of column widths is
        // not mistaken for a failure in paging.
        ASSERT_EQ(toolBar.GetLong(2), ToolBarColumn::Next) << "the click lands on Next";
        // Copied out while the dialog is open, because the tool bar belongs to it.
        counter = CounterText(preview.ToolBar());
    });
    // A starts-with check. The blank after the 2 keeps "20" from matching, and a click handled
    // twice would show page 3.
    EXPECT_EQ(counter.rfind(L"sppPageOf 2 ", 0), 0u) << counter;
}

TEST_F(PrintPreviewDialogTest, PageSetupShowsMarginsInInchesStoresTwipsAndCancelKeepsEverything)
{
    struct Case {
        const char* name;
        const wchar_t* left; // typed into the left margin
        bool landscape;
        int zoomChoice;
        bool ok;
        // Margins are kept in twips, 1440 to the inch.
        LONG leftAfter;
        LONG orientationAfter;
        int zoomAfter;
    };
    // 1.25 inches are 1.25 * 1440 = 1800 twips. Of "0.50000000009" the field takes "0.50000000",
    // which gives 720. Text that is no number gives 0. The cancel row types and chooses other
    // values, yet expects the starting ones.
    const Case cases[] = {
        {"1.25 inches", L"1.25", true, 10, true, 1800, 2, 10},
        {"text that is no number", L"wide", false, 2, true, 0, 1, 2},
        {"only the first ten characters", L"0.50000000009", false, 8, true, 720, 1, 8},
        {"cancel", L"3", true, 13, false, 720, 1, 8},
    };
    DispatchCalls sheet(spreadsheet);
    for (const Case& c : cases) {
        // Puts the sheet and the shared choice back to known values for each case, so the cancel
        // row can show that nothing was changed.
        sheet.Put(87, CComVariant(LONG(720)));
        sheet.Put(89, CComVariant(LONG(1080)));
        sheet.Put(214, CComVariant(LONG(1)));
        SetSharedZoomChoice(kPageHeightChoice);
        std::vector<std::wstring> shown;
        std::vector<int> zooms;
        // Collects each zoom choice that the page setup hands to its owner, which is the preview
        // in the program.
        PageSetupDialog setup(spreadsheet, [&](int choice) { zooms.push_back(choice); });
        ScopedModalRunner runner([&](QWidget& window) {
            dialogs::Dialog& d = *DialogOf(&window);
            // Read before anything is typed, so these are the texts the dialog opened with.
            shown = {d.ItemText(PageSetupDialog::kLeftId), d.ItemText(PageSetupDialog::kTopId),
                     d.ItemText(PageSetupDialog::kZoomListId)};
            d.SetItemText(PageSetupDialog::kLeftId, c.left);
            if (c.landscape)
                d.ClickItem(PageSetupDialog::kLandscapeId);
            dialogs::SetCurrentIndex(d.Item(PageSetupDialog::kZoomListId), c.zoomChoice);
            d.ClickItem(c.ok ? IDOK : IDCANCEL);
        });
        setup.DoModal();
        // The starting margins in inches: 720 / 1440 = 0.5 and 1080 / 1440 = 0.75.
        EXPECT_EQ(shown, (std::vector<std::wstring>{L"0.5", L"0.75", L"Page Height"})) << c.name;
        EXPECT_EQ(sheet.GetLong(87), c.leftAfter) << c.name;
        // The top margin is never typed into, so it must come back unchanged from its trip through
        // inches, with OK as with Cancel.
        EXPECT_EQ(sheet.GetLong(89), c.ok ? 1080 : 1080) << c.name;
        EXPECT_EQ(sheet.GetLong(214), c.orientationAfter) << c.name;
        EXPECT_EQ(SharedZoomChoice(), c.zoomAfter) << c.name;
        // OK reports the choice exactly once and Cancel reports nothing.
        EXPECT_EQ(zooms, c.ok ? std::vector<int>{c.zoomChoice} : std::vector<int>{}) << c.name;
    }
}

// A margin shows and reads with the user's decimal mark, as the program's other views show numbers: under a
// decimal comma "1,25" is what it shows and reads, and a shown margin typed back is itself.
TEST(PageSetupMargins, ShowAndReadTheUserDecimalMark)
{
    // Changes the decimal mark for this test's scope only. If the change did not take hold, the
    // test stops here with the reason, as the expected texts hold only under a comma.
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    const struct {
        LONG twips;
        const wchar_t* shown;
    } shownCases[] = {{1800, L"1,25"}, {720, L"0,5"}, {1440, L"1"}, {100, L"0,06944"}};
    for (const auto& c : shownCases) {
        EXPECT_EQ(MarginText(c.twips), c.shown) << c.twips;
        EXPECT_NEAR(MarginTwips(MarginText(c.twips)), c.twips, 1) << c.twips;
    }
    // A point is read as a decimal mark even under a comma, and blanks in front and an "in" behind
    // are accepted. Two marks or further text after the unit make the whole entry invalid, which
    // gives 0.
    const struct {
        const wchar_t* typed;
        LONG twips;
    } readCases[] = {{L"1,25", 1800}, {L" 0,5in", 720}, {L"2", 2880},  {L"1.25", 1800},
                     {L"wide", 0},    {L"0.5.1", 0},    {L"1,2,5", 0}, {L"0,5 in x", 0}};
    for (const auto& c : readCases)
        EXPECT_EQ(MarginTwips(c.typed), c.twips) << std::string(c.typed, c.typed + std::wcslen(c.typed));
}

TEST_F(PrintPreviewDialogTest, SetupRebuildsTheToolBarAndItsHeaderButtonWritesTheSheetsTexts)
{
    DispatchCalls sheet(spreadsheet);
    MakeOnePageSheet();
    std::vector<std::wstring> given;
    // Plays the header and footer editor: it keeps the texts it was given, replaces both and
    // returns true to have them taken over.
    const auto editor = [&](std::wstring& header, std::wstring& footer) {
        given = {header, footer};
        header = L"Costs 2027";
        footer = L"Page /p";
        return true;
    };
    RunPreview(
        [&](PrintPreviewDialog& preview) {
            EXPECT_TRUE(StateOf(preview.ToolBar(), C::Next).locked);
            // A second runner inside the first one's steps: the click on Setup below blocks until
            // the page setup closes, so its answers must be arranged beforehand.
            ScopedModalRunner setupRunner([](QWidget& window) {
                dialogs::Dialog& d = *DialogOf(&window);
                // The header button comes first because OK ends the dialog.
                d.ClickItem(PageSetupDialog::kHeaderSetupId);
                d.ClickItem(IDOK);
            });
            preview.OnToolBarClick(C::Setup, 1);
            // Before the setup Next was locked for the one-page sheet. The rebuild starts the
            // buttons afresh, so this tells a rebuilt tool bar from an untouched one.
            EXPECT_FALSE(StateOf(preview.ToolBar(), C::Next).locked) << "the rebuilt tool bar's Next is usable";
            EXPECT_TRUE(StateOf(preview.ToolBar(), C::Previous).locked);
        },
        editor);
    // The editor starts from the sheet's current texts, here the footer that opening the preview
    // had just written.
    EXPECT_EQ(given, (std::vector<std::wstring>{L"", L"/p///pc"}));
    EXPECT_EQ(sheet.GetText(84), L"Costs 2027");
    EXPECT_EQ(sheet.GetText(82), L"Page /p");
}

TEST_F(PrintPreviewDialogTest, PrintSendsTheSheetToThePdfChosenInThePrintDialog)
{
    FillRows(200);
    const LONG pages = DispatchCalls(spreadsheet).GetLong(284);
    // More than one page, so that the page counts compared below can show a lost page.
    ASSERT_GT(pages, 1);
    ScriptedPrintDialog dialog;
    dialog.pdf = (dataFolder / "sheet.pdf").wstring();
    // Replaces the print dialog for the rest of the test, for both runs of the preview.
    printing::ScopedPrintDialogProvider provider(dialog);
    RunPreview([&](PrintPreviewDialog& preview) { preview.OnToolBarClick(C::Print, 1); });
    EXPECT_EQ(dialog.maxPages, std::vector<int>{int(pages)});
    EXPECT_EQ(dialog.pageSetupOffered, std::vector<bool>{false}) << "the sheet's page setup gives its page size";
    // The file is read after the preview has closed, and must hold as many pages as the sheet
    // reports.
    EXPECT_EQ(PdfPages(dataFolder / "sheet.pdf"), pages);
    EXPECT_EQ(DispatchCalls(spreadsheet).GetText(602), L"") << "the destination is the dialog's for one print only";

    // Cancelling the print dialog prints nothing.
    std::filesystem::remove(dataFolder / "sheet.pdf");
    // An empty path makes the scripted dialog answer as cancelled. The earlier file was removed,
    // so a file found afterwards could only come from this run.
    dialog.pdf.clear();
    RunPreview([&](PrintPreviewDialog& preview) { preview.OnToolBarClick(C::Print, 1); });
    EXPECT_FALSE(std::filesystem::exists(dataFolder / "sheet.pdf"));
}

} // namespace rux::options::testing
