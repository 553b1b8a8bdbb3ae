/*
 * Edits a map of named values in a hosted two-column spreadsheet, names on the left and values on
 * the right. FillSheet copies the map into the sheet and offers the caller's selection as a new
 * value if no entry holds it yet. While the user types, CellChanged keeps count_ equal to the
 * number of rows in use, with one open name cell below them. The map itself is rewritten only in
 * OnOK, from rows 1 to count_, so leaving the dialog any other way doesn't alter it here.
 */
#include "app/options/projectgrid/NamedReferencesDialog.h"

#include "common/settings/Translator.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/spread/control/SpreadInterfaces.h"

#include <algorithm>

using rux::common::Translator;

namespace rux::projectgrid {

namespace spread = sheethost::spread;

namespace {

dialogs::DialogTemplate NamedReferencesTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = NamedReferencesDialog::kTemplateId;
    dialog.caption = L"diVariables";
    dialog.width = 260;
    dialog.height = 200;
    dialog.resizable = true;
    dialog.controls =
        sheethost::HostedSpreadsheet::SheetWithButtons(NamedReferencesDialog::kSpreadsheetId, {7, 7, 246, 166});
    return dialog;
}

} // namespace

NamedReferencesDialog::NamedReferencesDialog(ICustomNamesMap* names, std::wstring selection)
    : Dialog(NamedReferencesTemplate()), names_(names), selection_(std::move(selection))
{
}

// Destroy is called here as well as in OnDestroy, so the sheet is also released when the dialog
// object goes away without its window having been destroyed first.
NamedReferencesDialog::~NamedReferencesDialog()
{
    sheet_.Destroy();
}

bool NamedReferencesDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    // The handler captures this, so the sheet must not raise events after the dialog is gone. Of
    // the event's arguments, the first is the column and the second the row.
    sheet_.Create(Item(kSpreadsheetId), [this](DISPID id, DISPPARAMS& arguments) {
        if (id == SpreadEvent::Change)
            CellChanged(sheethost::HostedSpreadsheet::EventArgument(arguments, 0),
                        sheethost::HostedSpreadsheet::EventArgument(arguments, 1));
    });
    FillSheet();
    TranslateDialog();
    return result;
}

void NamedReferencesDialog::OnDestroy()
{
    sheet_.Destroy();
    Dialog::OnDestroy();
}

// Moves the sheet's current address to the cell, so code that sets properties afterwards must
// address its own target again.
void NamedReferencesDialog::MakeEditCell(LONG col, LONG row)
{
    const sheethost::SpreadsheetCalls& sheet = sheet_.Calls();
    sheet.Address(col, row);
    sheet.Put(spread::CellType, spread::EditCell);
}

void NamedReferencesDialog::FillSheet()
{
    const sheethost::SpreadsheetCalls& sheet = sheet_.Calls();
    if (!sheet)
        return;
    LONG count = 0;
    if (names_)
        names_->get_CustomNamesCount(&count);
    sheet.Put(spread::MaxCols, 2);
    // Every name, the offered one and the row for a further name fit, however many names the map holds.
    sheet.Put(spread::MaxRows, int(std::max(kRows, count + 2)));
    sheet.PutIndexed(spread::ColWidth, {1}, 22.4);
    sheet.PutIndexed(spread::ColWidth, {2}, 22.4);
    // The whole sheet is made static first, and MakeEditCell then opens single cells, so rows
    // beyond the entry row can't be typed into.
    sheet.Address(-1, -1);
    sheet.Put(spread::CellType, spread::StaticCell);
    sheet.Put(spread::Col, 1);
    sheet.Put(spread::Col2, 2);
    sheet.Put(spread::Row, 0);
    sheet.Put(spread::Row2, 0);
    sheet.Put(spread::BlockText, Translator::Translate(L"sParamsCaption").c_str());

    LONG found = 0;
    for (LONG row = 1; row <= count; ++row) {
        MakeEditCell(2, row);
        MakeEditCell(1, row);
        CComBSTR name;
        CComBSTR value;
        // Sheet rows start at 1 because row 0 is the header, while the map counts from 0.
        names_->GetParameterByIndex(row - 1, &name, &value);
        const std::wstring valueText = value ? std::wstring(value) : std::wstring();
        // If several names share the selected value, the last one wins and becomes the active
        // cell.
        if (valueText == selection_)
            found = row;
        sheet.SetCellText(1, row, name ? std::wstring(name) : std::wstring());
        sheet.SetCellText(2, row, valueText);
    }
    if (found != 0) {
        sheet.Call(spread::SetActiveCell, {1, int(found)});
    } else {
        // With three names and no match, row 4 is offered as "Variable4" with the selection as its
        // value, count_ becomes 4 and row 5 is the open entry row.
        const LONG added = count + 1;
        MakeEditCell(1, added);
        MakeEditCell(2, added);
        sheet.SetCellText(1, added, L"Variable" + std::to_wstring(added));
        sheet.SetCellText(2, added, selection_);
        count = added;
    }
    count_ = count;
    // Only the name cell is opened; the value cell beside it stays static until CellChanged sees a
    // name entered.
    MakeEditCell(1, count_ + 1);
    sheet.Put(spread::EditModeReplace, true);
}

void NamedReferencesDialog::CellChanged(LONG col, LONG row)
{
    const sheethost::SpreadsheetCalls& sheet = sheet_.Calls();
    if (col != 1 || !sheet)
        return;
    // A change in the entry row turns it into a used row. With count_ at 4, a name in row 5 opens
    // its value cell, opens the name cell of row 6 and raises count_ to 5.
    if (row == count_ + 1) {
        if (row + 1 > sheet.GetLong(spread::MaxRows))
            sheet.Put(spread::MaxRows, int(row + 1));
        MakeEditCell(2, row);
        MakeEditCell(1, row + 1);
        // Clearing the name of a used row removes the whole row, value included. The count drops
        // with it, so the entry row, which moves up by one, is again at count_ + 1.
        ++count_;
    } else if (row >= 1 && row <= count_ && sheet.CellText(1, row).empty()) {
        count_ = count_ > 0 ? count_ - 1 : 0;
        sheet.Call(spread::DeleteRows, {int(row), 1});
    }
}

void NamedReferencesDialog::OnOK()
{
    const sheethost::SpreadsheetCalls& sheet = sheet_.Calls();
    if (names_ && sheet) {
        // The map is emptied first because rows may have been renamed or deleted, and setting the
        // remaining ones alone would leave the old names behind.
        names_->ClearCustomNamesMap();
        for (LONG row = 1; row <= count_; ++row) {
            names_->SetParameter(CComBSTR(sheet.CellText(1, row).c_str()), CComBSTR(sheet.CellText(2, row).c_str()));
        }
    }
    Dialog::OnOK();
}

} // namespace rux::projectgrid
