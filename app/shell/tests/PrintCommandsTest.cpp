// File > Print options and Print Preview on a sheet in the running program:
// the dialogs they open and the header and footer dialog behind their buttons.

#include "app/shell/tests/ShellFixture.h"

#include "app/options/printsetup/RuxPrintParamsSheet.h"
#include "app/options/sheetpreview/PageSetupDialog.h"
#include "app/options/sheetpreview/PreviewToolBar.h"
#include "app/options/sheetpreview/PrintPreviewDialog.h"
#include "app/shell/dialogs/FooterHeaderDialog.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <QApplication>

namespace rux::shell::testing {

namespace {

using dialogs::DialogOf;
using dialogs::PropertySheetOf;
using dialogs::ScopedModalRunner;

// The header and footer dialog answers with these texts and OK.
void AnswerHeaderFooter(dialogs::Dialog& dialog)
{
    // The callers compare the stored texts with these literals, so a text changed here has to
    // change in their checks too.
    dialog.SetItemText(FooterHeaderDialog::kHeaderId, L"Office move");
    dialog.SetItemText(FooterHeaderDialog::kFooterId, L"Page /p");
    dialog.ClickItem(IDOK);
}

} // namespace

// One callback serves both windows. The click on the sheet's header button opens the second dialog
// while the first call is still running, so its entry lands in opened before PressOK ends the
// sheet.
TEST_F(ShellTest, PrintOptionsOpensTheSheetWhoseHeaderButtonEditsTheChartsPrintedTexts)
{
    ASSERT_TRUE(Start());
    std::vector<std::string> opened;
    ScopedModalRunner runner([&](QWidget& window) {
        if (dialogs::PropertySheet* sheet = PropertySheetOf(&window)) {
            // The entry carries the page count and the active page, so the comparison below also
            // checks that the sheet has three pages and starts on the one with index 0.
            opened.push_back("sheet of " + std::to_string(sheet->PageCount()) + " on page " +
                             std::to_string(sheet->ActiveIndex()));
            sheet->Page(options::RuxPrintParamsSheet::kPrintPage)
                ->ClickItem(options::RuxParametersPrintPage::kHeaderSetupId);
            sheet->PressOK();
            return;
        }
        if (auto* dialog = dynamic_cast<FooterHeaderDialog*>(DialogOf(&window))) {
            opened.push_back("header and footer");
            AnswerHeaderFooter(*dialog);
        }
    });
    EXPECT_EQ(Central().OnFilePrintParameters(), S_OK);
    EXPECT_EQ(opened, (std::vector<std::string>{"sheet of 3 on page 0", "header and footer"}));
    // The texts are read back from the chart, not from the dialogs, which shows that the OK of the
    // inner dialog and the OK of the sheet both passed them on.
    CComQIPtr<IChartPrintSettings> print(Chart());
    CComBSTR header, footer;
    print->get_HeaderText(&header);
    print->get_FooterText(&footer);
    EXPECT_STREQ(header.m_str, L"Office move");
    EXPECT_STREQ(footer.m_str, L"Page /p");
}

// Three dialogs nest here, and one callback answers them all: the preview's Setup click leads to
// the page setup, whose button leads to the header dialog. Close is clicked after Setup, so that
// the preview is still there to open the page setup.
TEST_F(ShellTest, PrintPreviewOfASheetRunsTheSheetPreviewWhosePageSetupEditsTheSheetsHeader)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Chart()->put_CurrentView(gcResourcesView), S_OK);
    QApplication::processEvents();
    std::vector<std::string> opened;
    ScopedModalRunner runner([&](QWidget& window) {
        dialogs::Dialog* dialog = DialogOf(&window);
        if (auto* preview = dynamic_cast<options::PrintPreviewDialog*>(dialog)) {
            opened.push_back("preview");
            preview->OnToolBarClick(options::ToolBarColumn::Setup, 1);
            preview->OnToolBarClick(options::ToolBarColumn::Close, 1);
        } else if (dynamic_cast<options::PageSetupDialog*>(dialog)) {
            opened.push_back("page setup");
            dialog->ClickItem(options::PageSetupDialog::kHeaderSetupId);
            dialog->ClickItem(IDOK);
        } else if (auto* headers = dynamic_cast<FooterHeaderDialog*>(dialog)) {
            opened.push_back("header and footer");
            AnswerHeaderFooter(*headers);
        }
    });
    EXPECT_EQ(Central().OnFilePrintPreview(), S_OK);
    EXPECT_EQ(opened, (std::vector<std::string>{"preview", "page setup", "header and footer"}));
    CComPtr<IDispatch> spreadsheet;
    ASSERT_EQ(Chart()->GetSpreadSheetControl(&spreadsheet), S_OK);
    CComVariant header;
    DispatchCall(spreadsheet, 84, DISPATCH_PROPERTYGET, nullptr, 0, &header);
    // The type is asserted before the text is read, because bstrVal shares its storage with the
    // variant's other values and is a string only under VT_BSTR. A call that left the variant
    // empty ends the test here as well.
    ASSERT_EQ(header.vt, VT_BSTR);
    EXPECT_STREQ(header.bstrVal, L"Office move") << "the shown sheet's header";
}

} // namespace rux::shell::testing
