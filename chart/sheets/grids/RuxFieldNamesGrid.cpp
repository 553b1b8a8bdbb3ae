/*
 * Lays out and runs the sheet on page 2 that lists the fields, one a row, and stores what the user
 * types into it. Setup gives the page its fixed look, while SetSheet sets the widths again and
 * calls FillRows to copy the fields in. A finished edit reaches EditMode, which reads the cell
 * back, stores it in the field, saves the parameters and moves the active cell. Rows count from 1
 * and the field collection from 0, so row 4 is item 3.
 */
#include "chart/sheets/grids/RuxFieldNamesGrid.h"

#include "chart/sheets/grids/ISheetsOwner.h"
#include "common/settings/Translator.h"
#include "platform/oleaut/text/ComBstr.h"

using rux::common::Translator;

namespace rux::sheets {

namespace {

// The three bytes are equal, 0xC8C8C8, so the order of the colour channels does not matter.
constexpr LONG kGrey = 200 | (200 << 8) | (200 << 16);

} // namespace

LONG RuxFieldNamesGrid::RowCount()
{
    LONG count = 0;
    // A missing collection and a failed count both read as no fields, which makes BeforeEditMode
    // cancel editing from row 1 on.
    if (fields_ == nullptr || FAILED(fields_->get_Count(&count)))
        return 0;
    return count;
}

void RuxFieldNamesGrid::Setup()
{
    const SpreadCalls calls = Calls();
    const std::wstring font = SettingsFontName(3);
    calls.Call(513, {CComVariant(short(2))});
    // The working sheet must be page 2 before the puts that follow, since they carry no page of
    // their own.
    calls.SetWorkingSheet(2);
    calls.Put(385, CComVariant(Translator::Translate(L"sField_NamesPage").c_str()));
    calls.Address(1, -1);
    calls.Put(209, CComVariant(font.c_str()));
    calls.Put(18, I4(SpreadCellType::StaticText));
    calls.Address(-1, -1);
    calls.Put(209, CComVariant(font.c_str()));
    // Columns 1 to 3 of row 0 are set as the block first; the single caption text put below then
    // serves all three headers.
    calls.Put(22, I4(1));
    calls.Put(23, I4(3));
    calls.Put(102, I4(0));
    calls.Put(103, I4(0));
    calls.Put(20, CComVariant(Translator::Translate(L"sFieldNamesCaption").c_str()));
    calls.Put(67, I4(3));
    const double widths[] = {25.0, 25.0, 60.0};
    for (LONG col = 1; col <= 3; ++col)
        calls.Put(217, CComVariant(widths[col - 1]), {I4(col)});
    calls.Address(1, -1);
    calls.Put(209, CComVariant(font.c_str()));
    calls.Put(207, CComVariant(true));
    calls.Put(18, I4(SpreadCellType::StaticText));
    calls.Address(-1, 0);
    calls.Put(209, CComVariant(font.c_str()));
    calls.Put(207, CComVariant(true));
    calls.Address(3, -1);
    calls.Put(209, CComVariant(font.c_str()));
}

void RuxFieldNamesGrid::SetSheet()
{
    const SpreadCalls calls = Calls();
    calls.SetWorkingSheet(2);
    // Redrawing stays off while the rows are filled and comes back on as the last step.
    calls.Put(98, CComVariant(false));
    const double widths[] = {25.0, 25.0, 60.0};
    for (LONG col = 1; col <= 3; ++col)
        calls.Put(217, CComVariant(widths[col - 1]), {I4(col)});
    FillRows();
    calls.Put(10, CComVariant(false));
    calls.Put(397, CComVariant(false));
    calls.Put(98, CComVariant(true));
}

void RuxFieldNamesGrid::FillRows()
{
    const SpreadCalls calls = Calls();
    calls.SetWorkingSheet(2);
    LONG count = 0;
    if (fields_ == nullptr || FAILED(fields_->get_Count(&count)))
        return;
    // The first field that cannot be read ends the filling; the rows written before it stay.
    for (LONG i = 1; i <= count; ++i) {
        CComPtr<IField> field;
        CComBSTR variable, caption, text;
        RuxFieldType type = ftString;
        if (FAILED(fields_->Item(i - 1, &field)) || field == nullptr || FAILED(field->get_Variable(&variable)) ||
            FAILED(field->get_Caption(&caption)) || FAILED(field->get_Text(&text)))
            return;
        calls.Call(269, {I4(1), I4(i), CComVariant(BstrText(variable).c_str())});
        calls.Call(269, {I4(2), I4(i), CComVariant(BstrText(caption).c_str())});
        calls.Call(269, {I4(3), I4(i), CComVariant(BstrText(text).c_str())});
        // The cell type and colour below go to the cell addressed here, so this must precede the
        // switch.
        calls.Address(3, i);
        if (FAILED(field->get_Type(&type)))
            return;
        switch (type) {
        case ftString: calls.Put(18, I4(SpreadCellType::Edit)); break;
        case ftPercent:
            calls.Put(18, I4(SpreadCellType::ComboBox));
            calls.Put(146, CComVariant(false));
            calls.Put(148, CComVariant(Translator::Translate(L"sPercentDoneControl").c_str()));
            break;
        case ftDate:
            calls.Put(18, I4(SpreadCellType::StaticText));
            // Replaces the field's own text, written to column 3 just above, with the translated
            // marker.
            calls.Call(269, {I4(3), I4(i), CComVariant(Translator::Translate(L"sCalendarControl").c_str())});
            calls.Put(-501, I4(kGrey));
            break;
        default:
            calls.Put(18, I4(SpreadCellType::StaticText));
            calls.Put(-501, I4(kGrey));
            break;
        }
    }
}

void RuxFieldNamesGrid::BeforeEditMode(LONG, LONG row, LONG, VARIANT*, VARIANT* cancel)
{
    if (cancel == nullptr)
        return;
    VariantClear(cancel);
    cancel->vt = VT_BOOL;
    // With 5 fields, row 5 may be edited and row 6 is cancelled.
    cancel->boolVal = row > RowCount() ? VARIANT_TRUE : VARIANT_FALSE;
}

void RuxFieldNamesGrid::EditMode(LONG col, LONG row, SHORT mode, VARIANT_BOOL changeMade)
{
    RuxGridTemplate::EditMode(col, row, mode, changeMade);
    const SpreadCalls calls = Calls();
    calls.Put(46, I4(0));
    // Mode 1 commits nothing; the other modes go on to store the cell.
    if (mode == 1)
        return;
    LONG count = 0;
    if (fields_ == nullptr || FAILED(fields_->get_Count(&count)) || row < 1 || row > count)
        return;
    CComPtr<IField> field;
    if (FAILED(fields_->Item(row - 1, &field)) || field == nullptr)
        return;
    CComBSTR text(VariantAsText(ReadCell(col, row)).c_str());
    if (col == 2) {
        if (FAILED(field->put_Caption(text)))
            return;
        if (refreshCaptions_)
            refreshCaptions_();
        // The callback works on other sheets and may leave another page selected, while the move
        // at the end must act on page 2.
        calls.SetWorkingSheet(2);
    } else if (col == 3) {
        if (FAILED(field->put_Text(text)))
            return;
    } else {
        // Column 1, the variable, is never written back, so it causes neither a save nor a move.
        return;
    }
    if (owner_ != nullptr)
        owner_->SaveParams();
    MoveByEnterDirection(col, row);
}

void RuxFieldNamesGrid::MoveByEnterDirection(LONG col, LONG row)
{
    // From column 2, row 4, mode 2 goes to row 5 and mode 1 to column 3; with other modes the cell
    // stays.
    if (enterMode_ == 2)
        Calls().Call(480, {I4(col), I4(row + 1)});
    else if (enterMode_ == 1)
        Calls().Call(480, {I4(col + 1), I4(row)});
}

bool RuxFieldNamesGrid::KeyDown(SHORT keyCode, SHORT shift)
{
    RuxGridTemplate::KeyDown(keyCode, shift);
    const SpreadCalls calls = Calls();
    if (keyCode == 46) {
        LONG col = calls.GetLong(2, -1);
        LONG row = calls.GetLong(3, -1);
        calls.Address(col, row);
        // Only an edit cell is cleared and committed: a static cell shows a
        // text that is not the field's own (the date fields' marker). Delete is
        // the sheet's in any case, so no other cell is emptied without its field.
        if (calls.GetLong(18, -1) != SpreadCellType::Edit)
            return true;
        // The cell is emptied before EditMode runs, because EditMode takes the new value from the
        // cell.
        calls.Put(-517, CComVariant(L""));
        EditMode(col, row, 0, VARIANT_TRUE);
        return true;
    }
    if (keyCode == 13) {
        LONG col = calls.GetLong(2, -1);
        LONG row = calls.GetLong(3, -1);
        calls.Address(col, row);
        LONG type = calls.GetLong(18, -1);
        // These cells are moved on from here. Unlike MoveByEnterDirection, each mode but 1 moves
        // down.
        if (type == SpreadCellType::StaticText || type == SpreadCellType::Picture) {
            if (enterMode_ == 1)
                calls.Call(480, {I4(col + 1), I4(row)});
            else
                calls.Call(480, {I4(col), I4(row + 1)});
        }
    }
    return false;
}

} // namespace rux::sheets
