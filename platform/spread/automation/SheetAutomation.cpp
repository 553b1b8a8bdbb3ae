// Dispatch members of sheets: the sheet list, the working and shown sheet,
// sizes and row-header columns, active cell and selection, edit modes,
// recalculation and protection flags, and the settings the control only keeps.

#include "platform/spread/automation/SpreadHandlers.h"
#include "platform/spread/control/SpreadMemberSupport.h"

#include <cmath>

namespace rux::spread {

namespace members {

HRESULT WorkingSheet(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    // Callers count sheets from 1 and the state from 0, so a put of 3 stores index 2 and reads
    // back as 3. A number without a sheet is refused and the former working sheet stays.
    return ShortProperty(
        call, [&] { return control.State().workingSheet + 1; },
        [&](LONG number) -> HRESULT {
            int index = 0;
            if (!SheetIndexFromNumber(control, number, &index))
                return SpreadError(E_INVALIDARG, L"No sheet has the number " + std::to_wstring(number));
            control.State().workingSheet = index;
            return S_OK;
        });
}

HRESULT ShownSheet(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    // The number comes from the workbook's active sheet and not from the state's working sheet, so
    // the two properties can name different sheets.
    return ShortProperty(
        call, [&] { return control.Book().ActiveSheet() + 1; },
        [&](LONG number) -> HRESULT {
            int index = 0;
            if (!SheetIndexFromNumber(control, number, &index))
                return SpreadError(E_INVALIDARG, L"No sheet has the number " + std::to_wstring(number));
            // Shown as a click on its tab shows it: SheetChanged tells the host either way.
            control.Interaction().ShowSheet(index);
            return S_OK;
        });
}

HRESULT SheetName(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    return TextProperty(
        call, [&] { return control.WorkingSheet().Name(); },
        [&](const std::wstring& name) {
            // The name goes to the working sheet, which need not be the one on show.
            control.WorkingSheet().SetName(name);
            control.Book().Touch();
            return S_OK;
        });
}

// Lowers the working and the active index to the last sheet when they point past it; call it after
// anything that can reduce the number of sheets. With five sheets cut to three, last is 2 and a
// working index of 4 becomes 2, while an index of 1 stays. It relies on the workbook holding at
// least one sheet, or last would be -1.
void KeepSheetsInRange(SpreadControl& control)
{
    int last = control.Book().SheetCount() - 1;
    control.State().workingSheet = std::min(control.State().workingSheet, last);
    control.Book().SetActiveSheet(std::min(control.Book().ActiveSheet(), last));
}

// 381 (16-bit) and 386 (32-bit) both read and set the number of sheets.
HRESULT SheetCount(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    // Both ids share this getter and setter and differ only in the width of the value. 32767, the
    // upper limit in the message, is also the largest signed 16-bit number, so the short form can
    // report any count in that range.
    auto get = [&] { return control.Book().SheetCount(); };
    auto set = [&](LONG count) -> HRESULT {
        if (!control.Book().SetSheetCount(count))
            return SpreadError(E_INVALIDARG, L"A workbook has 1 to 32767 sheets");
        // Must follow a successful change, since a smaller count can leave the working index
        // without a sheet, and WorkingSheet() is what the other handlers build on.
        KeepSheetsInRange(control);
        return S_OK;
    };
    return member.id == 381 ? ShortProperty(call, get, set) : LongProperty(call, get, set);
}

// InsertSheets 510 (sheet, count), DeleteSheets 511 (sheet, count), MoveSheets 512 (sheet, count, before).
HRESULT SheetMethods(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    LONG values[3] = {};
    // Only MoveSheets has a third argument; for the other two methods values[2] stays 0 and is not
    // used.
    HRESULT hr = ReadLongs(call, member.id == 512 ? 3 : 2, values);
    if (FAILED(hr))
        return hr;
    Workbook& book = control.Book();
    // Sheet numbers drop by one to become indexes, while counts pass unchanged: InsertSheets(2, 3)
    // asks the workbook for three sheets at index 1, and MoveSheets(4, 1, 2) moves one sheet from
    // index 3 to before index 1.
    bool done = member.id == 510   ? book.InsertSheets(values[0] - 1, values[1])
                : member.id == 511 ? book.DeleteSheets(values[0] - 1, values[1])
                                   : book.MoveSheets(values[0] - 1, values[1], values[2] - 1);
    KeepSheetsInRange(control);
    // A request the workbook turns down is answered with FALSE and still returns S_OK; only
    // arguments that cannot be read give a failure code.
    call.ReturnBool(done);
    return S_OK;
}

// Works on the sheet whose number is passed, whichever is the working sheet. An unknown number is
// answered with FALSE, where the put of WorkingSheet raises an error for it.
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
        // The block starts at 0, 0 to take in the header row and column, and ends at the largest
        // sheet size instead of this sheet's own. The last argument is the data-only switch of
        // ClearRange, so false clears more than the data.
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
        // The state holds a sheet index and a cell address chosen for the old workbook, so it is
        // reset together with the contents.
        control.State().ResetForNewWorkbook();
        control.Foreign().reset();
    }
    return hr;
}

HRESULT SheetSize(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    Sheet& sheet = control.WorkingSheet();
    bool columns = member.id == 67;
    return LongProperty(
        call, [&] { return columns ? sheet.MaxCols() : sheet.MaxRows(); },
        [&](LONG count) -> HRESULT {
            // Id 67 is the column count and any other id the row count. A refused size returns
            // before either workbook call below.
            if (!(columns ? sheet.SetMaxCols(count) : sheet.SetMaxRows(count)))
                return SpreadError(E_INVALIDARG,
                                   columns ? L"A sheet has 0 to 16384 columns" : L"A sheet has 0 to 1048576 rows");
            control.Book().FormulasKept();
            control.Book().Touch();
            return S_OK;
        });
}

// RowHeaderCols 340: how many row-header columns the working sheet has, from -1000 up.
HRESULT RowHeaderCols(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    RowHeaderColumns& columns = control.WorkingSheet().RowHeaderCols();
    return LongProperty(
        call, [&] { return columns.Count(); },
        [&](LONG count) -> HRESULT {
            // SetCount decides which counts are accepted; the constant is used here only to word
            // the message.
            if (!columns.SetCount(count))
                return SpreadError(E_INVALIDARG,
                                   L"A sheet has 1 to " + std::to_wstring(kMaxRowHeaderCols) + L" row-header columns");
            control.Book().Touch();
            return S_OK;
        });
}

// ActiveCol 2, ActiveRow 3 and the selection 112-115 of the working sheet.
HRESULT ViewPosition(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    SheetView& view = control.WorkingSheet().View();
    // Each id maps to one field of the view, with row2 for any id not listed. A put writes that
    // field alone, so moving the active cell this way leaves the selection where it was;
    // SetActiveCell moves both.
    std::int32_t* target = member.id == 2     ? &view.activeCol
                           : member.id == 3   ? &view.activeRow
                           : member.id == 112 ? &view.selection.col
                           : member.id == 113 ? &view.selection.col2
                           : member.id == 114 ? &view.selection.row
                                              : &view.selection.row2;
    return LongProperty(
        call, [&] { return *target; },
        [&](LONG value) {
            *target = value;
            return S_OK;
        });
}

HRESULT SetActiveCell(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG values[2] = {};
    HRESULT hr = ReadLongs(call, 2, values);
    if (FAILED(hr))
        return hr;
    Sheet& sheet = control.WorkingSheet();
    // Contains also accepts header positions, which lie at 0 and below, so the tests against 1 are
    // what keep the active cell out of the headers.
    if (!sheet.Contains(values[0], values[1]) || values[0] < 1 || values[1] < 1)
        return SpreadError(E_INVALIDARG, L"The active cell must lie inside the sheet");
    sheet.View().activeCol = values[0];
    sheet.View().activeRow = values[1];
    // The selection shrinks to the new active cell: column 3, row 5 gives the block 3, 5 to 3, 5.
    sheet.View().selection = CellBlock{values[0], values[1], values[0], values[1]};
    return S_OK;
}

HRESULT SetSelection(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG values[4] = {};
    HRESULT hr = ReadLongs(call, 4, values);
    // The corners arrive as column, row, second column, second row and are stored without widening
    // or sorting. GetSelection hands the same four numbers back in the same order.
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
    // Argument 0 is the block number, so the four results go to the by-reference arguments 1 to 4.
    for (UINT i = 0; i < 4; ++i)
        call.SetByRef(i + 1, CComVariant(static_cast<int>(values[i])));
    return S_OK;
}

// Edit mode put TRUE opens the active cell's editor; FALSE writes what it holds.
HRESULT EditMode(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    SpreadInteraction& interaction = control.Interaction();
    // Reading asks the interaction whether an editor is open, so there is no separate flag here to
    // keep in step.
    return BoolProperty(
        call, [&] { return interaction.Editing(); },
        [&](bool editing) -> HRESULT {
            std::wstring error;
            if (editing && !interaction.BeginEdit(2))
                return SpreadError(E_ACCESSDENIED, L"The active cell cannot be edited");
            // When the text cannot be committed, the interaction's own message becomes the error
            // the caller sees.
            if (!editing && !interaction.CommitEdit(&error))
                return SpreadError(E_INVALIDARG, error);
            return S_OK;
        });
}

HRESULT EditingFlags(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    SpreadState& state = control.State();
    // Id 49 is editReplace and any other id redraw. Both belong to the control's state, so they
    // hold for all its sheets and a put does not touch the workbook.
    bool* target = member.id == 49 ? &state.editReplace : &state.redraw;
    return BoolProperty(
        call, [&] { return *target; },
        [&](bool value) {
            *target = value;
            return S_OK;
        });
}

// Automatic recalculation of the working sheet.
HRESULT AutoCalc(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    Sheet& sheet = control.WorkingSheet();
    return BoolProperty(
        call, [&] { return sheet.AutoCalc(); },
        [&](bool value) {
            sheet.SetAutoCalc(value);
            control.Book().Touch();
            return S_OK;
        });
}

HRESULT Protect(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    // Protection is kept per sheet: a host that wants the whole workbook protected has to select
    // each sheet as the working sheet and put the flag again.
    Sheet& sheet = control.WorkingSheet();
    return BoolProperty(
        call, [&] { return sheet.Protected(); },
        [&](bool value) {
            sheet.SetProtected(value);
            return S_OK;
        });
}

constexpr DISPID kGridColorMember = 56;
// The three colour bytes are equal, so the value is the same grey whether red or blue comes first.
constexpr std::int32_t kDefaultGridColor = 0xC0C0C0;

// Values the control keeps for its callers without acting on them, by dispatch id; detail is the value type.

HRESULT StoredSetting(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    // The map belongs to the workbook and is keyed by dispatch id, so a setting has one value for
    // the workbook and not one per sheet.
    auto& settings = control.Book().Settings();
    auto current = [&]() -> StyleValue {
        // Looks up with find because operator[] would add an entry on a mere read, and the default
        // below would then no longer apply.
        auto found = settings.find(member.id);
        if (found != settings.end())
            return found->second;
        // Until set, the grid colour is the light grey the sheet draws its grid lines in.
        return StyleValue(std::int32_t{member.id == kGridColorMember ? kDefaultGridColor : 0});
    };
    auto integer = [&] {
        const StyleValue value = current();
        // StoredMethod puts texts into the same map. Asking for the integer of such a value would
        // throw, so anything but an integer reads as 0.
        return value.index() == 0 ? std::get<std::int32_t>(value) : 0;
    };
    auto store = [&](StyleValue value) {
        settings[member.id] = std::move(value);
        return S_OK;
    };
    // All three types are stored as a 32-bit integer; the type only decides how the value crosses
    // the call. A flag put as TRUE is stored as 1, and any value other than 0 reads as TRUE.
    switch (member.detail) {
    case VT_BOOL:
        return BoolProperty(
            call, [&] { return integer() != 0; }, [&](bool v) { return store(std::int32_t(v ? 1 : 0)); });
    case VT_I2: return ShortProperty(call, integer, [&](LONG v) { return store(std::int32_t(v)); });
    default: return LongProperty(call, integer, [&](LONG v) { return store(std::int32_t(v)); });
    }
}

// A method whose arguments the control keeps as its setting (302: the tab strip's font and colours).
HRESULT StoredMethod(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    std::wstring text;
    // Here detail is the largest number of arguments, not a value type as in StoredSetting. At
    // least one is required, and the first is kept as text under the method's id.
    HRESULT hr = call.Check(1, static_cast<UINT>(member.detail));
    if (SUCCEEDED(hr))
        hr = call.Text(0, &text);
    if (SUCCEEDED(hr))
        control.Book().Settings()[member.id] = text;
    return hr;
}

} // namespace members

} // namespace rux::spread
