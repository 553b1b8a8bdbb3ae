/*
 * Runs the dialog that picks a cell type and, for numbers and dates, one further option. A fixed
 * table drives it: each row holds the type number, the translation keys and the option controls to
 * show. On opening, the caller's cellType is looked up in that table and its row is displayed.
 * Later, list, combo and edit notifications write straight into the public fields, so these change
 * while the dialog is still open and not only on OK.
 */
#include "app/options/projectgrid/CellTypeDialog.h"

#include "common/settings/Translator.h"
#include "common/text/TextValues.h"
#include "platform/controls/CommonControls.h"
#include "platform/dialogs/ListControls.h"

#include <array>

using rux::common::Translator;

namespace rux::projectgrid {

namespace {

struct TypeEntry {
    const wchar_t* key;
    LONG type;
    const wchar_t* optionCaption; // null: the caption is hidden
    bool dateFormats;
    bool decimalPlaces;
    const wchar_t* description;
};

// The order here is the order of the list box, because OnInitDialog adds the entries one by one
// and the box has no sorting style. OnCommand relies on this when it uses the selected list index
// as an index into this table.
constexpr std::array<TypeEntry, 4> kEntries{{
    {L"sCellTypeString", 1, nullptr, false, false, L"sMainFormat"},
    {L"sCellTypeNumber", 13, L"sNumberCaption", false, true, L"sNumberFormat"},
    {L"sCellTypeCurrency", 12, nullptr, false, false, L"sCurrencyFormat"},
    {L"sCellTypeDate", 0, L"sDateCaption", true, false, L"sDataFormat"},
}};

// The position of a key is the value kept in dateFormat, so reordering these changes the meaning
// of numbers callers already hold.
constexpr std::array<const wchar_t*, 4> kDateFormats{L"sDefaultDurUnit", L"sDDMMYY", L"sMMDDYY", L"sYYMMDD"};

dialogs::DialogTemplate CellTypeTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = CellTypeDialog::kTemplateId;
    dialog.caption = L"diCellType";
    dialog.width = 250;
    dialog.height = 130;
    // The date combo and the decimal edit box start at the same point, 95, 30. This works because
    // no table entry sets both dateFormats and decimalPlaces, so ShowEntry shows at most one of
    // them.
    dialog.controls = {
        StaticText(-1, L"diCellTypeList", {7, 7, 80, 8}),
        ListBox(CellTypeDialog::kTypeListId, {7, 18, 80, 84}, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP),
        StaticText(CellTypeDialog::kOptionCaptionId, L"", {95, 18, 148, 8}),
        ComboBox(CellTypeDialog::kDateFormatsId, {95, 30, 148, 80}, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        EditBox(CellTypeDialog::kDecimalPlacesId, {95, 30, 40, 14}, ES_AUTOHSCROLL | WS_TABSTOP),
        StaticText(CellTypeDialog::kDescriptionId, L"", {95, 52, 148, 50}),
        Button(IDOK, L"diOK", {139, 109, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, L"diCancel", {193, 109, 50, 14}, WS_TABSTOP),
    };
    return dialog;
}

std::wstring Tr(std::wstring_view key)
{
    return Translator::Translate(key);
}

} // namespace

CellTypeDialog::CellTypeDialog() : Dialog(CellTypeTemplate()) {}

int CellTypeDialog::EntryOfType(LONG type)
{
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        if (kEntries[i].type == type)
            return static_cast<int>(i);
    }
    return -1;
}

bool CellTypeDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    QWidget* types = Item(kTypeListId);
    for (const TypeEntry& entry : kEntries)
        dialogs::AddString(types, Tr(entry.key));
    // A type outside the table gives -1: nothing is selected, ShowEntry is skipped, and cellType
    // keeps the caller's value until the user picks an entry.
    const int entry = EntryOfType(cellType);
    if (entry >= 0) {
        dialogs::SetCurrentIndex(types, entry);
        ShowEntry(entry);
    }
    QWidget* formats = Item(kDateFormatsId);
    dialogs::ResetContent(formats);
    for (const wchar_t* key : kDateFormats)
        dialogs::AddString(formats, Tr(key));
    dialogs::SetCurrentIndex(formats, static_cast<int>(dateFormat));
    TranslateDialog();
    if (entry >= 0)
        ShowEntry(entry); // the option texts are set after the template's keys are translated
    return result;
}

// The entry must be a valid table index, since it is not checked here; both callers test it first.
// Controls the entry doesn't use are hidden, but the values behind them are kept.
void CellTypeDialog::ShowEntry(int entry)
{
    const TypeEntry& shown = kEntries[static_cast<std::size_t>(entry)];
    ShowItem(kOptionCaptionId, shown.optionCaption != nullptr);
    if (shown.optionCaption != nullptr)
        SetItemText(kOptionCaptionId, Tr(shown.optionCaption));
    ShowItem(kDateFormatsId, shown.dateFormats);
    ShowItem(kDecimalPlacesId, shown.decimalPlaces);
    if (shown.decimalPlaces)
        SetItemText(kDecimalPlacesId, std::to_wstring(decimalPlaces));
    SetItemText(kDescriptionId, Tr(shown.description));
}

bool CellTypeDialog::OnCommand(int id, WORD code)
{
    if (id == kTypeListId && code == LBN_SELCHANGE) {
        const int entry = dialogs::CurrentIndex(Item(kTypeListId));
        // The lower bound covers a list without a selection, and the upper one protects the table
        // access below.
        if (entry >= 0 && entry < static_cast<int>(kEntries.size())) {
            // Picking the second row gives entry 1, so cellType becomes 13 and ShowEntry reveals
            // the decimal places box.
            cellType = kEntries[static_cast<std::size_t>(entry)].type;
            ShowEntry(entry);
        }
        return true;
    }
    if (id == kDateFormatsId && code == CBN_SELCHANGE) {
        dateFormat = dialogs::CurrentIndex(Item(kDateFormatsId));
        return true;
    }
    if (id == kDecimalPlacesId && code == EN_CHANGE) {
        LONG places = 0;
        rux::common::ParseInteger(ItemText(kDecimalPlacesId).c_str(), places);
        decimalPlaces = places;
        return true;
    }
    return Dialog::OnCommand(id, code);
}

} // namespace rux::projectgrid
