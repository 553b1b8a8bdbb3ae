/*
 * Asks for the path of a file to attach and hands back one that existed when OK was pressed.
 * OnInitDialog puts the path member into the edit box, Browse may replace the box's text, and OnOK
 * copies the text back, so a caller reads path after DoModal returns IDOK.
 */
#include "app/taskui/attachments/RuxAddAttachmentDlg.h"

#include "app/taskui/attachments/AttachmentFileDialogs.h"

#include "common/files/WidePath.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/win/services/DialogServices.h"

#include <filesystem>

namespace rux::taskui {

namespace {

dialogs::DialogTemplate AddTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = RuxAddAttachmentDlg::kTemplateId;
    dialog.caption = L"sAddAttachmentDlg";
    dialog.width = 260;
    dialog.height = 62;
    dialog.controls = {
        StaticText(-1, L"sAddAttachFile", {7, 7, 190, 8}),
        EditBox(RuxAddAttachmentDlg::kPathId, {7, 18, 190, 14}, ES_AUTOHSCROLL | WS_TABSTOP),
        Button(RuxAddAttachmentDlg::kBrowseId, L"sBrowse", {203, 18, 50, 14}, WS_TABSTOP),
        Button(IDOK, L"OK", {146, 41, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, L"Cancel", {203, 41, 50, 14}, WS_TABSTOP),
    };
    return dialog;
}

} // namespace

RuxAddAttachmentDlg::RuxAddAttachmentDlg() : Dialog(AddTemplate()) {}

bool RuxAddAttachmentDlg::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    SetItemText(kPathId, path);
    return result;
}

bool RuxAddAttachmentDlg::OnCommand(int id, WORD code)
{
    if (id == kBrowseId && code == BN_CLICKED) {
        OnBrowse();
        return true;
    }
    return Dialog::OnCommand(id, code);
}

void RuxAddAttachmentDlg::OnBrowse()
{
    std::wstring chosen;
    // Cancelling the file dialog leaves the typed text alone.
    if (ChooseFileToAttach(Window(), &chosen))
        SetItemText(kPathId, chosen);
}

void RuxAddAttachmentDlg::OnOK()
{
    const std::wstring text = ItemText(kPathId);
    std::error_code ignored;
    // With an error code argument, exists returns false instead of throwing when the path cannot
    // be examined, so such a path is refused like an absent one.
    if (!text.empty() && std::filesystem::exists(rux::common::PathFromWide(text), ignored)) {
        path = text;
        EndDialog(IDOK);
        return;
    }
    // EndDialog is not called on this way, so the box keeps its text for correcting and path keeps
    // its old value.
    const std::wstring message = dialogs::TranslateText(L"sFileNotExists");
    const std::wstring caption = dialogs::TranslateText(L"sGanttChart");
    MessageBoxW(nullptr, message.c_str(), caption.c_str(), MB_OK);
}

} // namespace rux::taskui
