/*
 * Follows a Ctrl drag from press to release and turns it into a task move. MouseDown records the
 * source row and start height, MouseMove waits for the threshold and then updates the marks, and
 * MouseUp clears the marks before it hands source and target to MoveDraggedTask. DropHitTest
 * decides what each pointer position means, and ShowDropFeedback alone decides which marks are
 * shown. A value of -1 in sourceRow_, shadedRow_ or lineRow_ means none.
 */
#include "addins/taskscope/commands/RowDrag.h"

#include "addins/taskscope/commands/DraggedTaskMove.h"
#include "addins/taskscope/rows/CellPositionScope.h"
#include "platform/base/ModuleInstance.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/WindowApi.h"

#include <cstdlib>

namespace rux::taskscope {

namespace {

constexpr LONG kFirstMarkColumn = 1;
constexpr LONG kLastMarkColumn = 16;
constexpr LONG kGapBand = 5;                  // pixels below a row's top that mean the gap
constexpr LONG kDragThreshold = 2;            // vertical pixels before a drag begins
constexpr OLE_COLOR kShadeColor = 0x00EEB800; // red 0, green 184, blue 238
constexpr OLE_COLOR kLineColor = 0x000000FF;  // red
constexpr OLE_COLOR kNoBorderColor = 0xFFFFFFFF;
constexpr int kDragCursor = 247;
constexpr long kSelectBlockNone = 0;
constexpr long kSelectBlockAll = 15;

struct Dpi {
    int x = 96;
    int y = 96;
};

Dpi DesktopDpi()
{
    Dpi dpi;
    const HWND desktop = GetDesktopWindow();
    if (HDC dc = GetDC(desktop)) {
        dpi.x = GetDeviceCaps(dc, LOGPIXELSX);
        dpi.y = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(desktop, dc);
    }
    // Without a usable device context or value, 96 stands in, which also keeps DropHitTest from
    // dividing by zero.
    if (dpi.x <= 0)
        dpi.x = 96;
    if (dpi.y <= 0)
        dpi.y = 96;
    return dpi;
}

bool ControlHeld()
{
    // The high bit tells that the key is down now; the low bit is of no use here.
    return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
}

// Columns 1 to 16 of the row as the block the back colour goes to.
HRESULT SelectRowBlock(IGrid* sheet, LONG row)
{
    // Block mode goes on last, once all four corners are set. After success the caller must switch
    // it off again, or later cell settings would still go to the block.
    HRESULT hr = sheet->put_Col(kFirstMarkColumn);
    if (SUCCEEDED(hr))
        hr = sheet->put_Col2(kLastMarkColumn);
    if (SUCCEEDED(hr))
        hr = sheet->put_Row(row);
    if (SUCCEEDED(hr))
        hr = sheet->put_Row2(row);
    if (SUCCEEDED(hr))
        hr = sheet->put_BlockMode(VARIANT_TRUE);
    return hr;
}

} // namespace

DropHit DropHitTest(IGrid* sheet, LONG taskRows, LONG x, LONG y)
{
    DropHit hit;
    const Dpi dpi = DesktopDpi();
    LONG col = -1;
    LONG row = -1;
    // The sheet measures in twips, 1440 to the inch: at 96 dpi, pixel 100 becomes 100 * 1440 / 96
    // = 1500.
    if (sheet == nullptr || FAILED(sheet->GetCellFromScreenCoord(&col, &row, x * 1440 / dpi.x, y * 1440 / dpi.y)))
        return hit;
    // The row is filled in even when the zone stays kDropNowhere, so callers must check the zone
    // before using it as a target.
    hit.row = row;
    if (col == -1 || row == -1 || row > taskRows + 1)
        return hit;
    LONG left = 0;
    LONG top = 0;
    LONG width = 0;
    LONG height = 0;
    sheet->GetCellPos(col, row, &left, &top, &width, &height);
    // Back from twips to pixels: at 96 dpi a top of 300 gives 20, so y from 20 to 25 means the
    // gap. The blank row gets this band too, which allows a drop after the last task.
    const LONG topPixels = dpi.y * top / 1440;
    if (y >= topPixels && y <= topPixels + kGapBand)
        hit.zone = kDropGap;
    else if (row <= taskRows)
        hit.zone = kDropOnRow;
    return hit;
}

void RowDrag::Shade(LONG row)
{
    IGrid* sheet = context_.sheet;
    CellPositionScope keep(sheet);
    if (FAILED(SelectRowBlock(sheet, row)))
        return;
    shadedRow_ = row;
    // The colour is read before it is overwritten. Shading a second row without Unshade would lose
    // the first row's colour, so ShowDropFeedback shades only when shadedRow_ is -1.
    sheet->get_BackColor(&savedColor_);
    sheet->put_BackColor(kShadeColor);
    sheet->put_BlockMode(VARIANT_FALSE);
}

void RowDrag::Unshade()
{
    if (shadedRow_ == -1)
        return;
    IGrid* sheet = context_.sheet;
    CellPositionScope keep(sheet);
    if (SUCCEEDED(SelectRowBlock(sheet, shadedRow_))) {
        sheet->put_BackColor(savedColor_);
        sheet->put_BlockMode(VARIANT_FALSE);
    }
    // The row is forgotten even if its block could not be selected, so that the next Shade isn't
    // held up.
    shadedRow_ = -1;
}

void RowDrag::DrawLine(LONG row)
{
    lineRow_ = row;
    context_.sheet->SetCellBorder(kFirstMarkColumn, row, kLastMarkColumn, row, CellBorderIndexTop, kLineColor,
                                  CellBorderStyleSolid);
}

void RowDrag::RemoveLine()
{
    if (lineRow_ == -1)
        return;
    context_.sheet->SetCellBorder(kFirstMarkColumn, lineRow_, kLastMarkColumn, lineRow_, CellBorderIndexTop,
                                  kNoBorderColor, CellBorderStyleDefault);
    lineRow_ = -1;
}

// The cursor shown before the drag is kept once, so that every later move keeps it.
void RowDrag::ShowDragCursor()
{
    const HCURSOR cursor = LoadCursorW(ModuleInstance(kTaskscopeArt), MAKEINTRESOURCEW(kDragCursor));
    const HCURSOR previous = SetCursor(cursor);
    if (!cursorSaved_) {
        savedCursor_ = previous;
        cursorSaved_ = true;
    }
}

void RowDrag::RestoreCursor()
{
    // A separate flag is needed because null is a valid previous cursor and can't mean that
    // nothing was saved.
    if (!cursorSaved_)
        return;
    SetCursor(savedCursor_);
    savedCursor_ = nullptr;
    cursorSaved_ = false;
}

// The marks follow the row under the pointer: a shade or a line on another row
// than the one now meant goes first.
void RowDrag::ShowDropFeedback(LONG row, bool dragCursor, bool onto)
{
    // Three cases: onto a row removes the line and moves the shade; a gap with the drag cursor
    // moves the line and removes the shade; neither clears both. Going from row 5 itself to the
    // gap of row 6 draws the line at 6, then unshades 5.
    if (onto || !dragCursor) {
        RemoveLine();
        if (onto && shadedRow_ != row)
            Unshade();
        // The source row gets no shade, and a row already shaded is not shaded again.
        if (onto && row != sourceRow_ && shadedRow_ == -1)
            Shade(row);
    } else if (lineRow_ != row) {
        RemoveLine();
        DrawLine(row);
    }
    if (!onto)
        Unshade();
    if (dragCursor)
        ShowDragCursor();
    else
        RestoreCursor();
}

HRESULT RowDrag::MouseDown(LONG x, LONG y)
{
    // A press without Ctrl is an ordinary click and also ends any drag state left over.
    if (!ControlHeld()) {
        dragging_ = false;
        return S_OK;
    }
    const DropHit hit = DropHitTest(context_.sheet, context_.rows.Count(), x, y);
    if (hit.zone == kDropNowhere)
        return S_OK;
    // Set before the feedback call, which compares the row with sourceRow_ and would otherwise
    // shade the row being dragged.
    sourceRow_ = hit.row;
    dragging_ = true;
    moved_ = false;
    startY_ = y;
    ShowDropFeedback(hit.row, false, hit.zone == kDropOnRow);
    // Block selection is off during the drag, so that moving the mouse doesn't select cells;
    // EndDrag switches it on again.
    return context_.sheet->put_SelectBlockOptions(kSelectBlockNone);
}

HRESULT RowDrag::MouseMove(LONG x, LONG y)
{
    if (!dragging_)
        return S_OK;
    // Pressed at y 100, the pointer may reach 102 without effect, and 103 starts the drag. After
    // that moved_ stays set, so returning to the start doesn't cancel it.
    if (!moved_ && std::labs(startY_ - y) <= kDragThreshold)
        return S_OK;
    if (!ControlHeld()) {
        // Ctrl let go: the drag ends without a drop and leaves no marks behind.
        ShowDropFeedback(-1, false, false);
        EndDrag();
        return S_OK;
    }
    moved_ = true;
    const DropHit hit = DropHitTest(context_.sheet, context_.rows.Count(), x, y);
    if (hit.zone == kDropNowhere) {
        // Outside any target the marks and the drag cursor go, but the drag goes on and may still
        // find a target.
        ShowDropFeedback(hit.row, false, false);
        return S_OK;
    }
    ShowDropFeedback(hit.row, true, hit.zone == kDropOnRow);
    return S_OK;
}

HRESULT RowDrag::MouseUp(LONG x, LONG y)
{
    if (!dragging_)
        return S_OK;
    const DropHit hit = DropHitTest(context_.sheet, context_.rows.Count(), x, y);
    // The marks are removed before the move, while the remembered row numbers still fit the rows
    // they were put on.
    ShowDropFeedback(hit.row, false, false);
    const LONG source = sourceRow_;
    // Ctrl is checked again at release, so letting it go without moving the mouse also prevents
    // the drop.
    if (moved_ && ControlHeld() && hit.zone != kDropNowhere)
        MoveDraggedTask(context_.tree, context_.rows, source, hit.row, hit.zone == kDropOnRow);
    EndDrag();
    return S_OK;
}

void RowDrag::EndDrag()
{
    // Resets the drag state but not the marks, so callers clear those through ShowDropFeedback
    // first.
    dragging_ = false;
    moved_ = false;
    sourceRow_ = -1;
    startY_ = -1;
    if (context_.sheet)
        context_.sheet->put_SelectBlockOptions(kSelectBlockAll);
}

} // namespace rux::taskscope
