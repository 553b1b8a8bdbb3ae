/*
 * Turns a key press on a user sheet into grid calls. RunSheetKey picks the command; the helpers
 * address the active cell or selected block through the grid's current column and row, which they
 * leave changed.
 */
#include "addins/sheets/folioset/UserSheetKeys.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

using rux::formulas::FormulaCellList;

namespace rux::sheets {

namespace {

using FontGetter = HRESULT (IGrid::*)(VARIANT_BOOL*);
using FontSetter = HRESULT (IGrid::*)(VARIANT_BOOL);

struct Block {
    LONG col = 0, row = 0, col2 = 0, row2 = 0;
};

Block SelectedBlock(IGrid* sheet)
{
    Block block;
    sheet->get_SelBlockCol(&block.col);
    sheet->get_SelBlockCol2(&block.col2);
    sheet->get_SelBlockRow(&block.row);
    sheet->get_SelBlockRow2(&block.row2);
    return block;
}

// The block addressed, the style read at its first cell and its complement put on the whole block.
void ToggleFont(IGrid* sheet, FontGetter get, FontSetter put)
{
    // The first corner must be set before the style is read, because the getter works on the
    // addressed cell.
    const Block block = SelectedBlock(sheet);
    sheet->put_Col(block.col);
    sheet->put_Row(block.row);
    sheet->put_Col2(block.col2);
    sheet->put_Row2(block.row2);
    VARIANT_BOOL value = VARIANT_FALSE;
    (sheet->*get)(&value);
    // Block mode is on only around the write, so the style lands on the whole block. If the first
    // cell is bold and the rest are not, the entire block turns plain.
    sheet->put_BlockMode(VARIANT_TRUE);
    (sheet->*put)(value == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE);
    sheet->put_BlockMode(VARIANT_FALSE);
    sheet->put_EditMode(VARIANT_FALSE);
}

void AtActiveCell(IGrid* sheet, LONG& col, LONG& row)
{
    col = 0;
    row = 0;
    sheet->get_ActiveCol(&col);
    sheet->get_ActiveRow(&row);
    sheet->put_Col(col);
    sheet->put_Row(row);
}

void DeleteKey(IGrid* sheet, FormulaCellList& formulas)
{
    LONG col = 0, row = 0;
    AtActiveCell(sheet, col, row);
    VARIANT_BOOL editing = VARIANT_FALSE;
    sheet->get_EditMode(&editing);
    if (editing != VARIANT_TRUE) {
        const Block block = SelectedBlock(sheet);
        sheet->ClearRange(block.col, block.row, block.col2, block.row2, VARIANT_FALSE);
    }
    // Only the active cell leaves the list, even when a larger block was cleared.
    formulas.Remove({col, row});
}

void EnterKey(IGrid* sheet)
{
    LONG col = 0, row = 0;
    AtActiveCell(sheet, col, row);
    CComBSTR text;
    sheet->get_Text(&text);
    const std::wstring typed = text.m_str == nullptr ? L"" : std::wstring(text.m_str, text.Length());
    // A lone equals sign is not written back; edit mode still follows.
    if (typed != L"=")
        sheet->SetText(col, row, CComVariant(typed.c_str()));
    sheet->put_EditEnterAction(0);
    sheet->put_EditMode(VARIANT_TRUE);
}

} // namespace

void RunSheetKey(IGrid* sheet, SHORT key, SHORT shift, FormulaCellList& formulas)
{
    // The shift state must equal 2 exactly, so Control together with another modifier toggles
    // nothing. Delete and Enter ignore it.
    if (shift == kControlShift && key == L'B')
        ToggleFont(sheet, &IGrid::get_FontBold, &IGrid::put_FontBold);
    else if (shift == kControlShift && key == L'I')
        ToggleFont(sheet, &IGrid::get_FontItalic, &IGrid::put_FontItalic);
    else if (shift == kControlShift && key == L'U')
        ToggleFont(sheet, &IGrid::get_FontUnderline, &IGrid::put_FontUnderline);
    else if (key == kDeleteKey)
        DeleteKey(sheet, formulas);
    else if (key == kEnterKey)
        EnterKey(sheet);
}

} // namespace rux::sheets
