/*
 * Builds the rename prompt in code and checks the typed text before closing. The name member
 * carries the data both ways: the constructor stores the offered text in it, OnInitDialog copies
 * it into the edit box, and OnOK overwrites it once AcceptRenameText has taken the text. After a
 * refusal it therefore still holds the earlier name.
 */
#include "app/taskui/attachments/RuxRenameAttachmentDlg.h"

#include "app/taskui/attachments/AttachmentRows.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/win/services/DialogServices.h"

namespace rux::taskui {

namespace {

dialogs::DialogTemplate RenameTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = RuxRenameAttachmentDlg::kTemplateId;
    dialog.caption = L"sRenameDlg";
    dialog.width = 200;
    dialog.height = 62;
    dialog.controls = {
        StaticText(-1, L"sName", {7, 7, 186, 8}),
        EditBox(RuxRenameAttachmentDlg::kNameId, {7, 18, 186, 14}, ES_AUTOHSCROLL | WS_TABSTOP),
        Button(IDOK, L"OK", {86, 41, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, L"Cancel", {143, 41, 50, 14}, WS_TABSTOP),
    };
    return dialog;
}

} // namespace

RuxRenameAttachmentDlg::RuxRenameAttachmentDlg(std::wstring currentName)
    : Dialog(RenameTemplate()), name(std::move(currentName))
{
}

bool RuxRenameAttachmentDlg::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    // Set after the translation pass, so that pass cannot alter a file name that happens to equal
    // a text key.
    SetItemText(kNameId, name);
    return result;
}

void RuxRenameAttachmentDlg::OnOK()
{
    std::wstring text = ItemText(kNameId);
    // Works on a local copy, as the check may rewrite the text it is given.
    if (AcceptRenameText(&text)) {
        name = std::move(text);
        EndDialog(IDOK);
        return;
    }
    const std::wstring message = dialogs::TranslateText(L"sInvalidFileName");
    const std::wstring caption = dialogs::TranslateText(L"sGanttChart");
    MessageBoxW(nullptr, message.c_str(), caption.c_str(), MB_OK);
}

} // namespace rux::taskui
