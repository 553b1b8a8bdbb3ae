/*
 * Keeps the grid's state and carries out the property and method calls on it, with or without a
 * window. A change goes into the cells, the selection or the top row first and is then shown,
 * either drawn at once or left to a repaint; the painter works from a View built anew for each
 * drawing. Row and size changes pass through UpdateScrollRange, which keeps topRow_ in range.
 * Editing hangs on openEditor_: while it is set, the selection puts return S_FALSE. The event sink
 * chooses the editor, fills it and may refuse to close it.
 */
#include "controls/simplegrid/RuxSimpleGridControl.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <new>

namespace rux::simplegrid {

namespace {

// Columns beyond this many cannot be stored: a count from a damaged stream or
// a wrong call fails as memory running out would, instead of exhausting it.
constexpr LONG MaxColumnCount = 0x10000;

// 5080 HIMETRIC are two inches, 192 pixels at 96 dots per inch.
constexpr LONG DefaultSizePixels = 192;

// A null BSTR stays apart from an empty one, as nullopt. The length comes from the BSTR itself, so
// embedded zeros survive.
CellText CopyOf(BSTR text)
{
    if (text == nullptr)
        return std::nullopt;
    return std::wstring(text, SysStringLen(text));
}

// The caller has to free the string it gets. With nullAsEmpty a missing text comes out as an empty
// string, without it as null and still S_OK.
HRESULT HandOut(const CellText& text, BSTR* out, bool nullAsEmpty)
{
    *out = nullptr;
    if (!text && !nullAsEmpty)
        return S_OK;
    const std::wstring& value = text ? *text : std::wstring();
    *out = SysAllocStringLen(value.data(), UINT(value.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

} // namespace

// The cast to IUnknown goes through ISimpleGridControl because other interface bases, such as
// IPersistStreamInit, carry an IUnknown too.
RuxSimpleGridControl::RuxSimpleGridControl()
    : position_{0, 0, DefaultSizePixels, DefaultSizePixels},
      events_(AddConnectionPoint(uuidof<_ISimpleGridControlEvents>(), 1)),
      editEditor_(*this, static_cast<IUnknown*>(static_cast<ISimpleGridControl*>(this))),
      comboEditor_(*this, static_cast<IUnknown*>(static_cast<ISimpleGridControl*>(this)))
{
}

RuxSimpleGridControl::~RuxSimpleGridControl()
{
    if (window_ != nullptr && IsWindow(window_)) {
        // DestroyWindow sends messages before it returns; the user data is zeroed first so that
        // they no longer lead to an object being destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void* RuxSimpleGridControl::FindOtherInterface(REFIID riid) noexcept
{
    if (riid == IPersist::iid)
        return static_cast<IPersist*>(static_cast<IPersistStreamInit*>(this));
    return nullptr;
}

GridGeometry RuxSimpleGridControl::Geometry() const
{
    GridGeometry geometry;
    geometry.width = position_.right - position_.left;
    geometry.height = position_.bottom - position_.top;
    geometry.rowHeight = rowHeight_;
    // With a window the frame is its WS_EX_STATICEDGE style; only without one does the grid need a
    // frame of its own.
    geometry.ownFrame = window_ == nullptr && border_ == VARIANT_TRUE;
    return geometry;
}

GridView RuxSimpleGridControl::View() const
{
    return GridView{cells_, Geometry(), topRow_, selectedRow_, selectedCol_};
}

void RuxSimpleGridControl::RequestRepaint()
{
    // Without a window nothing shows the grid until the container draws it again.
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, TRUE);
}

// Paints at once, outside WM_PAINT. The row test also covers -1, so callers can pass a missing
// selection.
void RuxSimpleGridControl::RedrawCell(LONG row, LONG column)
{
    if (window_ == nullptr || !cells_.IsRow(row) || !cells_.IsColumn(column))
        return;
    HDC dc = GetDC(window_);
    painter_.PaintCell(dc, View(), row, column);
    ReleaseDC(window_, dc);
}

void RuxSimpleGridControl::RedrawRow(LONG row)
{
    if (window_ == nullptr || !cells_.IsRow(row))
        return;
    const GridView view = View();
    HDC dc = GetDC(window_);
    for (LONG column = 0; column < cells_.ColumnCount(); ++column) {
        // The first column out of view ends the loop; for a row out of view that is already the
        // first column.
        if (!view.geometry.CellRect(row, column, topRow_, cells_.Widths()).visible)
            break;
        painter_.PaintCell(dc, view, row, column);
    }
    ReleaseDC(window_, dc);
}

void RuxSimpleGridControl::RedrawHeaderCell(LONG column)
{
    HDC dc = GetDC(window_);
    painter_.PaintHeaderCell(dc, View(), column);
    ReleaseDC(window_, dc);
}

void RuxSimpleGridControl::UpdateScrollRange()
{
    // Done even without a window, as topRow_ must also be valid when the grid is drawn through
    // DrawTo.
    const LONG maxTop = Geometry().MaxTopRow(cells_.RowCount());
    if (topRow_ > maxTop)
        topRow_ = maxTop;
    if (window_ == nullptr)
        return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = maxTop;
    info.nPos = topRow_;
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

// Scrolls no further than needed: with ten full rows and top row 0, selected row 12 gives top row
// 3, which shows rows 3 to 12. If not even one row fits, the selected row itself goes to the top.
void RuxSimpleGridControl::EnsureSelectedRowVisible()
{
    const LONG full = Geometry().FullRowCount();
    if (selectedRow_ < topRow_)
        put_TopRow(selectedRow_);
    else if (selectedRow_ >= topRow_ + full)
        put_TopRow(full > 0 ? selectedRow_ - full + 1 : selectedRow_);
}

// Needs an open editor. One whose cell is out of view is hidden but stays open, and a later call
// shows it again once the cell is back.
void RuxSimpleGridControl::MoveEditorToCell()
{
    const GridCellRect cell = Geometry().CellRect(selectedRow_, selectedCol_, topRow_, cells_.Widths());
    HWND editor = openEditor_->Window();
    if (!cell.visible) {
        ShowWindow(editor, SW_HIDE);
        return;
    }
    const RECT place = openEditor_->AdjustEditorRect(cell.rect);
    SetWindowPos(editor, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_SHOWWINDOW | SWP_NOZORDER);
    SetFocus(editor);
}

void RuxSimpleGridControl::RepositionEditor()
{
    if (openEditor_ != nullptr && window_ != nullptr)
        MoveEditorToCell();
}

HRESULT RuxSimpleGridControl::get_Border(VARIANT_BOOL* border)
{
    if (border == nullptr)
        return E_POINTER;
    *border = border_;
    return S_OK;
}

HRESULT RuxSimpleGridControl::put_Border(VARIANT_BOOL border)
{
    if (border == border_)
        return S_OK;
    border_ = border;
    dirty_ = true;
    if (window_ != nullptr) {
        const LONG_PTR exStyle = GetWindowLongPtrW(window_, GWL_EXSTYLE);
        SetWindowLongPtrW(window_, GWL_EXSTYLE,
                          border == VARIANT_TRUE ? (exStyle | WS_EX_STATICEDGE)
                                                 : (exStyle & ~LONG_PTR(WS_EX_STATICEDGE)));
    }
    RequestRepaint();
    return S_OK;
}

HRESULT RuxSimpleGridControl::get_ColCount(LONG* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = cells_.ColumnCount();
    return S_OK;
}

HRESULT RuxSimpleGridControl::put_ColCount(LONG count)
{
    if (count == cells_.ColumnCount())
        return S_OK;
    if (count < 0)
        return E_INVALIDARG;
    if (count > MaxColumnCount)
        return E_OUTOFMEMORY;
    // Exceptions must not cross the COM interface, so running out of memory becomes a result code.
    try {
        cells_.SetColumnCount(count);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    dirty_ = true;
    // Going from five columns to three with column 4 current makes column 2 current; going to none
    // gives -1.
    if (selectedCol_ >= count) {
        if (openEditor_ != nullptr)
            editedCellRemoved_ = true;
        selectedCol_ = count - 1;
    } else if (selectedCol_ < 0) {
        // Columns came back after there were none: the first is current again.
        selectedCol_ = 0;
    }
    RequestRepaint();
    return S_OK;
}

HRESULT RuxSimpleGridControl::get_ColWidths(LONG column, LONG* width)
{
    if (!cells_.IsColumn(column))
        return E_INVALIDARG;
    if (width == nullptr)
        return E_POINTER;
    *width = cells_.Width(column);
    return S_OK;
}

// Refused while an editor is open, since the cell would no longer match the editor placed on it.
// Widths are not among the stored properties, so dirty_ stays as it is.
HRESULT RuxSimpleGridControl::put_ColWidths(LONG column, LONG width)
{
    if (openEditor_ != nullptr)
        return S_FALSE;
    if (!cells_.IsColumn(column) || width <= 0)
        return E_INVALIDARG;
    if (cells_.Width(column) != width) {
        cells_.SetWidth(column, width);
        RequestRepaint();
    }
    return S_OK;
}

HRESULT RuxSimpleGridControl::get_ColHeaders(LONG column, BSTR* header)
{
    if (!cells_.IsColumn(column))
        return E_INVALIDARG;
    if (header == nullptr)
        return E_POINTER;
    return HandOut(cells_.Header(column), header, false);
}

HRESULT RuxSimpleGridControl::put_ColHeaders(LONG column, BSTR header)
{
    if (!cells_.IsColumn(column))
        return E_INVALIDARG;
    try {
        cells_.SetHeader(column, CopyOf(header));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (window_ != nullptr)
        RedrawHeaderCell(column);
    else
        RequestRepaint();
    return S_OK;
}

HRESULT RuxSimpleGridControl::get_RowCount(LONG* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = cells_.RowCount();
    return S_OK;
}

HRESULT RuxSimpleGridControl::get_CellText(LONG row, LONG column, BSTR* text)
{
    if (!cells_.IsRow(row) || !cells_.IsColumn(column))
        return E_INVALIDARG;
    if (text == nullptr)
        return E_POINTER;
    return HandOut(cells_.Text(row, column), text, true);
}

HRESULT RuxSimpleGridControl::put_CellText(LONG row, LONG column, BSTR text)
{
    if (!cells_.IsRow(row) || !cells_.IsColumn(column))
        return E_INVALIDARG;
    try {
        cells_.SetText(row, column, CopyOf(text));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (window_ != nullptr)
        RedrawCell(row, column);
    else
        RequestRepaint();
    return S_OK;
}

HRESULT RuxSimpleGridControl::get_CellData(LONG row, LONG column, LONG* data)
{
    if (!cells_.IsRow(row) || !cells_.IsColumn(column))
        return E_INVALIDARG;
    if (data == nullptr)
        return E_POINTER;
    *data = cells_.Data(row, column);
    return S_OK;
}

HRESULT RuxSimpleGridControl::put_CellData(LONG row, LONG column, LONG data)
{
    if (!cells_.IsRow(row) || !cells_.IsColumn(column))
        return E_INVALIDARG;
    cells_.SetData(row, column, data);
    return S_OK;
}

HRESULT RuxSimpleGridControl::get_TopRow(LONG* row)
{
    if (row == nullptr)
        return E_POINTER;
    *row = topRow_;
    return S_OK;
}

// Rows out of range are clamped and still give S_OK, which the scroll and key handlers count on.
// An open editor does not block scrolling: RepositionEditor moves it along or hides it.
HRESULT RuxSimpleGridControl::put_TopRow(LONG row)
{
    const LONG maxTop = Geometry().MaxTopRow(cells_.RowCount());
    row = row < 0 ? 0 : (row > maxTop ? maxTop : row);
    if (row == topRow_)
        return S_OK;
    topRow_ = row;
    if (window_ != nullptr) {
        SCROLLINFO info;
        info.fMask = SIF_POS;
        info.nPos = topRow_;
        SetScrollInfo(window_, SB_VERT, &info, TRUE);
    }
    RepositionEditor();
    RequestRepaint();
    return S_OK;
}

HRESULT RuxSimpleGridControl::get_SelectedRow(LONG* row)
{
    if (row == nullptr)
        return E_POINTER;
    *row = selectedRow_;
    return selectedRow_ == -1 ? S_FALSE : S_OK;
}

HRESULT RuxSimpleGridControl::put_SelectedRow(LONG row)
{
    if (openEditor_ != nullptr)
        return S_FALSE;
    // An invalid row clears the selection, whereas put_SelectedCol refuses an invalid column.
    if (!cells_.IsRow(row))
        row = -1;
    if (row == selectedRow_)
        return S_OK;
    const LONG old = std::exchange(selectedRow_, row);
    if (window_ != nullptr) {
        // selectedRow_ already holds the new row, so the old one is drawn as unselected; RedrawRow
        // ignores -1 in either call.
        RedrawRow(old);
        RedrawRow(selectedRow_);
    } else {
        RequestRepaint();
    }
    return S_OK;
}

HRESULT RuxSimpleGridControl::get_SelectedCol(LONG* column)
{
    if (column == nullptr)
        return E_POINTER;
    *column = selectedCol_;
    return S_OK;
}

HRESULT RuxSimpleGridControl::put_SelectedCol(LONG column)
{
    if (openEditor_ != nullptr)
        return S_FALSE;
    if (!cells_.IsColumn(column))
        return E_INVALIDARG;
    if (column == selectedCol_)
        return S_OK;
    const LONG old = std::exchange(selectedCol_, column);
    if (window_ != nullptr) {
        RedrawCell(selectedRow_, old);
        RedrawCell(selectedRow_, selectedCol_);
    } else {
        RequestRepaint();
    }
    return S_OK;
}

HRESULT RuxSimpleGridControl::get_Editable(VARIANT_BOOL* editable)
{
    if (editable == nullptr)
        return E_POINTER;
    *editable = editable_;
    return S_OK;
}

HRESULT RuxSimpleGridControl::put_Editable(VARIANT_BOOL editable)
{
    if (editable != editable_)
        dirty_ = true;
    // Takes effect at the next key or click; an editor already open stays open.
    editable_ = editable;
    return S_OK;
}

HRESULT RuxSimpleGridControl::InsertRow(LONG row)
{
    // A row outside the grid, such as -1, means append.
    if (row < 0 || row > cells_.RowCount())
        row = cells_.RowCount();
    try {
        cells_.InsertRow(row);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // The selection stays with its row: inserting at row 2 moves selected row 4 to 5.
    if (selectedRow_ >= row && selectedRow_ != -1) {
        ++selectedRow_;
        const LONG full = Geometry().FullRowCount();
        if (openEditor_ != nullptr && selectedRow_ >= topRow_ + full) {
            // With ten full rows and top row 0, an edited row pushed from 9 to 10 makes row 1 the
            // top. topRow_ is set directly here, and UpdateScrollRange below brings the scroll bar
            // in line.
            topRow_ = full > 0 ? selectedRow_ - full + 1 : selectedRow_;
            RepositionEditor();
        }
    }
    UpdateScrollRange();
    RequestRepaint();
    return S_OK;
}

HRESULT RuxSimpleGridControl::DeleteRow(LONG row)
{
    if (!cells_.IsRow(row))
        return E_INVALIDARG;
    cells_.DeleteRow(row);
    if (row == selectedRow_) {
        if (openEditor_ != nullptr)
            editedCellRemoved_ = true;
        // After the selected row is deleted, the index stays and so names the row that followed.
        // Only when it was the last row does it step back, to -1 if no rows are left.
        if (selectedRow_ == cells_.RowCount())
            selectedRow_ = selectedRow_ - 1;
    } else if (row < selectedRow_) {
        --selectedRow_;
        if (openEditor_ != nullptr) {
            if (topRow_ > selectedRow_)
                topRow_ = selectedRow_;
            if (window_ != nullptr && Geometry().CellRect(selectedRow_, selectedCol_, topRow_, cells_.Widths()).visible)
                MoveEditorToCell();
        }
    }
    UpdateScrollRange();
    RequestRepaint();
    return S_OK;
}

HRESULT RuxSimpleGridControl::DeleteAllRows()
{
    if (openEditor_ != nullptr)
        editedCellRemoved_ = true;
    cells_.DeleteAllRows();
    selectedRow_ = -1;
    UpdateScrollRange();
    RequestRepaint();
    return S_OK;
}

// S_OK means only that there was a selected row: the sink may still have chosen no editor.
// editable_ is not consulted here, only by the key and mouse handlers.
HRESULT RuxSimpleGridControl::OpenEditor()
{
    if (selectedRow_ == -1)
        return E_FAIL;
    OpenCellEditor(selectedRow_, selectedCol_);
    return S_OK;
}

void RuxSimpleGridControl::OpenCellEditor(LONG row, LONG column)
{
    // A grid without columns has no current cell to edit; an open editor stays as it is.
    if (!cells_.IsRow(row) || !cells_.IsColumn(column) || openEditor_ != nullptr)
        return;
    // Stays etNone if no sink answers, and then nothing opens.
    SHORT kind = etNone;
    FireEvent(
        [&](IDispatch* sink) { return _ISimpleGridControlEventsCall::QueryCellEditor(sink, row, column, &kind); });
    GridEditor* editor = kind == etEdit    ? static_cast<GridEditor*>(&editEditor_)
                         : kind == etCombo ? static_cast<GridEditor*>(&comboEditor_)
                                           : nullptr;
    if (editor == nullptr)
        return;
    const GridCellRect cell = Geometry().CellRect(row, column, topRow_, cells_.Widths());
    HRESULT fired = S_OK;
    if (kind == etEdit) {
        editEditor_.params.text = cells_.Text(row, column);
        fired = FireEvent([&](IDispatch* sink) {
            return _ISimpleGridControlEventsCall::InitEditEditor(sink, row, column, &editEditor_.params);
        });
    } else {
        // Clears what an earlier opening left, so the handler starts from an empty list with
        // nothing selected.
        comboEditor_.params.items.clear();
        comboEditor_.params.selection = -1;
        fired = FireEvent([&](IDispatch* sink) {
            return _ISimpleGridControlEventsCall::InitComboEditor(sink, row, column, &comboEditor_.params);
        });
    }
    // An editor whose Init event failed counts as open, unseen, until CloseEditor.
    openEditor_ = editor;
    if (SUCCEEDED(fired) && editor->Window() != nullptr)
        editor->ShowAtCell(cell.rect);
}

HRESULT RuxSimpleGridControl::CloseEditor(VARIANT_BOOL saveChanges)
{
    if (openEditor_ == nullptr)
        return S_OK;
    GridEditor* editor = openEditor_;
    editedCellRemoved_ = false;
    // Comes before the event, so that the handler is given the params as the user left them.
    if (editor->Window() != nullptr)
        editor->ExchangeParams(true);
    VARIANT_BOOL close = VARIANT_TRUE;
    const LONG row = selectedRow_;
    const LONG column = selectedCol_;
    const HRESULT fired = FireEvent([&](IDispatch* sink) {
        return editor->EditorKind() == etEdit
                   ? _ISimpleGridControlEventsCall::CloseEditEditor(sink, row, column, saveChanges, editor->Params(),
                                                                    &close)
                   : _ISimpleGridControlEventsCall::CloseComboEditor(sink, row, column, saveChanges, editor->Params(),
                                                                     &close);
    });
    // Only an event that succeeded can refuse; after a failed one the editor closes anyway. On
    // refusal openEditor_ stays set and the focus goes back to the editor.
    if (SUCCEEDED(fired) && close == VARIANT_FALSE) {
        if (editor->Window() != nullptr)
            SetFocus(editor->Window());
        return S_FALSE;
    }
    if (saveChanges == VARIANT_TRUE && !editedCellRemoved_) {
        const CellText& text = editor == &editEditor_ ? editEditor_.params.text : comboEditor_.params.text;
        BSTR written = text ? SysAllocStringLen(text->data(), UINT(text->size())) : nullptr;
        // Uses the current selection and not the saved row and column, since a handler that
        // inserted or deleted rows above has shifted the cell.
        put_CellText(selectedRow_, selectedCol_, written);
        SysFreeString(written);
    }
    if (editor->Window() != nullptr)
        editor->HideEditor();
    // Must be cleared before SetFocus, because WM_SETFOCUS passes the focus on to an open editor.
    openEditor_ = nullptr;
    if (window_ != nullptr)
        SetFocus(window_);
    return S_OK;
}

// Geometry takes width and height from this rectangle, so the top row has to be checked against
// the new number of visible rows. No repaint is asked for here.
void RuxSimpleGridControl::SetObjectRects(const RECT& position)
{
    position_ = position;
    UpdateScrollRange();
}

// Draws the same view as OnPaint, but into a device context the caller supplies, so it needs no
// window.
void RuxSimpleGridControl::DrawTo(HDC dc, const RECT& bounds)
{
    painter_.Paint(dc, bounds, View());
}

} // namespace rux::simplegrid
