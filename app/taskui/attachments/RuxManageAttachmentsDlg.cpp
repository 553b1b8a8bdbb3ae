/*
 * Shows a task's attachments in a list view and runs the commands on the selected ones. The
 * constructors take the attachment list, OnInitDialog builds and fills the view, and OnCommand
 * passes each button's click to its handler. A row's number in the view serves as the index into
 * attachments_, and a successful rename or removal refills the view from the model. list_ is set
 * in OnInitDialog and cleared in OnDestroy, so the methods that use it outside OnInitDialog test
 * it for null first.
 */
#include "app/taskui/attachments/RuxManageAttachmentsDlg.h"

#include "app/taskui/attachments/AttachmentFileDialogs.h"
#include "app/taskui/attachments/AttachmentRows.h"
#include "app/taskui/attachments/RuxAddAttachmentDlg.h"
#include "app/taskui/attachments/RuxRenameAttachmentDlg.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/views/ListView.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>

namespace rux::taskui {

namespace {

using Self = RuxManageAttachmentsDlg;

dialogs::DialogTemplate ManagerTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = Self::kTemplateId;
    dialog.caption = L"sManageAttach";
    dialog.width = 316;
    dialog.height = 166;
    ControlTemplate list = StaticText(Self::kListId, L"", {7, 18, 240, 141});
    list.hidden = true; // the list view takes its place when the window opens
    dialog.controls = {
        StaticText(-1, L"sAttachments", {7, 7, 240, 8}),
        list,
        Button(Self::kOpenId, L"sOpen", {255, 18, 54, 14}, WS_TABSTOP),
        Button(Self::kSaveAsId, L"sSaveAs", {255, 36, 54, 14}, WS_TABSTOP),
        Button(Self::kAddId, L"sAdd", {255, 54, 54, 14}, WS_TABSTOP),
        Button(Self::kRenameId, L"sRename", {255, 72, 54, 14}, WS_TABSTOP),
        Button(Self::kRemoveId, L"sRemove", {255, 90, 54, 14}, WS_TABSTOP),
        Button(IDCANCEL, L"sClose", {255, 145, 54, 14}, WS_TABSTOP),
    };
    return dialog;
}

std::wstring Text(const CComBSTR& text)
{
    // A null BSTR stands for an empty string, but building a wstring from a null pointer is
    // undefined, hence the test.
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

// The file-name part of a path: what follows its last slash.
std::wstring FileNamePart(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

RuxManageAttachmentsDlg::RuxManageAttachmentsDlg(ITask* task) : Dialog(ManagerTemplate())
{
    if (task == nullptr)
        return;
    // A failed call leaves attachments_ null, which the rest of the class treats as a list that
    // cannot be read: the view stays empty and the commands return early.
    if (FAILED(task->get_Attachments(&attachments_)))
        attachments_.Release();
    if (FAILED(task->get_ID(&taskId_)))
        taskId_ = -1;
}

RuxManageAttachmentsDlg::RuxManageAttachmentsDlg(IAttachments* attachments, LONG taskId)
    : Dialog(ManagerTemplate()), attachments_(attachments), taskId_(taskId)
{
}

RuxManageAttachmentsDlg::~RuxManageAttachmentsDlg() = default;

bool RuxManageAttachmentsDlg::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    // The view is a child of the dialog's window, which owns and deletes it; it takes the
    // rectangle of the hidden kListId control.
    list_ = new dialogs::ListView(Window());
    list_->setGeometry(ItemRect(kListId));
    list_->SetFullRowSelect(true);
    list_->SetMultipleSelection(true);
    // Column widths are given for the classic dialog font, whose average character is 6 pixels wide.
    const auto width = [this](int classic) { return classic * std::max(BaseUnits().x, 6) / 6; };
    // With an average character 8 pixels wide the first column gets 180 * 8 / 6 = 240 pixels; a
    // font narrower than 6 counts as 6, so columns never shrink below the classic widths.
    list_->InsertColumn(0, dialogs::TranslateText(L"sFile"), width(180));
    list_->InsertColumn(1, dialogs::TranslateText(L"sSize"), width(70));
    list_->InsertColumn(2, dialogs::TranslateText(L"sLastModified"), width(100));
    // Qt orders focus by creation, which would put the view, made last, behind the buttons; this
    // places it just before Open.
    QWidget::setTabOrder(list_, Item(kOpenId));
    list_->show();
    // The buttons follow the selection, so every event that may change it recomputes them. The
    // handlers capture this, and the view they belong to goes with the dialog's window.
    dialogs::ListView::Handlers handlers;
    handlers.click = [this] { UpdateButtons(); };
    handlers.rightClick = [this] { UpdateButtons(); };
    handlers.rightDoubleClick = [this](int) { UpdateButtons(); };
    handlers.focusLost = [this] { UpdateButtons(); };
    handlers.selectionChanged = [this] { UpdateButtons(); };
    handlers.doubleClick = [this](int) { OnListDoubleClick(); };
    list_->SetHandlers(std::move(handlers));
    FillList();
    UpdateButtons(); // also when the fill stopped early: nothing is selected yet
    return result;
}

void RuxManageAttachmentsDlg::OnDestroy()
{
    list_ = nullptr; // the window takes its children with it
    Dialog::OnDestroy();
}

bool RuxManageAttachmentsDlg::OnCommand(int id, WORD code)
{
    // Only clicks run a command; other notifications from the same buttons go to the base class,
    // as does the Close button, which carries IDCANCEL.
    if (code != BN_CLICKED)
        return Dialog::OnCommand(id, code);
    switch (id) {
    case kOpenId: OnOpen(); return true;
    case kSaveAsId: OnSaveAs(); return true;
    case kAddId: OnAdd(); return true;
    case kRenameId: OnRename(); return true;
    case kRemoveId: OnRemove(); return true;
    default: return Dialog::OnCommand(id, code);
    }
}

void RuxManageAttachmentsDlg::FillList()
{
    if (list_ == nullptr)
        return;
    list_->DeleteAllRows();
    bool complete = false;
    // ReadAttachmentRows has finished before the first row is added, so complete is already final.
    // After a failure the rows read up to then are still shown.
    for (const AttachmentRow& row : ReadAttachmentRows(attachments_, &complete))
        AddRow(row);
    if (complete)
        UpdateButtons();
}

void RuxManageAttachmentsDlg::AddRow(const AttachmentRow& row)
{
    if (list_ != nullptr)
        list_->InsertRow(-1, {row.fileName, row.size, row.modified});
}

void RuxManageAttachmentsDlg::UpdateButtons()
{
    if (list_ == nullptr)
        return;
    // With two rows selected only Remove stays enabled; with none, all four are disabled.
    const AttachmentButtons buttons = ButtonsForSelection(list_->SelectedCount());
    EnableItem(kOpenId, buttons.open);
    EnableItem(kSaveAsId, buttons.saveAs);
    EnableItem(kRenameId, buttons.rename);
    EnableItem(kRemoveId, buttons.remove);
}

CComPtr<IAttachment> RuxManageAttachmentsDlg::FirstSelected() const
{
    CComPtr<IAttachment> attachment;
    if (list_ == nullptr || attachments_ == nullptr)
        return attachment;
    // With several rows selected the first one listed is taken. The result is null when nothing is
    // selected or the model refuses the item, so callers test it before use.
    const std::vector<int> rows = list_->SelectedRows();
    if (rows.empty() || FAILED(attachments_->Item(rows.front(), &attachment)))
        attachment.Release();
    return attachment;
}

QWidget* RuxManageAttachmentsDlg::ParentForPrompts() const
{
    // OnAdd needs no list view, so it can run before the dialog has a window; its prompt then
    // belongs to owner_.
    return HasWindow() ? Window() : owner_;
}

void RuxManageAttachmentsDlg::OnOpen()
{
    if (CComPtr<IAttachment> attachment = FirstSelected())
        attachment->Open(); // the model opens its working copy through the shell; failures are not reported
    UpdateButtons();
}

void RuxManageAttachmentsDlg::OnListDoubleClick()
{
    UpdateButtons();
    // A double click with no row selected opens nothing.
    if (list_ != nullptr && list_->SelectedCount() > 0)
        OnOpen();
}

void RuxManageAttachmentsDlg::OnSaveAs()
{
    CComPtr<IAttachment> attachment = FirstSelected();
    CComBSTR name;
    if (!attachment || FAILED(attachment->get_FileName(&name)))
        return;
    std::wstring path;
    // The attachment's own name is the proposal, and cancelling returns before anything is
    // written.
    if (!ChooseCopyDestination(ParentForPrompts(), Text(name), &path))
        return;
    CComBSTR destination(path.c_str());
    attachment->SaveAs(destination);
}

void RuxManageAttachmentsDlg::OnAdd()
{
    if (attachments_ == nullptr)
        return;
    RuxAddAttachmentDlg add;
    if (add.DoModal(ParentForPrompts()) != IDOK)
        return;
    CComBSTR path(add.path.c_str());
    // The display name is the last part of the path: "/plans/move.pdf" is added as "move.pdf".
    CComBSTR displayName(FileNamePart(add.path).c_str());
    CComPtr<IAttachment> added;
    if (FAILED(attachments_->Add(path, displayName, &added)))
        return;
    AttachmentRow row;
    // Only the new row is inserted, read back from the model so that it shows the stored name,
    // size and time. Without a refill the present rows are not cleared.
    if (ReadAttachmentRow(added, &row))
        AddRow(row);
}

void RuxManageAttachmentsDlg::OnRename()
{
    CComPtr<IAttachment> attachment = FirstSelected();
    CComBSTR name;
    if (!attachment || FAILED(attachment->get_FileName(&name)))
        return;
    // Only the stem is offered for editing and the extension is put back afterwards: for
    // "report.final.pdf" the user edits "report.final", and typing "summary" gives "summary.pdf".
    const NameParts parts = SplitAttachmentName(Text(name));
    RuxRenameAttachmentDlg rename(parts.stem);
    if (rename.DoModal(ParentForPrompts()) != IDOK)
        return;
    CComBSTR newName((rename.name + parts.extension).c_str());
    if (FAILED(attachment->Rename(newName)))
        return;
    FillList();
    // FillList skips this update when reading stops early, yet it has already cleared the old
    // rows, so the buttons are set here in either case.
    UpdateButtons();
}

void RuxManageAttachmentsDlg::OnRemove()
{
    if (list_ == nullptr || attachments_ == nullptr)
        return;
    // Each removal shifts the later attachments down, so the view is refilled to make row numbers
    // and list indices agree again.
    if (SUCCEEDED(RemoveAttachmentRows(attachments_, list_->SelectedRows())))
        FillList();
}

} // namespace rux::taskui
