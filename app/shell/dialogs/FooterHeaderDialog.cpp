/*
 * Lays out two one-line edits and exchanges them with the dialog's public members, and wraps the
 * whole run in one function. That function copies the caller's texts in, runs the dialog modally
 * and copies them back only when it ends with OK.
 */
#include "app/shell/dialogs/FooterHeaderDialog.h"

#include "platform/dialogs/DataExchange.h"

namespace rux::shell {

namespace {

dialogs::DialogTemplate FooterHeaderTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = FooterHeaderDialog::kTemplateId;
    dialog.caption = L"diFooterHeaderDialog";
    dialog.width = 247;
    dialog.height = 65;
    dialog.controls = {
        StaticText(-1, L"diHeader", {9, 10, 50, 8}),
        EditBox(FooterHeaderDialog::kHeaderId, {60, 7, 175, 14}, ES_AUTOHSCROLL),
        StaticText(-1, L"diFooter", {9, 27, 49, 8}),
        EditBox(FooterHeaderDialog::kFooterId, {60, 24, 176, 14}, ES_AUTOHSCROLL),
        Button(IDOK, L"diOK", {142, 42, 50, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"diCancel", {196, 42, 44, 14}),
    };
    return dialog;
}

} // namespace

FooterHeaderDialog::FooterHeaderDialog() : Dialog(FooterHeaderTemplate()) {}

bool FooterHeaderDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    return result;
}

void FooterHeaderDialog::DoDataExchange(dialogs::DataExchange& exchange)
{
    // The same two calls serve loading and saving; the exchange object carries the direction.
    exchange.Text(kHeaderId, header);
    exchange.Text(kFooterId, footer);
}

bool EditHeaderFooter(QWidget* owner, std::wstring& header, std::wstring& footer)
{
    // The dialog edits its own copies, so leaving early on any result but IDOK needs no undoing of
    // the caller's strings.
    FooterHeaderDialog dialog;
    dialog.header = header;
    dialog.footer = footer;
    if (dialog.DoModal(owner) != IDOK)
        return false;
    header = dialog.header;
    footer = dialog.footer;
    return true;
}

} // namespace rux::shell
