/*
 * Opens the print parameters and the sheet preview through the application's own command handlers
 * and works them from a runner's callback while they are modal. The callback tells the windows
 * apart by their dialog type and reports through captured flags, which stay false when the
 * expected window does not come. The page setup opens from within the preview, so the preview's
 * callback is entered a second time before its first call ends.
 */
#include "tools/shellshots/PrintShots.h"
#include "tools/pictures/Pictures.h"

#include "app/options/printsetup/RuxPrintParamsSheet.h"
#include "app/options/sheetpreview/PageSetupDialog.h"
#include "app/options/sheetpreview/PreviewToolBar.h"
#include "app/options/sheetpreview/PrintPreviewDialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/PropertySheet.h"

#include <QDialog>

namespace {

using rux::dialogs::DialogOf;
using rux::dialogs::PropertySheetOf;
using rux::dialogs::ScopedModalRunner;
using Page = rux::options::RuxParametersPrintPage;

bool SavePrintParameters(rux::shell::RuxGanttDisplayApplication& central, const QDir& folder)
{
    bool ok = false;
    ScopedModalRunner runner([&](QWidget& window) {
        rux::dialogs::PropertySheet* sheet = PropertySheetOf(&window);
        if (sheet == nullptr)
            return;
        rux::dialogs::PropertyPage& page = *sheet->Page(rux::options::RuxPrintParamsSheet::kPrintPage);
        // The options are set through the page's controls, as 2 sheets across by 1 down in
        // landscape. The sheet is left with Cancel, since the settings are meant for the pictures.
        page.ClickItem(Page::kFitId);
        page.SetItemText(Page::kSheetsAcrossId, L"2");
        page.SetItemText(Page::kSheetsDownId, L"1");
        page.ClickItem(Page::kLandscapeId);
        page.ClickItem(Page::kMarginsId);
        Settle();
        ok = Save(window.grab(), folder, "print-parameters.png");
        sheet->SetActivePage(rux::options::RuxPrintParamsSheet::kPrintScalePage);
        Settle();
        ok = Save(window.grab(), folder, "print-scale.png") && ok;
        sheet->PressCancel();
    });
    central.OnFilePrintParameters();
    return ok;
}

bool SaveSheetPreview(rux::shell::RuxGanttDisplayApplication& central, const QDir& folder)
{
    IGanttChartControl* chart = central.ChartControl();
    if (chart == nullptr)
        return false;
    LONG shown = 0;
    // The list shown before is remembered, and put back once the preview has closed.
    chart->get_CurrentList(&shown);
    chart->put_CurrentList(1); // the resources sheet, as its tab shows it
    Settle();
    bool ok = false;
    bool setupSaved = false;
    ScopedModalRunner runner([&](QWidget& window) {
        auto* preview = dynamic_cast<rux::options::PrintPreviewDialog*>(DialogOf(&window));
        if (preview == nullptr) {
            // This is the inner call, for the page setup opened from the preview. Cancelling it
            // lets the outer call go on.
            if (auto* setup = dynamic_cast<rux::options::PageSetupDialog*>(DialogOf(&window))) {
                Settle();
                setupSaved = Save(window.grab(), folder, "page-setup.png");
                setup->ClickItem(IDCANCEL);
            }
            return;
        }
        window.resize(1100, 700);
        Settle();
        ok = Save(window.grab(), folder, "sheet-preview.png");
        // The Setup click does not return until the page setup is closed: the same callback
        // pictures and cancels it meanwhile. Then Close ends the preview, and OnFilePrintPreview
        // can return.
        preview->OnToolBarClick(rux::options::ToolBarColumn::Setup, 1);
        preview->OnToolBarClick(rux::options::ToolBarColumn::Close, 1);
    });
    central.OnFilePrintPreview();
    chart->put_CurrentList(shown);
    return ok && setupSaved;
}

} // namespace

bool SavePrintShots(rux::shell::RuxGanttDisplayApplication& central, const QDir& folder)
{
    // Kept in a variable so that the preview is pictured even when the parameters failed.
    const bool parameters = SavePrintParameters(central, folder);
    return SaveSheetPreview(central, folder) && parameters;
}
