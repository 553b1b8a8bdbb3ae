/*
 * Prompts for one file name and checks it while the dialog's data is saved. The exchange works on
 * a local copy, which reaches the public member on loading, or on saving when the text is not
 * blank; otherwise a translated message is reported against the edit.
 */
#include "app/shell/dialogs/RuxFileNameDialog.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DialogEnvironment.h"

#include <algorithm>
#include <cwctype>

namespace rux::shell {

namespace {

dialogs::DialogTemplate FileNameTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = RuxFileNameDialog::kTemplateId;
    dialog.caption = L"diFileName";
    dialog.width = 186;
    dialog.height = 65;
    dialog.controls = {
        StaticText(-1, L"difnFileName", {7, 7, 42, 8}),
        EditBox(RuxFileNameDialog::kFileNameId, {7, 22, 172, 14}, ES_AUTOHSCROLL),
        Button(IDOK, L"OK", {72, 44, 50, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"Cancel", {129, 44, 50, 14}),
    };
    return dialog;
}

// An empty text is blank too, since all_of holds for an empty range. "   " is blank, while " a "
// is not and keeps its spaces.
bool IsBlank(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return std::iswspace(c) != 0; });
}

} // namespace

RuxFileNameDialog::RuxFileNameDialog() : Dialog(FileNameTemplate()) {}

bool RuxFileNameDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    return result;
}

void RuxFileNameDialog::DoDataExchange(dialogs::DataExchange& exchange)
{
    // The member changes only once the name is accepted.
    std::wstring name = fileName;
    exchange.Text(kFileNameId, name);
    // Only saving is checked, so the dialog can open with an empty name.
    if (exchange.Saving() && IsBlank(name)) {
        exchange.Fail(kFileNameId, dialogs::TranslateText(L"sFileNameEmpty"));
        return;
    }
    fileName = std::move(name);
}

void RuxFileNameDialog::OnShowWindow(bool shown)
{
    Dialog::OnShowWindow(shown);
    if (shown)
        FocusItem(kFileNameId);
}

} // namespace rux::shell
