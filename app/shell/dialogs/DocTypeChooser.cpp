/*
 * Lets the user pick one name from a sorted list and returns its position in the caller's unsorted
 * order. Each row carries that position as item data, written when the list is filled and read
 * back when the dialog's data is saved, so display order never reaches the caller. Choose wraps
 * the whole run, from picking the template to returning the result.
 */
#include "app/shell/dialogs/DocTypeChooser.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/ListControls.h"

namespace rux::shell {

namespace {

dialogs::DialogTemplate ChooserTemplate(int templateId)
{
    using namespace dialogs;
    const bool exporting = templateId == DocTypeChooser::kExportTemplateId;
    DialogTemplate dialog;
    dialog.id = templateId;
    dialog.caption = exporting ? L"diExportDocument" : L"diCreateNewDocument";
    dialog.width = 220;
    dialog.height = 93;
    dialog.controls = {
        StaticText(-1, exporting ? L"diedChooseType" : L"dicndChooseTypeDoc", {7, 7, 150, 8}),
        ListBox(DocTypeChooser::kListId, {7, 18, 150, 68}, LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL),
        Button(IDOK, L"diOK", {163, 18, 50, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"diCancel", {163, 36, 50, 14}),
    };
    return dialog;
}

} // namespace

DocTypeChooser::DocTypeChooser(int templateId, std::vector<std::wstring> names)
    : Dialog(ChooserTemplate(templateId)), names_(std::move(names))
{
}

bool DocTypeChooser::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    QWidget* list = Item(kListId);
    // The list sorts the names; each keeps its position in the caller's list.
    for (std::size_t position = 0; position < names_.size(); ++position)
        dialogs::SetItemData(list, dialogs::AddString(list, names_[position]), static_cast<LONG_PTR>(position));
    // The caller's first name (the program's own type) is selected, wherever sorting put it.
    int first = 0;
    // Searches only after every name is in, since later insertions can shift earlier rows. For the
    // names "Text", "Archive" the rows become Archive (data 1) and Text (data 0), so row 1 is
    // selected.
    for (int row = 0; row < dialogs::ItemCount(list); ++row)
        if (dialogs::ItemData(list, row) == 0)
            first = row;
    dialogs::SetCurrentIndex(list, first);
    TranslateDialog();
    return result;
}

void DocTypeChooser::DoDataExchange(dialogs::DataExchange& exchange)
{
    // Data flows only out of the dialog here; OnInitDialog has already set the selection.
    if (!exchange.Saving())
        return;
    const int row = dialogs::CurrentIndex(Item(kListId));
    // With no row selected, chosen_ keeps its previous value.
    if (row >= 0)
        chosen_ = static_cast<int>(dialogs::ItemData(Item(kListId), row));
}

bool DocTypeChooser::OnCommand(int id, WORD code)
{
    // A double click on a name counts as pressing OK.
    if (id == kListId && code == LBN_DBLCLK) {
        OnOK();
        return true;
    }
    return Dialog::OnCommand(id, code);
}

int DocTypeChooser::Choose(HWND owner, std::wstring_view captionKey, const std::vector<std::wstring>& names)
{
    // Any key other than diExportDocument gives the new-document template. The result is -1 unless
    // the dialog ends with OK.
    DocTypeChooser dialog(captionKey == L"diExportDocument" ? kExportTemplateId : kNewTemplateId, names);
    if (dialog.DoModal(dialogs::OwnerWidget(owner)) != IDOK)
        return -1;
    return dialog.Chosen();
}

} // namespace rux::shell
