/*
 * Works one built-in page through numbered spreadsheet members reached with Calls(). Two arrays
 * carry the state: map_ gives the spreadsheet column of each logical column, and columnFields_
 * gives the field each column shows. ColumnMoved and SetCellVector rewrite the map, and
 * GetCellVector turns it into text. AssignColumn records a column's field, which LeaveCell later
 * looks up to choose the type of the cell being entered. Many members act on the currently
 * addressed cell of the working sheet, so an Address call or a row and column selection has to
 * come first.
 */
#include "chart/sheets/grids/RuxGridTemplate.h"

#include "chart/sheets/grids/ISheetsOwner.h"
#include "common/settings/TraceLog.h"
#include "common/settings/Translator.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextValues.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>
#include <cwchar>
#include <set>
#include <vector>

using rux::common::Translator;
using rux::common::WriteLogLine;

namespace rux::sheets {

namespace {

// A width with five significant digits and a point whatever the user's locale, since the
// vector is stored and lists its numbers with commas; a whole number keeps its point ("9.").
std::wstring WidthText(double width)
{
    // The point also tells SetCellVector that the text holds widths: were 9 written as "9", a
    // vector of whole widths would be read as column numbers alone. A number in exponent form is
    // left as it is.
    std::wstring text = rux::common::FormatDouble(width, 5);
    if (text.find_first_of(L".e") == std::wstring::npos)
        text += L'.';
    return text;
}

// The width starts at 0, so a token from which the reader stores nothing yields 0.
double StoredWidth(const std::wstring& token)
{
    double width = 0;
    rux::common::ReadLeadingDouble(token.c_str(), width);
    return width;
}

} // namespace

// Starts with the identity map: logical column i is shown in spreadsheet column i until
// ColumnMoved or SetCellVector changes it.
RuxGridTemplate::RuxGridTemplate()
{
    for (int i = 0; i < MapSize; ++i)
        map_[i] = i;
}

RuxGridTemplate::~RuxGridTemplate() = default;

void RuxGridTemplate::SetAlwaysRight(VARIANT_BOOL value)
{
    if (value == VARIANT_TRUE)
        enterMode_ = 1;
}

void RuxGridTemplate::SetAlwaysDown(VARIANT_BOOL value)
{
    if (value == VARIANT_TRUE)
        enterMode_ = 2;
}

// Mode 1 (right) writes 4 and mode 2 (down) writes 2. LeaveCell puts the same property to 0, so
// the action has to be applied again after a cell change.
void RuxGridTemplate::ApplyEnterAction()
{
    if (enterMode_ == 1)
        Calls().Put(46, I4(4));
    else if (enterMode_ == 2)
        Calls().Put(46, I4(2));
}

// A result of 0 can mean either no match or a match at entry 0; a caller that must tell them apart
// has to check MapEntry(0).
LONG RuxGridTemplate::FindLogicalColumn(LONG col) const
{
    for (int i = 0; i < MapSize; ++i)
        if (map_[i] == col)
            return i;
    return 0;
}

// The target is an insertion point counted before the move. Moving 2 to 5 turns columns 3 and 4
// into 2 and 3, and the moved one becomes 4; moving 5 to 2 turns 4, 3 and 2 into 5, 4 and 3, and
// the moved one becomes 2.
void RuxGridTemplate::ColumnMoved(LONG from, LONG, LONG to)
{
    // Only a column the map shows moves; the row-header entry 0 never takes another column.
    LONG moved = -1;
    for (int i = 1; i < MapSize && moved < 0; ++i)
        if (map_[i] == from)
            moved = i;
    if (moved < 0)
        return;
    // Renumbers the first entry holding the value and skips the moved one, which keeps its old
    // number until the end and would otherwise be matched by mistake.
    auto shift = [this, moved](LONG value, LONG replacement) {
        for (int i = 1; i < MapSize; ++i)
            if (i != moved && map_[i] == value) {
                map_[i] = replacement;
                return;
            }
    };
    if (from < to) {
        // The loop starts next to the gap so that each number is free before it is given out.
        // Going the other way, 4 would become 3 first, and two entries would then hold 3.
        for (LONG v = from; v <= to - 2; ++v)
            shift(v + 1, v);
        map_[moved] = to - 1;
    } else if (from > to) {
        for (LONG v = from; v >= to + 1; --v)
            shift(v - 1, v);
        map_[moved] = to;
    } else {
        map_[moved] = to;
    }
    // Runs even when from equals to, but not when the map shows no such column.
    ColumnsChanged();
}

// Entry i pairs map_[i] with the width of spreadsheet column i + 1, so widths go by position and
// not by the logical column's place. With map_[0] = 0 and a first width of 9 the text begins
// "0,9.,".
std::wstring RuxGridTemplate::GetCellVector()
{
    // Every map column has an entry; the ones past the sheet's columns have no width to ask for.
    const LONG columns = Calls().GetLong(67);
    std::wstring text;
    for (int i = 0; i < MapSize; ++i) {
        CComVariant width;
        if (i < columns)
            Calls().Get(217, &width, {I4(i + 1)});
        text += std::to_wstring(map_[i]) + L',' + WidthText(VariantAsDouble(width)) + (i + 1 < MapSize ? L',' : L';');
    }
    return text;
}

// Works in three stages: split the text, check the column numbers, then write. For
// "0,9.,2,12.5,1,8.;" the columns are 0, 2, 1 and the widths 9, 12.5, 8. An empty text is accepted
// and changes nothing.
bool RuxGridTemplate::SetCellVector(const std::wstring& text)
{
    if (text.empty())
        return true;
    // A single point anywhere makes the whole text count as column and width pairs.
    const bool withWidths = text.find(L'.') != std::wstring::npos;
    std::vector<std::wstring> tokens;
    std::wstring token;
    for (wchar_t c : text) {
        if (c == L',' || c == L';') {
            tokens.push_back(token);
            token.clear();
            // Anything after the first semicolon is ignored.
            if (c == L';')
                break;
        } else {
            token += c;
        }
    }
    // Keeps the last token of a text that ends without a semicolon.
    if (!token.empty())
        tokens.push_back(token);
    std::vector<LONG> columns;
    std::vector<double> widths;
    const std::size_t step = withWidths ? 2 : 1;
    for (std::size_t i = 0; i < tokens.size() && columns.size() < MapSize; i += step) {
        // wcstol gives 0 for an empty or non-numeric token, so such a token counts as column 0 and
        // is refused below if 0 was already named.
        columns.push_back(static_cast<LONG>(std::wcstol(tokens[i].c_str(), nullptr, 10)));
        if (withWidths && i + 1 < tokens.size())
            widths.push_back(StoredWidth(tokens[i + 1]));
    }
    // The numbers come from a document: each must name a map column, once.
    std::set<LONG> seen;
    // This check has to finish before the first write to map_, or a refused text would leave the
    // map half changed.
    for (LONG column : columns)
        if (column < 0 || column >= MapSize || !seen.insert(column).second)
            return false;
    for (std::size_t i = 0; i < columns.size(); ++i)
        map_[i] = columns[i];
    // Stored widths of map columns past the sheet's columns are left out.
    const auto columnCount = static_cast<std::size_t>(std::max<LONG>(Calls().GetLong(67), 0));
    for (std::size_t k = 0; k < widths.size() && k < columnCount; ++k)
        Calls().Put(217, CComVariant(widths[k]), {I4(static_cast<LONG>(k + 1))});
    Calls().Put(102, I4(0));
    return true;
}

// The value comes back through the by-reference third argument. The call's own result is not
// looked at, so a read that stores nothing returns an empty variant.
CComVariant RuxGridTemplate::ReadCell(LONG col, LONG row) const
{
    CComVariant value;
    Calls().Call(252, {I4(col), I4(row), ByRef(VT_VARIANT, static_cast<VARIANT*>(&value))});
    return value;
}

// Returns null both without a field collection and for an unknown id; the callers here take null
// as a reason to leave the column or cell alone.
CComPtr<IField> RuxGridTemplate::FindField(LONG variableId) const
{
    CComPtr<IField> field;
    if (fields_ == nullptr || FAILED(fields_->FindFieldByID(variableId, &field)))
        return nullptr;
    return field;
}

void RuxGridTemplate::SetColumnField(LONG col, LONG variableId)
{
    if (col >= 0 && col < FieldColumns)
        columnFields_[col] = variableId;
}

void RuxGridTemplate::SetColumnCaption(LONG col, LONG variableId)
{
    CComPtr<IField> field = FindField(variableId);
    CComBSTR caption;
    if (field == nullptr || FAILED(field->get_Caption(&caption)))
        return;
    Calls().Call(269, {I4(col), I4(0), CComVariant(BstrText(caption).c_str())});
}

// Writes the caption into row 0 and records the field before asking for its type, so the column
// keeps its field even when the type cannot be read.
void RuxGridTemplate::AssignColumn(LONG col, LONG variableId)
{
    CComPtr<IField> field = FindField(variableId);
    if (field == nullptr)
        return;
    CComBSTR caption;
    field->get_Caption(&caption);
    Calls().Call(269, {I4(col), I4(0), CComVariant(BstrText(caption).c_str())});
    SetColumnField(col, variableId);
    RuxFieldType type = ftString;
    if (FAILED(field->get_Type(&type)))
        return;
    CComBSTR text;
    field->get_Text(&text);
    const bool percentDone = type == ftPercent && BstrText(text) == Translator::Translate(L"sPercentDoneControl");
    // These types get no column-wide cell type here; LeaveCell sets one on the single cell being
    // entered.
    if (type == ftString || type == ftStringNotChanged || type == ftPriority || percentDone)
        return;
    // Row -1 addresses the whole column, so the type applies to all its rows.
    Calls().Address(col, -1);
    SetCellTypeForField(variableId);
}

// Acts on whatever is addressed at the moment, so the caller must address the cell or column
// first. Nothing changes when the field, its type or its text cannot be read.
void RuxGridTemplate::SetCellTypeForField(LONG variableId)
{
    CComPtr<IField> field = FindField(variableId);
    RuxFieldType type = ftString;
    CComBSTR text;
    if (field == nullptr || FAILED(field->get_Type(&type)) || FAILED(field->get_Text(&text)))
        return;
    const SpreadCalls calls = Calls();
    const std::wstring choices = BstrText(text);
    switch (type) {
    case ftDate:
        calls.Put(18, I4(SpreadCellType::Date));
        calls.Put(151, I4(SheetDateFormat()));
        break;
    case ftString:
    case ftStringNotChanged:
        if (!choices.empty() && variableId != 182) {
            std::wstring list = choices;
            // The combo box takes its entries separated by tabs, while the field lists them with
            // commas: "a,b" becomes "a\tb".
            for (wchar_t& c : list)
                if (c == L',')
                    c = L'\t';
            calls.Put(18, I4(SpreadCellType::ComboBox));
            calls.Put(146, CComVariant(true));
            calls.Put(148, CComVariant(list.c_str()));
        } else {
            calls.Put(18, I4(SpreadCellType::Edit));
            calls.Put(157, I4(1024));
        }
        break;
    case ftNumeric: calls.Put(18, I4(SpreadCellType::Number)); break;
    case ftStatic: calls.Put(18, I4(SpreadCellType::StaticText)); break;
    case ftCurrency:
        calls.Put(18, I4(SpreadCellType::Currency));
        calls.Put(353, CComVariant(owner_ != nullptr ? owner_->DefaultCostUnit().c_str() : L""));
        break;
    case ftPercent:
        // A percent field whose text is the translated percent-done name is shown as a picture
        // like a priority; other percent fields become a percent cell with bounds 0 and 100.
        if (choices != Translator::Translate(L"sPercentDoneControl")) {
            calls.Put(18, I4(SpreadCellType::Percent));
            calls.Put(371, CComVariant(short(0)));
            calls.Put(368, CComVariant(0.0));
            calls.Put(369, CComVariant(100.0));
            break;
        }
        [[fallthrough]];
    case ftPriority:
        // A cell that is already a picture cell is left alone, so its type is not set again.
        if (calls.GetLong(18, -1) != SpreadCellType::Picture) {
            calls.Put(18, I4(SpreadCellType::Picture));
            calls.Put(176, CComVariant(true));
        }
        break;
    }
}

LONG RuxGridTemplate::SheetDateFormat() const
{
    const LONG format = owner_ != nullptr ? owner_->DefaultDateFormat() : 0;
    return format != 0 ? format : 99;
}

// Changes the format alone and not the cell type. Column 0 is skipped, and the caller must have
// made the right page the working sheet.
void RuxGridTemplate::ApplyDateFormat()
{
    const SpreadCalls calls = Calls();
    for (LONG col = 1; col < FieldColumns; ++col) {
        CComPtr<IField> field = FindField(ColumnField(col));
        RuxFieldType type = ftString;
        if (field == nullptr || FAILED(field->get_Type(&type)) || type != ftDate)
            continue;
        calls.Address(col, -1);
        calls.Put(151, I4(SheetDateFormat()));
    }
}

// Moves the editor along with the cursor: a text cell turns back into static text when left, and
// the entered cell gets the type of its column's field. A column or row of -1 means there is no
// cell on that side, and owner-drawn cells keep their type.
void RuxGridTemplate::LeaveCell(LONG col, LONG row, LONG newCol, LONG newRow)
{
    const SpreadCalls calls = Calls();
    calls.Put(46, I4(0));
    if (col != -1 && row != -1) {
        CComPtr<IField> field = FindField(ColumnField(col));
        RuxFieldType type = ftString;
        if (field == nullptr || FAILED(field->get_Type(&type)))
            return;
        if (type == ftString || type == ftStringNotChanged) {
            calls.Address(col, row);
            if (calls.GetLong(18, -1) != SpreadCellType::OwnerDrawn)
                calls.Put(18, I4(SpreadCellType::StaticText));
        }
    }
    if (newCol != -1 && newRow != -1) {
        calls.Address(newCol, newRow);
        // Rows past the sheet's data become static text, so they offer no editor.
        if (newRow > RowCount())
            calls.Put(18, I4(SpreadCellType::StaticText));
        else if (calls.GetLong(18, -1) != SpreadCellType::OwnerDrawn)
            SetCellTypeForField(ColumnField(newCol));
    }
}

void RuxGridTemplate::EditMode(LONG col, LONG row, SHORT mode, VARIANT_BOOL)
{
    WriteLogLine(L"RuxGridTemplate::EditMode(%d,%d,%d)", col, row, mode);
    if (mode == 0)
        Calls().Put(49, CComVariant(true));
}

bool RuxGridTemplate::KeyDown(SHORT keyCode, SHORT)
{
    // Property 49 is cleared before 47 is set, and EditMode puts 49 back to true when it reports
    // mode 0. The false result leaves the key to the spreadsheet as well.
    if (keyCode == 113) {
        Calls().Put(49, CComVariant(false));
        Calls().Put(47, CComVariant(true));
    }
    return false;
}

// Scales by integer division, then adds the owner's origin and 30 more downwards. With origin (10,
// 20), the point (1500, 300) becomes (110, 70).
POINT RuxGridTemplate::ContextMenuPoint(LONG x, LONG y) const
{
    POINT origin = owner_ != nullptr ? owner_->ContextMenuOrigin() : POINT{};
    return POINT{x / 15 + origin.x, y / 15 + origin.y + 30};
}

void RuxGridTemplate::RightClick(SHORT clickType, LONG, LONG, LONG x, LONG y)
{
    if (clickType != 0 || owner_ == nullptr)
        return;
    POINT at = ContextMenuPoint(x, y);
    owner_->FireControlEvent(16, {I4(at.x), I4(at.y)});
}

void RuxGridTemplate::ExportToExcel(BSTR fileName)
{
    const SpreadCalls calls = Calls();
    // The page name and the export apply to the working sheet, which need not be the page on show.
    calls.SetWorkingSheet(calls.ShownSheet());
    std::wstring page = calls.GetText(385);
    calls.Call(310, {CComVariant(fileName), CComVariant(page.c_str()), CComVariant(L"")});
}

// Says yes for a plain edit cell within the data rows; a combo box, including one made by
// SetInputFromList, gets no.
void RuxGridTemplate::CanSetInputFromList(VARIANT_BOOL* result)
{
    if (result == nullptr)
        return;
    *result = VARIANT_FALSE;
    const SpreadCalls calls = Calls();
    LONG col = calls.GetLong(2, -1);
    LONG row = calls.GetLong(3, -1);
    if (row < 1 || row > RowCount())
        return;
    calls.Address(col, row);
    if (calls.GetLong(18, -1) == SpreadCellType::Edit)
        *result = VARIANT_TRUE;
}

// Offers the distinct non-empty texts of the other rows in the column, in order of first
// appearance. With "a", "b", "a", "c" and row 2 active the list is "a\tc".
void RuxGridTemplate::SetInputFromList()
{
    const SpreadCalls calls = Calls();
    LONG col = calls.GetLong(2, -1);
    LONG row = calls.GetLong(3, -1);
    calls.Put(22, I4(col));
    std::vector<std::wstring> texts;
    const LONG rows = RowCount();
    for (LONG r = 1; r <= rows; ++r) {
        if (r == row)
            continue;
        calls.Put(102, I4(r));
        std::wstring text = calls.GetText(-517);
        if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.push_back(text);
    }
    std::wstring list;
    for (const std::wstring& text : texts)
        list += (list.empty() ? L"" : L"\t") + text;
    // The loop moved the selected row, so the active cell must be addressed again before its type
    // changes.
    calls.Address(col, row);
    calls.Put(47, CComVariant(false));
    calls.Put(18, I4(SpreadCellType::ComboBox));
    calls.Put(146, CComVariant(true));
    calls.Put(148, CComVariant(list.c_str()));
    calls.Put(147, CComVariant(short(0)));
}

std::wstring RuxGridTemplate::SettingsFontName(LONG index) const
{
    if (owner_ == nullptr)
        return std::wstring();
    CComBSTR name;
    LONG size = 0, back = 0, text = 0;
    VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE;
    owner_->SettingsFont(index, &name, &size, &back, &text, &bold, &italic);
    return BstrText(name);
}

} // namespace rux::sheets
