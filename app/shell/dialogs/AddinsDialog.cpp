/*
 * Shows a list of entries with check marks and reports which marks the user changed. The dialog
 * works on its own copy of the entries: opening fills the list from it, selecting a row looks up
 * the description there, and OK records the differences in it. All three rely on list row and
 * entry index being the same, which holds because the list box has no sort style.
 */
#include "app/shell/dialogs/AddinsDialog.h"

#include "platform/dialogs/ListControls.h"

namespace rux::shell {

namespace {

dialogs::DialogTemplate AddinsTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = AddinsDialog::kTemplateId;
    dialog.caption = L"diAddins";
    dialog.width = 246;
    dialog.height = 185;
    dialog.controls = {
        StaticText(-1, L"diAddinsClick", {7, 7, 232, 8}),
        Control(ControlKind::CheckListBox, AddinsDialog::kListId, {7, 18, 232, 86},
                LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP),
        StaticText(-1, L"diAddinsDescription", {7, 110, 232, 8}),
        EditBox(AddinsDialog::kDescriptionId, {7, 120, 232, 38}, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL),
        Button(IDOK, L"OK", {132, 164, 50, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"Cancel", {189, 164, 50, 14}),
    };
    return dialog;
}

} // namespace

AddinsDialog::AddinsDialog(std::vector<Entry> entries) : Dialog(AddinsTemplate()), entries_(std::move(entries)) {}

bool AddinsDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    QWidget* list = Item(kListId);
    for (const Entry& entry : entries_) {
        const int index = dialogs::AddString(list, entry.friendlyName);
        dialogs::SetItemCheck(list, index, entry.connected ? BST_CHECKED : BST_UNCHECKED);
    }
    return result;
}

bool AddinsDialog::OnCommand(int id, WORD code)
{
    if (id != kListId || code != LBN_SELCHANGE)
        return Dialog::OnCommand(id, code);
    const int index = dialogs::CurrentIndex(Item(kListId));
    // Without a selection the index is negative, and the description box is emptied.
    const bool valid = index >= 0 && index < static_cast<int>(entries_.size());
    SetItemText(kDescriptionId, valid ? entries_[std::size_t(index)].description : std::wstring());
    return true;
}

void AddinsDialog::OnOK()
{
    QWidget* list = Item(kListId);
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        // Only differences are recorded and connected keeps its old value: an entry with connected
        // true and its box now cleared gets toggle true, an untouched one stays false.
        const bool checked = dialogs::ItemCheck(list, static_cast<int>(index)) == BST_CHECKED;
        if (checked != entries_[index].connected)
            entries_[index].toggle = true;
    }
    Dialog::OnOK();
}

} // namespace rux::shell
