/*
 * Runs the parameters command and works the modal sheet it opens from inside the runner's
 * callback, picturing the sheet as opened and then its fonts page. The two results start as false,
 * so they also cover a sheet that did not open or a page that could not be activated.
 */
#include "tools/shellshots/ParametersShots.h"
#include "tools/pictures/Pictures.h"

#include "app/options/parameters/ParametersSheet.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/ListControls.h"

using rux::options::ParametersSheet;
using rux::options::RuxParametersFontsSheet;

bool SaveParametersShots(rux::shell::GanttMainFrame& frame, const QDir& folder)
{
    bool main = false;
    bool fonts = false;
    rux::dialogs::ScopedModalRunner runner([&](QWidget& window) {
        auto* sheet = dynamic_cast<ParametersSheet*>(rux::dialogs::PropertySheetOf(&window));
        if (!sheet)
            return;
        window.show();
        Settle();
        main = Save(Shot(window), folder, "parameters-main.png");
        if (sheet->SetActivePage(ParametersSheet::kFontsTab)) {
            RuxParametersFontsSheet& page = sheet->FontsPage();
            rux::dialogs::SetCurrentIndex(page.Item(RuxParametersFontsSheet::kItemListId), 1);
            // As with a Windows list box, setting the index from code is not a user's choice, so
            // the notification is sent by hand for the page to follow the new item.
            page.SendCommand(RuxParametersFontsSheet::kItemListId, LBN_SELCHANGE);
            Settle();
            fonts = Save(Shot(window), folder, "parameters-fonts.png");
        }
        sheet->PressCancel();
    });
    frame.Window().ExecuteCommand(rux::shell::kProjectGridParameters);
    return main && fonts;
}
