/*
 * Lays out a small fixed dialog from a template and fills in, once the controls exist, what the
 * template cannot hold: the version text and the program icon. The template's texts are keys that
 * get translated at the same stage.
 */
#include "app/shell/dialogs/AboutDialog.h"

#include "platform/frame/ToolBarResources.h"
#include "platform/win/services/DialogServices.h"

namespace rux::shell {

namespace {

dialogs::DialogTemplate AboutTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = 100;
    dialog.caption = L"diAbout";
    dialog.width = 230;
    dialog.height = 82;
    dialog.controls = {
        Control(ControlKind::Picture, 5084, {10, 10, 20, 20}),
        StaticText(AboutDialog::kVersionId, L"diRuxProVers", {40, 10, 180, 8}),
        StaticText(-1, L"diCopiright", {40, 24, 180, 8}),
        StaticText(-1, L"diaPortions", {40, 38, 180, 16}),
        Button(IDOK, L"diOK", {173, 61, 50, 14}, BS_DEFPUSHBUTTON),
    };
    return dialog;
}

} // namespace

AboutDialog::AboutDialog(std::wstring version) : Dialog(AboutTemplate()), version_(std::move(version)) {}

bool AboutDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    // Comes after TranslateDialog, so the version is added to the translated line and not to the
    // key diRuxProVers.
    SetItemText(kVersionId, ItemText(kVersionId) + L" " + version_);
    SetItemPicture(5084, frame::CommandIcon("app", 57601).pixmap(32, 32));
    return result;
}

} // namespace rux::shell
