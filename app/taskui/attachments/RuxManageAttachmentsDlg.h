#pragma once
// The attachment manager of a task: its attached files listed with their size
// and last change, opened, saved elsewhere, added, renamed and removed. Every
// change goes straight to the task's attachment list, so closing undoes
// nothing. Removing asks nothing. The add step also runs on its own, without
// the manager's window, for the add-attachment command.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/dialogs/Dialog.h"

namespace rux::dialogs {
class ListView;
}

namespace rux::taskui {

struct AttachmentRow;

class RuxManageAttachmentsDlg : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 3004;
    static constexpr int kListId = 3006;
    static constexpr int kOpenId = 3007;
    static constexpr int kSaveAsId = 3008;
    static constexpr int kAddId = 3009;
    static constexpr int kRenameId = 3010;
    static constexpr int kRemoveId = 3011;

    // Reads the task's attachment list and ID; the task itself is not kept.
    explicit RuxManageAttachmentsDlg(ITask* task);
    // The same over a list and ID read already (null list: the task gives none).
    RuxManageAttachmentsDlg(IAttachments* attachments, LONG taskId);
    ~RuxManageAttachmentsDlg() override;

    // Asks for a file and attaches it under its own name; a row is added when the list is shown.
    void OnAdd();
    // The window the add and rename prompts belong to while the manager shows none.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    // The list of the shown manager; null before its window exists.
    dialogs::ListView* List() const { return list_; }
    IAttachments* Attachments() const { return attachments_; }
    LONG TaskId() const { return taskId_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;
    void OnDestroy() override;

private:
    // Fills the list anew; the buttons follow only when every row was read.
    void FillList();
    void AddRow(const AttachmentRow& row);
    void UpdateButtons();
    void OnOpen();
    void OnSaveAs();
    void OnRename();
    void OnRemove();
    void OnListDoubleClick();
    // The attachment of the first selected row; null when none is selected or the list refuses it.
    CComPtr<IAttachment> FirstSelected() const;
    QWidget* ParentForPrompts() const;

    CComPtr<IAttachments> attachments_;
    LONG taskId_ = -1;
    dialogs::ListView* list_ = nullptr;
    QWidget* owner_ = nullptr;
};

} // namespace rux::taskui
