// The sheet collection as the sink of the spreadsheet's events: which page is
// current, and which sheet hears each event.

#include "chart/sheets/grids/RuxGrids.h"

#include "chart/sheets/grids/SheetFunctions.h"
#include "common/settings/TraceLog.h"
#include "platform/spread/control/SpreadInterfaces.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/WinMessages.h"

using rux::common::WriteLogLine;

namespace rux::sheets {

namespace {

// Each shortcut in OnKeyDown compares the whole shift value with one of these, so its modifier
// must be held alone: Ctrl with Shift arrives as 3 and matches none.
constexpr SHORT kShift = 1;
constexpr SHORT kCtrl = 2;
constexpr SHORT kAlt = 4;

// Keys that only move the active cell or the selection, or change nothing by
// themselves (a modifier pressed before its key): they leave the sheet as it was.
bool LeavesSheetAsItWas(SHORT key)
{
    // A key not listed here counts as a change: outside cell editing it raises event 31 on an
    // editable user sheet, F2 excepted.
    switch (key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_TAB:
    case VK_ESCAPE:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL: return true;
    default: return false;
    }
}

} // namespace

// Moves the collection to a page: pages 1 and 2 become currentBuiltIn_ 0 and 1, a higher page
// becomes the index in sheets_ of the sheet with that number, and at most one of the two indexes
// is set. Choosing the current page again repeats no select event, only event 26.
void RuxGrids::SetSheet(LONG page)
{
    WriteLogLine(L"GridEvents::SetSheet(%d)", page);
    const SpreadCalls calls = Calls();
    // -1, the chart page, names no sheet of the spreadsheet: its working sheet stays.
    if (page >= 1)
        calls.SetWorkingSheet(page);
    // Both indexes are replaced before any event goes out, so a client that asks during an event
    // finds the new page already current.
    const LONG previousBuiltIn = currentBuiltIn_;
    const LONG previousUser = currentUser_;
    currentBuiltIn_ = -1;
    currentUser_ = -1;
    if (page == 1 || page == 2) {
        currentBuiltIn_ = page - 1;
    } else if (page >= 3) {
        // The search stops at the first match. If sheets 3 and 5 are held in that order, page 5
        // gives index 1, and page 4 leaves currentUser_ at -1.
        for (std::size_t i = 0; i < sheets_.size() && currentUser_ < 0; ++i)
            if (sheets_[i]->SheetNumber() == page)
                currentUser_ = static_cast<LONG>(i);
    }
    if (RuxGridTemplate* sheet = CurrentBuiltInSheet()) {
        if (currentBuiltIn_ != previousBuiltIn) {
            sheet->SetSheet();
            FireControl(25);
        }
    }
    // Leaving a user sheet for a built-in page or the chart page still deselects it. The old index
    // is checked against the present size, as the collection may have shrunk since.
    if (currentUser_ != previousUser) {
        if (previousUser >= 0 && static_cast<std::size_t>(previousUser) < sheets_.size())
            CComPtr<RuxGrid>(sheets_[previousUser])->Fire_DeselectSheet();
        if (RuxGrid* current = CurrentUserSheet()) {
            // Holds a reference across the events, since a client may remove the sheet while it
            // handles one.
            CComPtr<RuxGrid> held(current);
            held->Fire_SelectSheet(held->Id());
            if (held->FormatingBar() == VARIANT_TRUE) {
                FireControl(24);
                ReportCellFont(calls.GetLong(22, -1), calls.GetLong(102, -1));
            } else {
                FireControl(25);
            }
        }
    }
    if (page != -1)
        FireControl(26, {I4(page)});
}

void RuxGrids::FollowShownSheet(LONG page)
{
    const RuxGrid* user = CurrentUserSheet();
    const bool current = page == 1 || page == 2 ? currentBuiltIn_ == page - 1
                                                : page >= 3 && user != nullptr && user->SheetNumber() == page;
    if (!current)
        SetSheet(page);
}

// The cell must be addressed first, as the reads that follow carry no coordinates. The size is cut
// to a whole number, 9.75 becoming 9, and the back colour goes out before the fore colour.
void RuxGrids::ReportCellFont(LONG col, LONG row)
{
    const SpreadCalls calls = Calls();
    calls.Address(col, row);
    const std::wstring font = calls.GetText(209);
    CComVariant size;
    calls.Get(210, &size);
    const LONG fore = calls.GetLong(-513, 0);
    const LONG back = calls.GetLong(-501, 0);
    FireControl(17, {CComVariant(font.c_str()), I4(static_cast<LONG>(VariantAsDouble(size))), I4(back), I4(fore)});
}

// The shown page is asked of the spreadsheet, not taken from the event. SetSheet must come before
// the caption is redrawn, because the caption shows the current user page's name.
void RuxGrids::OnSheetChanged()
{
    WriteLogLine(L"GridEvents::SheetChanged(Sheet %d)", currentBuiltIn_);
    const SpreadCalls calls = Calls();
    const LONG page = calls.ShownSheet();
    SetSheet(page);
    if (owner_ != nullptr) {
        owner_->RecordShownView(page == 1 ? gcResourcesView : page == 2 ? gcFieldNamesView : gcAddedView);
        calls.Call(-550);
        owner_->RefreshPageCaption();
    }
}

// Cancel starts as false and only the active sheet's event receives it, so a built-in sheet's
// LeaveCell has no say in whether the move goes on.
void RuxGrids::OnLeaveCell(LONG col, LONG row, LONG newCol, LONG newRow, VARIANT_BOOL* cancel)
{
    WriteLogLine(L"GridEvents::LeaveCell(Sheet %d)", currentBuiltIn_);
    *cancel = VARIANT_FALSE;
    if (RuxGridTemplate* sheet = CurrentBuiltInSheet())
        sheet->LeaveCell(col, row, newCol, newRow);
    RuxGrid* user = CurrentUserSheet();
    if (user != nullptr && user->FormatingBar() == VARIANT_TRUE && !(newCol == -1 && newRow == -1))
        ReportCellFont(newCol, newRow);
    if (RuxGrid* active = GetActiveSheet()) {
        CComPtr<RuxGrid>(active)->Fire_LeaveCell(col, row, newCol, newRow, cancel);
        FireControl(kTaskSelectedEvent);
    }
}

void RuxGrids::OnRightClick(SHORT clickType, LONG col, LONG row, LONG x, LONG y)
{
    const POINT origin = owner_ != nullptr ? owner_->ContextMenuOrigin() : POINT{};
    // Clients get screen positions: with x = 1500 and an origin at 200 the result is 100 + 200 =
    // 300. The division drops any remainder, and without an owner the origin is 0, 0.
    const LONG screenX = x / 15 + origin.x;
    const LONG screenY = y / 15 + origin.y + 30;
    VARIANT_BOOL handled = VARIANT_FALSE;
    if (RuxGrid* active = GetActiveSheet())
        CComPtr<RuxGrid>(active)->Fire_RightClick(screenX, screenY, &handled);
    // A client that handled the click suppresses both the built-in sheet's own reaction and event
    // 16.
    if (handled != VARIANT_FALSE)
        return;
    if (RuxGridTemplate* sheet = CurrentBuiltInSheet())
        sheet->RightClick(clickType, col, row, x, y);
    if (CurrentUserSheet() != nullptr && clickType == 0)
        FireControl(16, {I4(screenX), I4(screenY)});
}

// Editing is refused unless a sheet allows it. A built-in sheet finds cancel already true and
// decides by itself; an active sheet with EditEnabled turns it to false before its event, so a
// client there only needs to act to refuse.
void RuxGrids::OnBeforeEditMode(LONG col, LONG row, LONG action, VARIANT* cursor, VARIANT* cancel)
{
    VariantClear(cancel);
    cancel->vt = VT_BOOL;
    cancel->boolVal = VARIANT_TRUE;
    if (RuxGridTemplate* sheet = CurrentBuiltInSheet()) {
        sheet->BeforeEditMode(col, row, action, cursor, cancel);
        return;
    }
    RuxGrid* active = GetActiveSheet();
    if (active != nullptr && active->EditEnabled() == VARIANT_TRUE) {
        cancel->boolVal = VARIANT_FALSE;
        CComPtr<RuxGrid>(active)->Fire_BeforeEditMode(col, row, action, cursor, cancel);
    }
}

// Handles a key in a fixed order: clipboard shortcuts, the Alt arrows of the built-in sheets,
// then, outside cell editing, Tab and the sheet's own keys. Clipboard shortcuts return early, so a
// user sheet raises no key event for them.
void RuxGrids::OnKeyDown(SHORT* keyCode, SHORT shift)
{
    WriteLogLine(L"GridEvents::KeyDown(Sheet %d)", currentBuiltIn_);
    const SpreadCalls calls = Calls();
    const bool editing = calls.GetBool(47);
    const SHORT key = *keyCode;
    UINT message = 0;
    DISPID event = 0;
    // These are virtual-key codes: 67, 88 and 86 are C, X and V, 45 is Insert and 46 is Delete.
    if ((shift == kCtrl && (key == 67 || key == 45))) {
        message = WM_COPY;
        event = 41;
    } else if ((shift == kCtrl && key == 88) || (shift == kShift && key == 46)) {
        message = WM_CUT;
        event = 42;
    } else if ((shift == kCtrl && key == 86) || (shift == kShift && key == 45)) {
        message = WM_PASTE;
        event = 43;
    }
    if (event != 0) {
        // With a cell editor open the text belongs to that editor, so the message goes to the
        // focus window and the key is left as it is.
        if (editing) {
            if (owner_ != nullptr)
                owner_->SendClipboardMessageToFocus(message);
        } else {
            // The application's command does the clipboard's work on the sheet, or nothing where it may not.
            FireControl(event);
            *keyCode = 0;
        }
        return;
    }
    RuxGridTemplate* builtIn = CurrentBuiltInSheet();
    if (shift == kAlt && key == 39 && builtIn != nullptr)
        builtIn->SetAlwaysRight(VARIANT_TRUE);
    if (shift == kAlt && key == 40 && builtIn != nullptr)
        builtIn->SetAlwaysDown(VARIANT_TRUE);
    if (!editing) {
        if (key == 9) {
            const LONG row = calls.GetLong(3, 1);
            const LONG col = calls.GetLong(2, 1);
            const LONG last = calls.GetLong(67, 1);
            // Tab steps right and wraps: with 17 columns, row 4 column 5 goes to column 6, and row
            // 4 column 17 goes to row 5 column 1.
            const LONG toCol = col >= last ? 1 : col + 1;
            const LONG toRow = col >= last ? row + 1 : row;
            // A user sheet's own move tells the control when the row changes.
            if (RuxGrid* user = CurrentUserSheet())
                CComPtr<RuxGrid>(user)->SetActiveCell(toCol, toRow);
            else
                calls.Call(480, {I4(toCol), I4(toRow)});
        }
        if (builtIn != nullptr) {
            if (builtIn->KeyDown(key, shift))
                *keyCode = 0;
        } else if (RuxGrid* user = CurrentUserSheet(); user != nullptr && user->EditEnabled() == VARIANT_TRUE) {
            // A key that may edit the sheet (typing, Delete, Enter, a font key) marks the document changed.
            // F2 only opens the cell: the text typed into it marks it.
            if (!LeavesSheetAsItWas(key) && key != VK_F2)
                FireControl(31);
            if (key == VK_F2) {
                calls.Put(49, CComVariant(false));
                calls.Put(47, CComVariant(true));
            }
        }
    }
    // The client gets the pointer itself, so it can change or clear the key. This runs during cell
    // editing too.
    if (RuxGrid* user = CurrentUserSheet())
        CComPtr<RuxGrid>(user)->Fire_KeyDown(keyCode, shift);
}

void RuxGrids::OnCustomFunction(BSTR name, SHORT count, LONG col, LONG row, LONG* status)
{
    *status = 0;
    const SpreadCalls calls = Calls();
    const std::wstring text = name != nullptr ? std::wstring(name, SysStringLen(name)) : std::wstring();
    SheetFunctions::Answer(text, calls, owner_ != nullptr ? owner_->TaskTree() : nullptr,
                           owner_ != nullptr ? owner_->DefaultCalendar() : nullptr);
    // Answer works through the same calls and may address other cells, so this cell is addressed
    // again before the client hears the event.
    calls.Address(col, row);
    if (RuxGrid* user = CurrentUserSheet())
        CComPtr<RuxGrid>(user)->Fire_CustomFunction(name, count, col, row, status);
}

// Picks the arguments by position, checks their number and type, then passes them to the method or
// sheet concerned. Wrong arguments give DISP_E_TYPEMISMATCH before any handler runs; events not
// listed succeed without effect.
HRESULT RuxGrids::OnSpreadEvent(DISPID event, const EventArguments& a)
{
    // Each event is handed on only when it carries the arguments it should.
    LONG v[8] = {};
    SHORT s[2] = {};
    // Reads count longs starting at argument from, but stores them from v[0] on. For a right click
    // longs(4, 1) puts arguments 1 to 4 into v[0] to v[3].
    auto longs = [&](UINT count, UINT from = 0) {
        for (UINT i = 0; i < count; ++i)
            if (!a.Long(from + i, &v[i]))
                return false;
        return true;
    };
    const HRESULT badArguments = DISP_E_TYPEMISMATCH;
    RuxGridTemplate* builtIn = CurrentBuiltInSheet();
    RuxGrid* user = CurrentUserSheet();
    CComPtr<RuxGrid> held(user);
    switch (event) {
    case SpreadEvent::Change:
    case SpreadEvent::Click:
    case SpreadEvent::DblClick:
    case SpreadEvent::EditChange:
        if (a.Count() != 2 || !longs(2))
            return badArguments;
        if (event == SpreadEvent::Change)
            WriteLogLine(L"GridEvents::Change(Sheet %d)", currentBuiltIn_);
        // Typing in an editable user sheet raises event 31 before the client's own event; the
        // built-in sheets' methods are not called for it.
        if (event == SpreadEvent::EditChange) {
            if (held != nullptr && held->EditEnabled() == VARIANT_TRUE)
                FireControl(31);
            if (RuxGrid* active = GetActiveSheet())
                CComPtr<RuxGrid>(active)->Fire_EditChange(v[0], v[1]);
        } else if (builtIn != nullptr) {
            event == SpreadEvent::Change  ? builtIn->Change(v[0], v[1])
            : event == SpreadEvent::Click ? builtIn->Click(v[0], v[1])
                                          : builtIn->DblClick(v[0], v[1]);
        } else if (held != nullptr) {
            event == SpreadEvent::Change  ? held->Fire_Change(v[0], v[1])
            : event == SpreadEvent::Click ? held->Fire_Click(v[0], v[1])
                                          : held->Fire_DblClick(v[0], v[1]);
        }
        return S_OK;
    case SpreadEvent::CustomFunction: {
        BSTR name = nullptr;
        LONG* status = a.LongReference(4);
        if (a.Count() != 5 || !a.Text(0, &name) || !a.Short(1, &s[0]) || !a.Long(2, &v[0]) || !a.Long(3, &v[1]) ||
            status == nullptr)
            return badArguments;
        OnCustomFunction(name, s[0], v[0], v[1], status);
        return S_OK;
    }
    case SpreadEvent::DrawItem:
        if (a.Count() != 8 || !longs(8))
            return badArguments;
        if (builtIn != nullptr)
            builtIn->DrawItem(std::vector<LONG>(v, v + 8));
        else if (held != nullptr)
            held->Fire_DrawItem(std::vector<LONG>(v, v + 8));
        return S_OK;
    case SpreadEvent::EditMode: {
        VARIANT_BOOL changed = VARIANT_FALSE;
        SHORT changedValue = 0;
        if (a.Count() != 4 || !longs(2) || !a.Short(2, &s[0]) || !a.Short(3, &changedValue))
            return badArguments;
        // A non-zero value is normalised to VARIANT_TRUE, which is -1: an incoming 1 becomes -1.
        changed = changedValue != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        WriteLogLine(L"GridEvents::EditMode(Sheet %d)", currentBuiltIn_);
        if (builtIn != nullptr)
            builtIn->EditMode(v[0], v[1], s[0], changed);
        else if (held != nullptr)
            held->Fire_EditMode(v[0], v[1], s[0], changed);
        WriteLogLine(L"End  RuxGrids::EditMode(%d,%d,%d)", v[0], v[1], s[0]);
        return S_OK;
    }
    case SpreadEvent::LeaveCell: {
        VARIANT_BOOL* cancel = a.BoolReference(4);
        if (a.Count() != 5 || !longs(4) || cancel == nullptr)
            return badArguments;
        OnLeaveCell(v[0], v[1], v[2], v[3], cancel);
        return S_OK;
    }
    case SpreadEvent::RightClick:
        if (a.Count() != 5 || !a.Short(0, &s[0]) || !longs(4, 1))
            return badArguments;
        OnRightClick(s[0], v[0], v[1], v[2], v[3]);
        return S_OK;
    case SpreadEvent::SheetChanged:
        if (a.Count() != 2)
            return badArguments;
        OnSheetChanged();
        return S_OK;
    case SpreadEvent::BeforeEditMode: {
        VARIANT* cursor = a.VariantReference(3);
        VARIANT* cancel = a.VariantReference(4);
        if (a.Count() != 5 || !longs(3) || cursor == nullptr || cancel == nullptr)
            return badArguments;
        OnBeforeEditMode(v[0], v[1], v[2], cursor, cancel);
        return S_OK;
    }
    case SpreadEvent::ColumnMoved: {
        VARIANT* answer = a.VariantReference(3);
        if (a.Count() != 4 || !longs(3) || answer == nullptr)
            return badArguments;
        if (builtIn != nullptr)
            builtIn->ColumnMoved(v[0], v[1], v[2]);
        VariantClear(answer);
        answer->vt = VT_BOOL;
        answer->boolVal = VARIANT_FALSE;
        return S_OK;
    }
    case SpreadEvent::KeyDown: {
        // Taken as a reference, so that a 0 written by OnKeyDown gets back to the spreadsheet.
        SHORT* key = a.ShortReference(0);
        if (a.Count() != 2 || key == nullptr || !a.Short(1, &s[0]))
            return badArguments;
        OnKeyDown(key, s[0]);
        return S_OK;
    }
    case SpreadEvent::MouseDown:
    case SpreadEvent::MouseMove:
    case SpreadEvent::MouseUp:
        if (a.Count() != 4 || !a.Short(0, &s[0]) || !a.Short(1, &s[1]) || !longs(2, 2))
            return badArguments;
        if (RuxGrid* active = GetActiveSheet()) {
            const DISPID raised = event == SpreadEvent::MouseDown ? 17 : event == SpreadEvent::MouseMove ? 18 : 19;
            CComPtr<RuxGrid>(active)->Fire_Mouse(raised, s[0], s[1], v[0], v[1]);
        }
        return S_OK;
    default: return S_OK;
    }
}

} // namespace rux::sheets
