/*
 * Builds a prompt with one edit box in code and keeps its text in the public member name, which
 * DoDataExchange carries to and from the box. The text is not checked here, so the caller has to
 * test for an empty name.
 */
#include "app/taskui/templates/RuxPathNameDialog.h"

#include "platform/dialogs/DataExchange.h"

namespace rux::templates {

namespace {

dialogs::DialogTemplate PathNameTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = RuxPathNameDialog::kTemplateId;
    dialog.caption = L"diPathName";
    dialog.width = 186;
    dialog.height = 65;
    dialog.controls = {
        StaticText(-1, L"difnPathName", {7, 7, 172, 8}),
        EditBox(RuxPathNameDialog::kNameId, {7, 22, 172, 14}, ES_AUTOHSCROLL),
        Button(IDOK, L"OK", {72, 44, 50, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"Cancel", {129, 44, 50, 14}),
    };
    return dialog;
}

} // namespace

RuxPathNameDialog::RuxPathNameDialog() : Dialog(PathNameTemplate()) {}

bool RuxPathNameDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    return result;
}

void RuxPathNameDialog::DoDataExchange(dialogs::DataExchange& exchange)
{
    exchange.Text(kNameId, name);
}

void RuxPathNameDialog::OnShowWindow(bool shown)
{
    Dialog::OnShowWindow(shown);
    // The notification also comes when the window is being hidden, and then there is nothing to
    // focus.
    if (shown)
        FocusItem(kNameId);
}

} // namespace rux::templates
