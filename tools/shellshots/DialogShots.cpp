/*
 * Fills three dialogs with sample values and pictures them one after another through SaveDialog,
 * which creates the window, lets an optional step act on it, grabs it and destroys it. Values are
 * set on the dialog objects before Create. The three need no document or chart, only an owner
 * window.
 */
#include "tools/shellshots/DialogShots.h"
#include "tools/pictures/Pictures.h"

#include "app/shell/dialogs/AddinsDialog.h"
#include "app/shell/dialogs/DocumentPropertiesDialog.h"
#include "app/shell/dialogs/FooterHeaderDialog.h"

#include "platform/dialogs/ListControls.h"

#include <functional>

namespace {

// prepare, when given, acts on the dialog as a user would before the picture.
bool SaveDialog(rux::dialogs::Dialog& dialog, QWidget& owner, const QDir& folder, const char* name,
                const std::function<void(rux::dialogs::Dialog&)>& prepare = {})
{
    if (!dialog.Create(&owner))
        return false;
    // Runs once the controls exist and before Settle, so what it changes is drawn by the time of
    // the grab.
    if (prepare)
        prepare(dialog);
    Settle();
    const bool saved = Save(dialog.Window()->grab(), folder, name);
    dialog.DestroyWindow();
    return saved;
}

} // namespace

bool SaveDialogShots(QWidget& owner, const QDir& folder)
{
    rux::shell::DocumentPropertiesDialog properties;
    properties.name = L"Office move";
    // The line break is the CR LF pair that Windows multi-line edit controls use.
    properties.description = L"Moving the team to the new site on the third floor.\r\nBudget agreed in March.";
    bool ok = SaveDialog(properties, owner, folder, "properties-dialog.png");

    rux::shell::FooterHeaderDialog headerFooter;
    headerFooter.header = L"Office move";
    headerFooter.footer = L"/p///pc";
    ok = SaveDialog(headerFooter, owner, folder, "header-footer-dialog.png") && ok;

    // One add-in switched off after it failed to connect, one connected, the first chosen.
    rux::shell::AddinsDialog addins({{L"Site notes", L"Notes on each site in a pane of their own.", false},
                                     {L"Task import", L"Reads tasks from a workbook into the project.", true}});
    ok = SaveDialog(addins, owner, folder, "addins-dialog.png",
                    [](rux::dialogs::Dialog& dialog) {
                        // As in Windows list boxes, selecting a row from code sends no
                        // notification, so the selection change is sent by hand for the dialog to
                        // react to it.
                        rux::dialogs::SetCurrentIndex(dialog.Item(rux::shell::AddinsDialog::kListId), 0);
                        dialog.SendCommand(rux::shell::AddinsDialog::kListId, LBN_SELCHANGE);
                    }) &&
         ok;
    return ok;
}
