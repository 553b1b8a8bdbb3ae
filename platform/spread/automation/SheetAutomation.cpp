// Dispatch members of sheets and the view: the sheet list, the working and
// shown sheet, active cell and selection, sizes, edit modes, print settings,
// screen geometry and the settings the control only keeps.

#include "platform/spread/control/SpreadMemberSupport.h"
#include "platform/spread/automation/SpreadHandlers.h"
#include "platform/spread/view/PrintLayout.h"
#include "platform/spread/view/SheetGeometry.h"

#include <cmath>

namespace rux::spread {

namespace members {

HRESULT WorkingSheet(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    return ShortProperty(call, [&] { return control.State().workingSheet + 1; }, [&](LONG number) -> HRESULT {
        int index = 0;
        if (!SheetIndexFromNumber(control, number, &index))
            return SpreadError(E_INVALIDARG, L"No sheet has the number " + std::to_wstring(number));
        control.State().workingSheet = index;
        return S_OK;
    });
}

HRESULT ShownSheet(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    return ShortProperty(call, [&] { return control.Book().ActiveSheet() + 1; }, [&](LONG number) -> HRESULT {
        int index = 0;
        if (!SheetIndexFromNumber(control, number, &index))
            return SpreadError(E_INVALIDARG, L"No sheet has the number " + std::to_wstring(number));
        control.Book().SetActiveSheet(index);
        return S_OK;
    });
}

HRESULT SheetName(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    return TextProperty(call, [&] { return control.WorkingSheet().Name(); }, [&](const std::wstring& name) {
        control.WorkingSheet().SetName(name);
        control.Book().Touch();
        return S_OK;
    });
}

void KeepSheetsInRange(SpreadControl& control)
{
    int last = control.Book().SheetCount() - 1;
    control.State().workingSheet = std::min(control.State().workingSheet, last);
    control.Book().SetActiveSheet(std::min(control.Book().ActiveSheet(), last));
}

// 381 (16-bit) and 386 (32-bit) both read and set the number of sheets.
HRESULT SheetCount(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    auto get = [&] { return control.Book().SheetCount(); };
    auto set = [&](LONG count) -> HRESULT {
        if (!control.Book().SetSheetCount(count))
            return SpreadError(E_INVALIDARG, L"A workbook has 1 to 32767 sheets");
        KeepSheetsInRange(control);
        return S_OK;
    };
    return member.id == 381 ? ShortProperty(call, get, set) : LongProperty(call, get, set);
}

// InsertSheets 510 (sheet, count), DeleteSheets 511 (sheet, count), MoveSheets 512 (sheet, count, before).
HRESULT SheetMethods(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    LONG values[3] = {};
    HRESULT hr = ReadLongs(call, member.id == 512 ? 3 : 2, values);
    if (FAILED(hr))
        return hr;
    Workbook& book = control.Book();
    bool done = member.id == 510 ? book.InsertSheets(values[0] - 1, values[1])
              : member.id == 511 ? book.DeleteSheets(values[0] - 1, values[1])
                                 : book.MoveSheets(values[0] - 1, values[1], values[2] - 1);
    KeepSheetsInRange(control);
    call.ReturnBool(done);
    return S_OK;
}

HRESULT ResetSheet(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG number = 0;
    HRESULT hr = call.Check(1, 1);
    if (SUCCEEDED(hr))
        hr = call.Long(0, &number);
    if (FAILED(hr))
        return hr;
    int index = 0;
    bool found = SheetIndexFromNumber(control, number, &index);
    if (found) {
        control.Book().ClearBlock(index, CellBlock{0, 0, kMaxSheetColumns, kMaxSheetRows}, false);
        control.Book().SheetAt(index).Reset();
    }
    call.ReturnBool(found);
    return S_OK;
}

HRESULT ResetWorkbook(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    HRESULT hr = NoArguments(call);
    if (SUCCEEDED(hr)) {
        control.Book().Reset();
        control.State() = SpreadState{};
        control.Foreign().reset();
    }
    return hr;
}

HRESULT SheetSize(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    Sheet& sheet = control.WorkingSheet();
    bool columns = member.id == 67;
    return LongProperty(call, [&] { return columns ? sheet.MaxCols() : sheet.MaxRows(); }, [&](LONG count) -> HRESULT {
        if (!(columns ? sheet.SetMaxCols(count) : sheet.SetMaxRows(count)))
            return SpreadError(E_INVALIDARG, columns ? L"A sheet has 0 to 16384 columns" : L"A sheet has 0 to 1048576 rows");
        control.Book().FormulasChanged();
        control.Book().Touch();
        return S_OK;
    });
}

// RowHeaderCols 340: how many row-header columns the working sheet has, from -1000 up.
HRESULT RowHeaderCols(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    RowHeaderColumns& columns = control.WorkingSheet().RowHeaderCols();
    return LongProperty(call, [&] { return columns.Count(); }, [&](LONG count) -> HRESULT {
        if (!columns.SetCount(count))
            return SpreadError(E_INVALIDARG, L"A sheet has 1 to " + std::to_wstring(kMaxRowHeaderCols) + L" row-header columns");
        control.Book().Touch();
        return S_OK;
    });
}

// ActiveCol 2, ActiveRow 3 and the selection 112-115 of the working sheet.
HRESULT ViewPosition(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    SheetView& view = control.WorkingSheet().View();
    std::int32_t* target = member.id == 2 ? &view.activeCol : member.id == 3 ? &view.activeRow
                         : member.id == 112 ? &view.selection.col : member.id == 113 ? &view.selection.col2
                         : member.id == 114 ? &view.selection.row : &view.selection.row2;
    return LongProperty(call, [&] { return *target; }, [&](LONG value) { *target = value; return S_OK; });
}

HRESULT SetActiveCell(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG values[2] = {};
    HRESULT hr = ReadLongs(call, 2, values);
    if (FAILED(hr))
        return hr;
    Sheet& sheet = control.WorkingSheet();
    if (!sheet.Contains(values[0], values[1]) || values[0] < 1 || values[1] < 1)
        return SpreadError(E_INVALIDARG, L"The active cell must lie inside the sheet");
    sheet.View().activeCol = values[0];
    sheet.View().activeRow = values[1];
    sheet.View().selection = CellBlock{values[0], values[1], values[0], values[1]};
    return S_OK;
}

HRESULT SetSelection(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG values[4] = {};
    HRESULT hr = ReadLongs(call, 4, values);
    if (SUCCEEDED(hr))
        control.WorkingSheet().View().selection = CellBlock{values[0], values[1], values[2], values[3]};
    return hr;
}

HRESULT GetSelection(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG index = 0;
    HRESULT hr = call.Check(5, 5);
    if (SUCCEEDED(hr))
        hr = call.Long(0, &index);
    if (FAILED(hr))
        return hr;
    if (index != 0)
        return SpreadError(E_INVALIDARG, L"The sheet has one selected block, number 0");
    const CellBlock& block = control.WorkingSheet().View().selection;
    std::int32_t values[4] = {block.col, block.row, block.col2, block.row2};
    for (UINT i = 0; i < 4; ++i)
        call.SetByRef(i + 1, CComVariant(static_cast<int>(values[i])));
    return S_OK;
}

// Edit mode put TRUE opens the active cell's editor; FALSE writes what it holds.
HRESULT EditMode(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    SpreadInteraction& interaction = control.Interaction();
    return BoolProperty(call, [&] { return interaction.Editing(); }, [&](bool editing) -> HRESULT {
        std::wstring error;
        if (editing && !interaction.BeginEdit(2))
            return SpreadError(E_ACCESSDENIED, L"The active cell cannot be edited");
        if (!editing && !interaction.CommitEdit(&error))
            return SpreadError(E_INVALIDARG, error);
        return S_OK;
    });
}

HRESULT EditingFlags(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    SpreadState& state = control.State();
    bool* target = member.id == 49 ? &state.editReplace : &state.redraw;
    return BoolProperty(call, [&] { return *target; }, [&](bool value) { *target = value; return S_OK; });
}

// Automatic recalculation of the working sheet.
HRESULT AutoCalc(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    Sheet& sheet = control.WorkingSheet();
    return BoolProperty(call, [&] { return sheet.AutoCalc(); }, [&](bool value) {
        sheet.SetAutoCalc(value);
        control.Book().Touch();
        return S_OK;
    });
}

HRESULT Protect(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    Sheet& sheet = control.WorkingSheet();
    return BoolProperty(call, [&] { return sheet.Protected(); }, [&](bool value) { sheet.SetProtected(value); return S_OK; });
}

HRESULT PrintFlag(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    PrintSettings& print = control.WorkingSheet().Print();
    bool* target = member.id == 79 ? &print.border : member.id == 80 ? &print.colHeaders : member.id == 81 ? &print.color
                 : member.id == 83 ? &print.grid : member.id == 92 ? &print.rowHeaders : &print.shadows;
    return BoolProperty(call, [&] { return *target; }, [&](bool value) { *target = value; control.Book().Touch(); return S_OK; });
}

HRESULT PrintText(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    PrintSettings& print = control.WorkingSheet().Print();
    std::wstring& target = member.id == 84 ? print.header : print.footer;
    return TextProperty(call, [&] { return target; }, [&](const std::wstring& text) { target = text; control.Book().Touch(); return S_OK; });
}

HRESULT PrintNumber(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    PrintSettings& print = control.WorkingSheet().Print();
    std::int32_t* target = member.id == 86 ? &print.marginBottom : member.id == 87 ? &print.marginLeft
                         : member.id == 88 ? &print.marginRight : member.id == 89 ? &print.marginTop : &print.orientation;
    return LongProperty(call, [&] { return *target; }, [&](LONG value) -> HRESULT {
        if ((member.id == 214 && value != 1 && value != 2) || (member.id != 214 && (value < 0 || value > 14400)))
            return SpreadError(E_INVALIDARG, member.id == 214 ? L"The orientation is 1 (portrait) or 2 (landscape)"
                                                              : L"Margins lie between 0 and 14400 twips");
        *target = value;
        control.Book().Touch();
        return S_OK;
    });
}

// Pages of the working sheet as it prints.
HRESULT PrintPageCount(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    HRESULT hr = call.Check(0, 0);
    if (SUCCEEDED(hr))
        call.ReturnLong(PrintLayout(control.WorkingSheet()).PageCount());
    return hr;
}

// Values the control keeps for its callers without acting on them, by dispatch id; detail is the value type.
HRESULT StoredSetting(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    auto& settings = control.Book().Settings();
    auto current = [&]() -> StyleValue {
        auto found = settings.find(member.id);
        return found != settings.end() ? found->second : StyleValue(std::int32_t{0});
    };
    auto integer = [&] { const StyleValue value = current(); return value.index() == 0 ? std::get<std::int32_t>(value) : 0; };
    auto store = [&](StyleValue value) { settings[member.id] = std::move(value); return S_OK; };
    switch (member.detail) {
    case VT_BOOL: return BoolProperty(call, [&] { return integer() != 0; }, [&](bool v) { return store(std::int32_t(v ? 1 : 0)); });
    case VT_I2: return ShortProperty(call, integer, [&](LONG v) { return store(std::int32_t(v)); });
    default: return LongProperty(call, integer, [&](LONG v) { return store(std::int32_t(v)); });
    }
}

// A method whose arguments the control keeps as its setting (302: the tab strip's font and colours).
HRESULT StoredMethod(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    std::wstring text;
    HRESULT hr = call.Check(1, static_cast<UINT>(member.detail));
    if (SUCCEEDED(hr))
        hr = call.Text(0, &text);
    if (SUCCEEDED(hr))
        control.Book().Settings()[member.id] = text;
    return hr;
}

HRESULT Refresh(SpreadControl&, SpreadCall& call, const SpreadMember&)
{
    return NoArguments(call);
}

// GetCellFromScreenCoord 238 (out col, out row, x, y) in pixels of the sheet window.
HRESULT CellFromPoint(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG x = 0;
    LONG y = 0;
    HRESULT hr = call.Check(4, 4);
    if (SUCCEEDED(hr))
        hr = call.Long(2, &x);
    if (SUCCEEDED(hr))
        hr = call.Long(3, &y);
    if (FAILED(hr))
        return hr;
    const Sheet& sheet = control.WorkingSheet();
    auto find = [](LONG position, std::int32_t first, std::int32_t last, int header, auto size) -> LONG {
        if (position < 0)
            return -1;
        if (position < header)
            return 0;
        LONG edge = header;
        for (std::int32_t line = first; line <= last; ++line) {
            edge += size(line);
            if (position < edge)
                return line;
        }
        return -1;
    };
    const SheetView& view = sheet.View();
    LONG col = find(x, view.leftCol, sheet.MaxCols(), RowHeadingsPixels(sheet), [&](std::int32_t c) { return PixelsOfColumn(sheet, c); });
    if (col == 0 && x >= 0)
        col = RowHeaderColumnAt(sheet, static_cast<int>(x));
    call.SetByRef(0, CComVariant(static_cast<int>(col)));
    call.SetByRef(1, CComVariant(static_cast<int>(find(y, view.topRow, sheet.MaxRows(), PixelsOfRow(sheet, 0),
                                                       [&](std::int32_t r) { return PixelsOfRow(sheet, r); }))));
    return S_OK;
}

// GetCellPos 239 (col, row, out x, out y, out width, out height): FALSE when the cell is scrolled out of view.
HRESULT CellPosition(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG col = 0;
    LONG row = 0;
    HRESULT hr = call.Check(6, 6);
    if (SUCCEEDED(hr))
        hr = call.Long(0, &col);
    if (SUCCEEDED(hr))
        hr = call.Long(1, &row);
    if (FAILED(hr))
        return hr;
    const Sheet& sheet = control.WorkingSheet();
    const SheetView& view = sheet.View();
    if (!sheet.Contains(col, row) || (col > 0 && col < view.leftCol) || (row > 0 && row < view.topRow)) {
        call.ReturnBool(false);
        return S_OK;
    }
    LONG x = col <= 0 ? RowHeaderColumnLeft(sheet, col) : RowHeadingsPixels(sheet);
    for (std::int32_t c = view.leftCol; c < col; ++c)
        x += PixelsOfColumn(sheet, c);
    LONG y = 0;
    for (std::int32_t r = 0; r < row; r = r == 0 ? view.topRow : r + 1)
        y += PixelsOfRow(sheet, r);
    LONG values[4] = {x, y, PixelsOfColumn(sheet, col), PixelsOfRow(sheet, row)};
    for (UINT i = 0; i < 4; ++i)
        call.SetByRef(i + 2, CComVariant(static_cast<int>(values[i])));
    call.ReturnBool(true);
    return S_OK;
}

// GetClientArea 240 (out width, out height) in twips.
HRESULT ClientArea(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    HRESULT hr = call.Check(2, 2);
    if (SUCCEEDED(hr)) {
        call.SetByRef(0, CComVariant(static_cast<int>(control.State().clientWidth * kTwipsPerPixel)));
        call.SetByRef(1, CComVariant(static_cast<int>(control.State().clientHeight * kTwipsPerPixel)));
    }
    return hr;
}

// TwipsToColWidth 270 (twips, out width) and TwipsToRowHeight 271 (row, twips, out height).
HRESULT TwipsToSize(SpreadControl&, SpreadCall& call, const SpreadMember& member)
{
    bool columns = member.id == 270;
    UINT first = columns ? 0 : 1;
    LONG twips = 0;
    HRESULT hr = call.Check(first + 2, first + 2);
    if (SUCCEEDED(hr))
        hr = call.Long(first, &twips);
    if (FAILED(hr))
        return hr;
    double pixels = twips / kTwipsPerPixel;
    float size = static_cast<float>(columns ? std::max(0.0, (pixels - 5) / kPixelsPerCharacter) : pixels / kPixelsPerPoint);
    return call.SetByRef(first + 1, CComVariant(size));
}


} // namespace members

} // namespace rux::spread
