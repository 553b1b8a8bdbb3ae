// Dispatch members that address cells: the addressed cell or block, cell
// formats, texts and values, formulas, notes and the cell-level methods.

#include "platform/spread/automation/CellStyleEditing.h"
#include "platform/spread/automation/SpreadHandlers.h"
#include "platform/spread/control/SpreadMemberSupport.h"
#include "platform/spread/formulas/FormulaEvaluator.h"
#include "platform/spread/workbook/CellFormat.h"

#include "platform/oleaut/text/Bstr.h"

#include <cmath>

namespace rux::spread {

namespace members {

// Serves many style properties with one handler. Reads take the style AddressedStyle finds for the
// current coordinates, which may be that of a row, a column or the sheet when a coordinate is -1;
// writes go to everything addressed.
HRESULT StyleSetting(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    // The member's detail packs two numbers: the style field in the low 8 bits and the value kind
    // above them. A detail of 0x0205 means field 5 and kind 2.
    auto field = static_cast<StyleField>(member.detail & 0xFF);
    auto kind = static_cast<ValueKind>(member.detail >> 8);
    int sheet = control.State().workingSheet;
    auto current = [&] { return AddressedStyle(control.Book(), sheet, control.State()).Get(field); };
    auto apply = [&](StyleValue value) -> HRESULT {
        // ApplyStyleSetting tests the value before it changes any style, so a refused value leaves
        // the sheet as it was.
        if (!ApplyStyleSetting(control.Book(), sheet, control.State(), field, value))
            return SpreadError(E_INVALIDARG, std::wstring(L"The value does not fit the property ") + member.name);
        return S_OK;
    };
    // The kind must agree with the type the field really holds, because std::get throws on a
    // mismatch. Long, Short and Flag all share the 32-bit integer, Real and Float the double.
    switch (kind) {
    case Long:
        return LongProperty(
            call, [&] { return std::get<std::int32_t>(current()); },
            [&](LONG v) { return apply(static_cast<std::int32_t>(v)); });
    case Short:
        return ShortProperty(
            call, [&] { return std::get<std::int32_t>(current()); },
            [&](LONG v) { return apply(static_cast<std::int32_t>(v)); });
    case Flag:
        return BoolProperty(
            call, [&] { return std::get<std::int32_t>(current()) != 0; },
            [&](bool v) { return apply(static_cast<std::int32_t>(v ? 1 : 0)); });
    case Text:
        return TextProperty(
            call, [&] { return std::get<std::wstring>(current()); }, [&](const std::wstring& v) { return apply(v); });
    case Real:
    case Float:
        return RealProperty(
            call, [&] { return std::get<double>(current()); }, [&](double v) { return apply(v); }, kind == Float);
    }
    // Reached only when the member's detail names a kind that has no case above.
    return E_FAIL;
}

// The addressed cells' texts; a formula is checked once before any cell changes.
HRESULT PutBlockText(SpreadControl& control, const std::wstring& text)
{
    Workbook& book = control.Book();
    int sheet = control.State().workingSheet;
    CellBlock block = control.State().Block(control.WorkingSheet());
    std::wstring error;
    for (std::int32_t row = block.row; row <= block.row2; ++row)
        for (std::int32_t col = block.col; col <= block.col2; ++col)
            if (!book.SetCellText(sheet, col, row, text, &error))
                return SpreadError(E_INVALIDARG, error);
    // An open editor on a written cell shows the new text, so closing it keeps that text.
    const SheetView& view = control.WorkingSheet().View();
    // The editor sits on the active cell of the active sheet, while the write went to the working
    // sheet, which may be another one. So the sheets must match and the active cell must lie
    // inside the block, edges included, before the editor's text is replaced.
    if (control.Interaction().Editing() && sheet == book.ActiveSheet() && view.activeCol >= block.col &&
        view.activeCol <= block.col2 && view.activeRow >= block.row && view.activeRow <= block.row2)
        control.Interaction().ReplaceEditText(text);
    return S_OK;
}

// The cell being edited reads as the editor's text, as typed so far.
std::wstring ShownCellText(SpreadControl& control)
{
    const int sheet = control.State().workingSheet;
    const SheetView& view = control.WorkingSheet().View();
    // Same test as in PutBlockText, but for the single addressed cell: in all other cases the
    // stored text is the right answer.
    if (control.Interaction().Editing() && sheet == control.Book().ActiveSheet() &&
        control.State().col == view.activeCol && control.State().row == view.activeRow)
        return control.Interaction().EditText();
    return control.Book().TextAt(sheet, control.State().col, control.State().row);
}

// Reads the one cell at Col and Row but writes every cell of the block. CellValueText,
// ComboSelection, CellFormula and CellNote split reading and writing the same way.
HRESULT CellText(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    return TextProperty(
        call, [&] { return ShownCellText(control); },
        [&](const std::wstring& text) { return PutBlockText(control, text); });
}

// The position of a combo-box cell's text in its list, -1 when it is not listed.
LONG ComboPosition(const CellStyle& style, const std::wstring& text)
{
    // The list is one string with tabs between the items. For Red, Green, Blue and the text
    // "Green", the first pass compares characters 0 to 2, then start moves to 4 and position to 1,
    // where the text matches. If an item is listed twice, the first position is given.
    LONG position = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = style.comboList.find(L'\t', start);
        // Compares against the whole item, with case, so "Gre" does not match "Green".
        if (style.comboList.compare(start, end == std::wstring::npos ? std::wstring::npos : end - start, text) == 0)
            return position;
        if (end == std::wstring::npos)
            return -1;
        start = end + 1;
        ++position;
    }
}

// The reverse of ComboPosition: skips one tab per position and takes the text up to the next tab.
// A position past the last item gives an empty text.
std::wstring ComboItem(const CellStyle& style, LONG position)
{
    std::size_t start = 0;
    for (LONG i = 0; i < position; ++i) {
        start = style.comboList.find(L'\t', start);
        if (start == std::wstring::npos)
            return {};
        ++start;
    }
    // For the last item find gives npos, and npos less start is still longer than what remains, so
    // substr stops at the end of the list.
    return style.comboList.substr(start, style.comboList.find(L'\t', start) - start);
}

// For a combo-box cell the value is the position in the list, written as text; for other cells it
// is the cell's text. With the items Red, Green, Blue, a cell holding "Green" reads as "1", and
// writing "2" puts "Blue" there. A text that is not listed reads as empty.
HRESULT CellValueText(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    SpreadState& state = control.State();
    // This one style decides for the whole write: its type and its list are used for every cell of
    // the block, even where the others have different styles.
    const CellStyle& style = control.Book().StyleAt(state.workingSheet, state.col, state.row);
    bool combo = style.Type() == CellType::ComboBox;
    return TextProperty(
        call,
        [&] {
            std::wstring text = control.Book().TextAt(state.workingSheet, state.col, state.row);
            if (!combo)
                return text;
            LONG position = ComboPosition(style, text);
            return position < 0 ? std::wstring() : std::to_wstring(position);
        },
        [&](const std::wstring& text) {
            if (!combo)
                return PutBlockText(control, text);
            return PutBlockText(control, ComboItem(style, static_cast<LONG>(std::wcstol(text.c_str(), nullptr, 10))));
        });
}

HRESULT ComboSelection(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    SpreadState& state = control.State();
    return ShortProperty(
        call,
        [&] {
            const CellStyle& style = control.Book().StyleAt(state.workingSheet, state.col, state.row);
            return ComboPosition(style, control.Book().TextAt(state.workingSheet, state.col, state.row));
        },
        [&](LONG position) {
            CellBlock block = state.Block(control.WorkingSheet());
            // Unlike CellValueText, each cell looks the position up in its own list, so one
            // position can put different texts in the block. The item is stored directly as a text
            // value.
            for (std::int32_t row = block.row; row <= block.row2; ++row)
                for (std::int32_t col = block.col; col <= block.col2; ++col)
                    control.Book().SetCellValue(
                        state.workingSheet, col, row,
                        CellValue::FromText(ComboItem(control.Book().StyleAt(state.workingSheet, col, row), position)));
            return S_OK;
        });
}

HRESULT CellFormula(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    SpreadState& state = control.State();
    return TextProperty(
        call,
        [&] {
            // Find gives null for a cell the sheet does not hold, which reads as no formula.
            const Cell* cell = control.WorkingSheet().Find(state.col, state.row);
            return cell != nullptr ? cell->Formula() : std::wstring();
        },
        [&](const std::wstring& formula) -> HRESULT {
            // An empty formula, or a lone equals sign, empties the cells instead of being passed
            // on as a formula.
            if (formula.empty() || formula == L"=")
                return PutBlockText(control, L"");
            // The equals sign is optional for the caller: "A1+B1" is stored as "=A1+B1".
            return PutBlockText(control, formula[0] == L'=' ? formula : L"=" + formula);
        });
}

HRESULT CellNote(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    SpreadState& state = control.State();
    return TextProperty(
        call,
        [&] {
            const Cell* cell = control.WorkingSheet().Find(state.col, state.row);
            return cell != nullptr ? cell->Note() : std::wstring();
        },
        [&](const std::wstring& note) {
            // Every cell of the block gets its own copy of the note, while reading gives only the
            // note of the cell at Col and Row.
            CellBlock block = state.Block(control.WorkingSheet());
            for (std::int32_t row = block.row; row <= block.row2; ++row)
                for (std::int32_t col = block.col; col <= block.col2; ++col)
                    control.Book().SetCellNote(state.workingSheet, col, row, note);
            return S_OK;
        });
}

// Text of the addressed block: cells separated by tabs, rows by CR LF.
// The block text always spans Col..Col2 and Row..Row2, whether or not block
// mode is on: the sheets address their caption rows that way.
namespace {
CellBlock ClipBlock(SpreadControl& control)
{
    const SpreadState& state = control.State();
    return WidenedBlock(control.WorkingSheet(), CellBlock{state.col, state.row, state.col2, state.row2});
}
} // namespace

// Reading and writing both take their range from ClipBlock, so text read from a block goes back to
// the same cells.
HRESULT BlockText(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    SpreadState& state = control.State();
    int sheet = state.workingSheet;
    return TextProperty(
        call,
        [&] {
            CellBlock block = ClipBlock(control);
            std::int32_t lastCol = 0;
            std::int32_t lastRow = 0;
            control.WorkingSheet().UsedExtent(&lastCol, &lastRow);
            std::wstring text;
            // Rows stop at the last used one, so a block reaching far down does not end in a long
            // run of blank lines; a block that starts below it reads as empty. Columns are not
            // cut, so every line has the same number of tabs.
            for (std::int32_t row = block.row; row <= std::min(block.row2, lastRow); ++row) {
                if (row > block.row)
                    text += L"\r\n";
                for (std::int32_t col = block.col; col <= block.col2; ++col) {
                    if (col > block.col)
                        text += L'\t';
                    text += control.Book().TextAt(sheet, col, row);
                }
            }
            return text;
        },
        [&](const std::wstring& text) -> HRESULT {
            CellBlock block = ClipBlock(control);
            std::int32_t row = block.row;
            std::int32_t col = block.col;
            std::wstring item;
            std::wstring error;
            // Writes the collected item and empties it for the next one. Items beyond the block's
            // last row or column are dropped without an error, so a larger text cannot spill into
            // neighbouring cells.
            auto place = [&] {
                if (row <= block.row2 && col <= block.col2 &&
                    !control.Book().SetCellText(sheet, col, row, item, &error))
                    return false;
                item.clear();
                return true;
            };
            // The loop runs one step past the end and acts as if a line feed stood there, so the
            // last item is placed too. For a, tab, b, CR LF, c, the first row gets a and b and the
            // second gets c in its first column. Cells for which the text has no item keep their
            // content.
            for (std::size_t i = 0; i <= text.size(); ++i) {
                wchar_t c = i < text.size() ? text[i] : L'\n';
                // Dropping CR lets both CR LF and a lone LF end a row.
                if (c == L'\r')
                    continue;
                if (c == L'\t' || c == L'\n') {
                    if (!place())
                        return SpreadError(E_INVALIDARG, error);
                    if (c == L'\t') {
                        ++col;
                    } else {
                        ++row;
                        col = block.col;
                    }
                } else {
                    item += c;
                }
            }
            return S_OK;
        });
}

HRESULT Addressing(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    SpreadState& state = control.State();
    // Picks the coordinate by member id; any id other than 22, 23 and 102 means Row2, so only
    // these four members may use this handler.
    std::int32_t* target = member.id == 22    ? &state.col
                           : member.id == 23  ? &state.col2
                           : member.id == 102 ? &state.row
                                              : &state.row2;
    bool column = member.id == 22 || member.id == 23;
    return LongProperty(
        call, [&] { return *target; },
        [&](LONG value) -> HRESULT {
            std::int32_t limit = column ? kMaxSheetColumns : kMaxSheetRows;
            // Below -1 only the working sheet's row-header columns, from -1000.
            std::int32_t lowest = column ? kFirstRowHeaderColumn : -1;
            // Columns below -1 are accepted only when the working sheet has such a row-header
            // column, so the same value can be valid on one sheet and refused on another. Rows
            // have no such range.
            bool header = column && value >= lowest && value <= control.WorkingSheet().RowHeaderCols().Last();
            // Each coordinate is checked by itself; whether Col2 lies before Col, or Row2 before
            // Row, is not looked at here.
            if (!header && (value < -1 || value > limit))
                return SpreadError(
                    E_INVALIDARG,
                    std::wstring(member.name) +
                        (column ? L" must be one of the sheet's row-header columns from -1000, -1" : L" must be -1") +
                        L" or between 0 and the sheet's size");
            *target = value;
            return S_OK;
        });
}

HRESULT BlockMode(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    return BoolProperty(
        call, [&] { return control.State().blockMode; },
        [&](bool v) {
            control.State().blockMode = v;
            return S_OK;
        });
}

// Column (col, row) arguments of a method, checked against the working sheet.
HRESULT CellArguments(SpreadControl& control, SpreadCall& call, UINT required, UINT count, LONG* col, LONG* row)
{
    // Each step runs only if the ones before it succeeded, so the first failure is the one
    // returned and the bounds check never sees an argument that was not read.
    HRESULT hr = call.Check(required, count);
    if (SUCCEEDED(hr))
        hr = call.Long(0, col);
    if (SUCCEEDED(hr))
        hr = call.Long(1, row);
    if (SUCCEEDED(hr) && !control.WorkingSheet().Contains(*col, *row))
        return SpreadError(E_INVALIDARG, L"The cell lies outside the sheet");
    return hr;
}

HRESULT GetText(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG col = 0;
    LONG row = 0;
    HRESULT hr = CellArguments(control, call, 3, 3, &col, &row);
    if (FAILED(hr))
        return hr;
    int sheet = control.State().workingSheet;
    CellValue value = control.Book().ValueAt(sheet, col, row);
    const CellStyle& style = control.Book().StyleAt(sheet, col, row);
    CComVariant answer;
    // A number in a date cell is handed out as a real date; everything else goes out as the text
    // the cell displays, formatted by its style.
    if (value.IsNumber() && style.Type() == CellType::Date)
        answer = CComVariant(value.number, VT_DATE);
    else
        answer = CComVariant(DisplayText(value, style).c_str());
    call.SetByRef(2, answer);
    // The third argument is filled in either case; the return value is what tells an empty cell
    // from a filled one.
    call.ReturnBool(!value.IsEmpty());
    return S_OK;
}

CellValue ValueOfVariant(const VARIANT& value, const CellStyle& style)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: return CellValue::Empty();
    case VT_BSTR:
        // The length comes from the BSTR itself, so a text with a null character inside is not cut
        // short.
        return ParseInput(value.bstrVal != nullptr ? std::wstring(value.bstrVal, SysStringLen(value.bstrVal)) : L"",
                          style);
    // Booleans need their own case: converting VARIANT_TRUE to a double would give -1, not 1.
    case VT_BOOL: return CellValue::FromNumber(value.boolVal != VARIANT_FALSE ? 1 : 0);
    default: {
        CComVariant number;
        // Takes any other type that converts to a double, dates included, as a number; what does
        // not convert leaves the cell empty.
        if (SUCCEEDED(number.ChangeType(VT_R8, &value)))
            return CellValue::FromNumber(number.dblVal);
        return CellValue::Empty();
    }
    }
}

HRESULT SetText(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG col = 0;
    LONG row = 0;
    CComVariant value;
    HRESULT hr = CellArguments(control, call, 3, 3, &col, &row);
    if (FAILED(hr))
        return hr;
    int sheet = control.State().workingSheet;
    // A text passed by value is read where it lies, without a copy.
    const VARIANT* raw = call.Raw(2);
    // A missing argument, a text passed by reference or a number all go through the general
    // conversion, and raw then points at the local copy. That copy may turn out to be a text, so
    // the type is tested again below.
    if (raw == nullptr || raw->vt != VT_BSTR) {
        if (hr = call.Variant(2, &value); FAILED(hr))
            return hr;
        raw = &value;
    }
    if (raw->vt == VT_BSTR)
        return SetCellText(control, sheet, col, row, raw->bstrVal);
    // Only a value that is not a text gets here, and raw was then set to the local variant, so
    // value is filled.
    control.Book().SetCellValue(sheet, col, row, ValueOfVariant(value, control.Book().StyleAt(sheet, col, row)));
    return S_OK;
}

HRESULT SetCellText(SpreadControl& control, int sheet, LONG col, LONG row, const wchar_t* text)
{
    // Tests the sheet it is given, not the working sheet, so it also holds for callers that have
    // not gone through CellArguments.
    if (!control.Book().SheetAt(sheet).Contains(col, row))
        return SpreadError(E_INVALIDARG, L"The cell lies outside the sheet");
    std::wstring error;
    // A null BSTR stands for the empty string in COM, so null is written as an empty text.
    if (!control.Book().SetCellText(sheet, col, row, text != nullptr ? text : L"", &error))
        return SpreadError(E_INVALIDARG, error);
    return S_OK;
}

// GetFloat (296) and GetInteger (298): TRUE when the cell holds a number (for
// GetInteger one whose whole part fits 32 bits).
HRESULT GetNumber(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    LONG col = 0;
    LONG row = 0;
    HRESULT hr = CellArguments(control, call, 3, 3, &col, &row);
    if (FAILED(hr))
        return hr;
    CellValue value = control.Book().ValueAt(control.State().workingSheet, col, row);
    double number = 0;
    CellValue error;
    // An empty cell does not count as 0 here; it is ruled out before the conversion is tried.
    bool isNumber = !value.IsEmpty() && FormulaEvaluator::ToNumber(value, &number, &error);
    // The range is tested on the whole part: 2147483647.9 still fits and gives 2147483647, while
    // 2147483648 does not. The test must come before the cast to int below, which is undefined for
    // a number out of range.
    if (member.id == 298)
        isNumber = isNumber && std::trunc(number) >= -2147483648.0 && std::trunc(number) <= 2147483647.0;
    // When the cell holds no usable number, the caller's variable keeps its old value and only the
    // return value reports it.
    if (isNumber) {
        if (member.id == 298)
            call.SetByRef(2, CComVariant(static_cast<int>(std::trunc(number))));
        else
            call.SetByRef(2, CComVariant(number));
    }
    call.ReturnBool(isNumber);
    return S_OK;
}

// SetFloat (297) and SetInteger (299): TRUE when the cell took the number.
HRESULT SetNumber(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    LONG col = 0;
    LONG row = 0;
    double number = 0;
    // The arguments are read here and not through CellArguments, because a cell outside the sheet
    // is answered with FALSE and not with an error.
    HRESULT hr = call.Check(3, 3);
    if (SUCCEEDED(hr))
        hr = call.Long(0, &col);
    if (SUCCEEDED(hr))
        hr = call.Long(1, &row);
    if (SUCCEEDED(hr))
        hr = call.Double(2, &number);
    if (FAILED(hr))
        return hr;
    bool inside = control.WorkingSheet().Contains(col, row);
    // SetInteger cuts toward zero, so -3.7 is stored as -3. The result is still kept as a double,
    // without the 32-bit limit GetInteger applies when reading.
    if (inside)
        control.Book().SetCellValue(control.State().workingSheet, col, row,
                                    CellValue::FromNumber(member.id == 299 ? std::trunc(number) : number));
    call.ReturnBool(inside);
    return S_OK;
}

} // namespace members

} // namespace rux::spread
