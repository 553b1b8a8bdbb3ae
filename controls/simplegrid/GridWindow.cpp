// The grid's window: creation with the two editor windows, painting, and the
// scroll, key, mouse, focus, font and colour messages. Every change of the
// selection or the top row goes through the property puts, which keep the
// bounds and refuse while an editor is open.

#include "controls/simplegrid/RuxSimpleGridControl.h"

#include "platform/base/TypedHandles.h"
#include "platform/controls/CommonControls.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/ScrollBarApi.h"

namespace rux::simplegrid {

namespace {

// Registers the class on the first call. The static keeps the outcome, so a failed registration is
// not tried again and later calls just return false.
bool RegisterGridClass()
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and OnLeftDoubleClick would
        // not run.
        windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        windowClass.lpfnWndProc = &ObjectWindowProcedure<RuxSimpleGridControl>;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = HandleFromNumber<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = RuxSimpleGridControl::WindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

bool ControlDown()
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

} // namespace

HWND RuxSimpleGridControl::CreateControlWindow(HWND parent, const RECT& rect)
{
    if (window_ != nullptr || !RegisterGridClass())
        return window_;
    // The result is not used: the object goes along as the creation parameter, and window_ is
    // expected to be set while the creation messages run, as OnCreate already works with it.
    CreateWindowExW(0, WindowClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect.left,
                    rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr, this);
    if (window_ != nullptr) {
        RECT client{};
        GetClientRect(window_, &client);
        SetObjectRects(client);
    }
    return window_;
}

HRESULT RuxSimpleGridControl::CreateControlWindow(HWND parent, const RECT& rect, HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    // A window that already exists is only moved; the call below then hands it back without
    // creating a second one.
    if (window_ != nullptr)
        MoveWindow(window_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    *window = CreateControlWindow(parent, rect);
    return *window != nullptr ? S_OK : E_FAIL;
}

LRESULT RuxSimpleGridControl::OnCreate()
{
    // Border may have been set before there was a window, when put_Border had no style to change.
    if (border_ == VARIANT_TRUE)
        SetWindowLongPtrW(window_, GWL_EXSTYLE, GetWindowLongPtrW(window_, GWL_EXSTYLE) | WS_EX_STATICEDGE);
    editEditor_.CreateEditorWindow(window_, EditEditorId);
    comboEditor_.CreateEditorWindow(window_, ComboEditorId);
    COMBOBOXINFO info;
    if (comboEditor_.Window() != nullptr && GetComboBoxInfo(comboEditor_.Window(), &info))
        rowHeight_ = info.rcItem.top + info.rcItem.bottom;
    return 0;
}

// Messages that end in break go on to DefWindowProcW; those that return are finished here.
LRESULT RuxSimpleGridControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: OnCreate(); break;
    // With a window, the client area is the grid's position. A new height can change the top row,
    // so the scroll range is settled before the editor is moved.
    case WM_SIZE: {
        RECT client{};
        GetClientRect(window_, &client);
        SetObjectRects(client);
        RepositionEditor();
        break;
    }
    case WM_PAINT: OnPaint(); return 0;
    // No background is erased, which leaves the client area to the painter in OnPaint and avoids
    // flicker.
    case WM_ERASEBKGND: return 0;
    case WM_VSCROLL: OnVerticalScroll(LOWORD(wParam), HIWORD(wParam)); return 0;
    // One wheel notch away from the user is +120 and moves up one row; put_TopRow clamps at both
    // ends.
    case WM_MOUSEWHEEL: put_TopRow(topRow_ - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA); return 0;
    case WM_KEYDOWN: OnKeyDown(wParam); return 0;
    // Inside a dialog the arrow keys would otherwise move the focus between controls and not reach
    // OnKeyDown.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: OnLeftButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONDBLCLK: OnLeftDoubleClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_RBUTTONDOWN: OnRightButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_CONTEXTMENU: OnContextMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_SETFOCUS:
        // While an editor is open the keyboard belongs to it, so focus given to the grid is passed
        // on.
        if (openEditor_ != nullptr && openEditor_->Window() != nullptr)
            SetFocus(openEditor_->Window());
        return 0;
    case WM_SYSCOLORCHANGE: painter_.RecreateTools(); break;
    case WM_SETFONT:
        painter_.SetFont(HandleFromNumber<HFONT>(std::uint32_t(wParam)));
        if (LOWORD(lParam) != 0)
            RequestRepaint();
        return 0;
    case WM_GETFONT: return LRESULT(HandleNumber(painter_.Font()));
    case WM_COMMAND:
        if (LOWORD(wParam) == ComboEditorId && HIWORD(wParam) == CBN_SELCHANGE) {
            HWND combo = comboEditor_.Window();
            const LRESULT current = SendMessageW(combo, CB_GETCURSEL, 0, 0);
            // CB_ERR is negative, so a combo box with no selection raises no event.
            if (current >= 0) {
                const LONG id = LONG(SendMessageW(combo, CB_GETITEMDATA, WPARAM(current), 0));
                // Copied first, so a handler that inserts or deletes rows cannot alter the cell
                // being reported.
                const LONG row = selectedRow_;
                const LONG column = selectedCol_;
                FireEvent([&](IDispatch* sink) {
                    return _ISimpleGridControlEventsCall::ComboSelChange(sink, row, column, id);
                });
            }
            return 0;
        }
        break;
    case WM_NCDESTROY: {
        // window_ is cleared before the last message is handled, so later calls act as for a grid
        // without a window; the local copy still serves the default procedure.
        HWND window = std::exchange(window_, nullptr);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void RuxSimpleGridControl::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    painter_.Paint(dc, client, View());
    EndPaint(window_, &paint);
}

// The targets need no bounds check, as put_TopRow clamps: a page up from row 3 with ten full rows
// asks for -7 and gets 0.
void RuxSimpleGridControl::OnVerticalScroll(WORD code, WORD position)
{
    const LONG full = Geometry().FullRowCount();
    switch (code) {
    case SB_LINEUP: put_TopRow(topRow_ - 1); break;
    case SB_LINEDOWN: put_TopRow(topRow_ + 1); break;
    case SB_PAGEUP: put_TopRow(topRow_ - full); break;
    case SB_PAGEDOWN: put_TopRow(topRow_ + full); break;
    case SB_THUMBTRACK: put_TopRow(LONG(position)); break;
    default: break;
    }
}

void RuxSimpleGridControl::SelectRowAndEnsureVisible(LONG row)
{
    put_SelectedRow(row);
    EnsureSelectedRowVisible();
}

void RuxSimpleGridControl::OnKeyDown(WPARAM key)
{
    const LONG full = Geometry().FullRowCount();
    const LONG rows = cells_.RowCount();
    switch (int(key)) {
    // With ten full rows, row 25 goes to 15, and row 7 or no selection goes to 0.
    case VK_PRIOR: SelectRowAndEnsureVisible(selectedRow_ >= full ? selectedRow_ - full : 0); break;
    // With 50 rows and ten full ones, row 35 goes to 45 and row 45 to 49. An empty grid asks for
    // -1, which stands for no selection.
    case VK_NEXT: SelectRowAndEnsureVisible(selectedRow_ < rows - full ? selectedRow_ + full : rows - 1); break;
    case VK_END:
        put_SelectedCol(cells_.ColumnCount() - 1);
        if (ControlDown())
            SelectRowAndEnsureVisible(rows - 1);
        break;
    case VK_HOME:
        put_SelectedCol(0);
        if (ControlDown())
            SelectRowAndEnsureVisible(0);
        break;
    case VK_LEFT:
        if (selectedCol_ > 0) {
            put_SelectedCol(selectedCol_ - 1);
            EnsureSelectedRowVisible();
        }
        break;
    case VK_RIGHT:
        if (selectedCol_ < cells_.ColumnCount() - 1) {
            put_SelectedCol(selectedCol_ + 1);
            EnsureSelectedRowVisible();
        }
        break;
    case VK_UP:
        // With Ctrl the view scrolls and the selection stays.
        if (ControlDown())
            put_TopRow(topRow_ - 1);
        else if (selectedRow_ > 0)
            SelectRowAndEnsureVisible(selectedRow_ - 1);
        break;
    case VK_DOWN:
        if (ControlDown())
            put_TopRow(topRow_ + 1);
        else if (selectedRow_ < rows - 1)
            SelectRowAndEnsureVisible(selectedRow_ + 1);
        break;
    case VK_F2:
        if (selectedRow_ >= 0 && editable_ == VARIANT_TRUE)
            OpenCellEditor(selectedRow_, selectedCol_);
        break;
    default: break;
    }
}

void RuxSimpleGridControl::OnLeftButtonDown(LONG x, LONG y)
{
    if (openEditor_ != nullptr) {
        // S_FALSE means a handler refused to close. The click is then dropped, so the selection
        // does not leave the edited cell.
        if (CloseEditor(VARIANT_TRUE) == S_FALSE)
            return;
    } else {
        SetFocus(window_);
    }
    // Tested after the close, whose handler may have changed the rows or scrolled.
    const auto hit = Geometry().HitTest(x, y, topRow_, cells_.RowCount(), cells_.Widths());
    if (!hit)
        return;
    if (hit->row == selectedRow_ && hit->column == selectedCol_) {
        if (editable_ == VARIANT_TRUE)
            OpenCellEditor(selectedRow_, selectedCol_);
        return;
    }
    put_SelectedRow(hit->row);
    put_SelectedCol(hit->column);
}

void RuxSimpleGridControl::OnLeftDoubleClick(LONG x, LONG y)
{
    if (editable_ != VARIANT_TRUE) {
        FireEvent([](IDispatch* sink) { return _ISimpleGridControlEventsCall::OnLButtonDblClk(sink); });
        return;
    }
    // The hit only has to be on some cell: the first click of the pair has normally made that cell
    // current.
    if (Geometry().HitTest(x, y, topRow_, cells_.RowCount(), cells_.Widths()) && selectedRow_ >= 0)
        OpenCellEditor(selectedRow_, selectedCol_);
}

void RuxSimpleGridControl::OnRightButtonDown(LONG x, LONG y)
{
    if (openEditor_ != nullptr)
        return;
    if (const auto hit = Geometry().HitTest(x, y, topRow_, cells_.RowCount(), cells_.Widths())) {
        put_SelectedRow(hit->row);
        put_SelectedCol(hit->column);
    }
}

void RuxSimpleGridControl::OnContextMenu(LONG x, LONG y)
{
    // Both coordinates are -1 when the menu was asked for by keyboard. The point then becomes the
    // lower left corner of the current cell, or the client origin without a selection.
    if (x == -1 && y == -1) {
        POINT point{0, 0};
        if (selectedRow_ >= 0) {
            const GridCellRect cell = Geometry().CellRect(selectedRow_, selectedCol_, topRow_, cells_.Widths());
            if (!cell.visible)
                return;
            point = POINT{cell.rect.left, cell.rect.bottom};
        }
        // Mouse positions in WM_CONTEXTMENU are screen coordinates already, so the computed point
        // has to match them.
        ClientToScreen(window_, &point);
        x = point.x;
        y = point.y;
    }
    FireEvent([&](IDispatch* sink) { return _ISimpleGridControlEventsCall::ContextMenu(sink, x, y); });
}

} // namespace rux::simplegrid
