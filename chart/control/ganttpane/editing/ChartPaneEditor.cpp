/*
 * Window messages drive a drag on the bar under the cursor and draw its feedback straight into the
 * window. Hovering chooses the hot task, its record and zone; a press hands these to the drag and
 * takes the capture, moves redraw the frame or percent bar, and the release writes the edit. The
 * drag state is cleared when the capture goes, so normal release and interruption end in the same
 * place.
 */
#include "chart/control/ganttpane/editing/ChartPaneEditor.h"

#include "platform/base/ModuleInstance.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/PaintApi.h"

namespace rux::control {

namespace {

constexpr int kMoveCursorId = 611;
constexpr int kPercentCursorId = 612;
constexpr int kEndCursorId = 614;

HCURSOR ChartCursor(int id)
{
    return LoadCursorW(ModuleInstance("chart"), MAKEINTRESOURCEW(id));
}

bool AltDown()
{
    // The high bit tells whether the key is down at this moment.
    return (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
}

} // namespace

// The surface is held by reference and has to outlive the editor. The cursors are shared
// resources, which need no destroying.
ChartPaneEditor::ChartPaneEditor(ChartPaneSurface& surface)
    : surface_(surface), moveCursor_(ChartCursor(kMoveCursorId)), percentCursor_(ChartCursor(kPercentCursorId)),
      endCursor_(ChartCursor(kEndCursorId))
{
}

void ChartPaneEditor::DestroyWindowParts()
{
    tooltip_.Destroy();
}

// The hot record is not cleared, so it has meaning only while a hot task is set.
void ChartPaneEditor::ReleaseHot()
{
    hot_.Release();
    hotZone_ = BarZone::None;
}

// The task may have been removed from the model since the hover, so a null pointer, a failed call
// and a false answer all count as not valid.
bool ChartPaneEditor::HotIsValid() const
{
    VARIANT_BOOL valid = VARIANT_FALSE;
    return hot_ && SUCCEEDED(hot_->get_IsValid(&valid)) && valid == VARIANT_TRUE;
}

POINT ChartPaneEditor::CursorInChart() const
{
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(surface_.PaneWindow(), &cursor);
    // Records use chart coordinates, which start below the timeline: with a chart top of 40,
    // window y 60 becomes 20. The x needs no change.
    cursor.y -= surface_.ChartTop();
    return cursor;
}

bool ChartPaneEditor::HoverTest()
{
    ReleaseHot();
    const POINT point = CursorInChart();
    if (point.y < surface_.TopMarginOfRows())
        return false;
    const ChartLayout& layout = surface_.RebuildLayout();
    const std::vector<const TaskBarRecord*> rows = layout.RowRecords();
    const BarHit hit = HoverHitTest(rows, point.x, point.y);
    if (hit.row < 0 || hit.zone == BarZone::None)
        return false;
    // The same index serves the rows and their records, so both lists must keep the same order.
    hot_ = layout.Rows()[static_cast<size_t>(hit.row)];
    // The record is copied because the layout is rebuilt on later hovers while a drag still needs
    // these values.
    hotRecord_ = *rows[static_cast<size_t>(hit.row)];
    hotZone_ = hit.zone;
    switch (hit.zone) {
    case BarZone::End: SetCursor(endCursor_); break;
    case BarZone::Progress: SetCursor(percentCursor_); break;
    default: SetCursor(LoadCursorW(nullptr, IDC_ARROW)); break;
    }
    return true;
}

void ChartPaneEditor::OnButtonDown(WPARAM keys, LPARAM point)
{
    if (!HotIsValid())
        return;
    // With the capture, moves and the release still arrive when the cursor leaves the window.
    SetCapture(surface_.PaneWindow());
    buttonDown_ = true;
    if (drag_.Press(GET_X_LPARAM(point), hotZone_, hotRecord_)) {
        // A local reference keeps the task alive during the event, even if a handler causes the
        // hot task to be released.
        CComPtr<ITask> task = hot_;
        surface_.FireTaskLButtonDown(task, static_cast<LONG>(keys));
        return;
    }
    // An end drag draws frames from its first move, so it needs the strip now. A body press saves
    // it once the move starts, and a percent drag redraws the bar itself.
    if (drag_.Mode() == DragMode::End)
        SaveDragStrip();
    tooltip_.Show();
}

void ChartPaneEditor::OnMouseMove(WPARAM, LPARAM point)
{
    // Hover tests run only with the button up, so the hot task cannot change during a drag.
    if (!buttonDown_) {
        HoverTest();
        return;
    }
    if (!HotIsValid())
        return;
    const BarDrag::Step step = drag_.Move(GET_X_LPARAM(point));
    if (step.started) {
        SaveDragStrip();
        tooltip_.Show();
    }
    if (!step.redraw)
        return;
    if (drag_.Mode() == DragMode::Percent) {
        DrawPercentBar();
    } else {
        DrawDragFrame();
        if (drag_.Mode() == DragMode::Move)
            SetCursor(moveCursor_);
    }
    tooltip_.Move();
}

void ChartPaneEditor::OnButtonUp()
{
    if (HotIsValid()) {
        // Wipes the last frame from the window before the task changes.
        if (drag_.Mode() == DragMode::Move || drag_.Mode() == DragMode::End)
            RestoreDragStrip();
        CComPtr<ITask> task = hot_;
        drag_.Drop(task, surface_.CurrentDragScale(), AltDown());
    }
    // Comes after the drop, because releasing the capture sends WM_CAPTURECHANGED, and handling
    // that resets the drag.
    if (GetCapture() == surface_.PaneWindow())
        ReleaseCapture();
}

void ChartPaneEditor::OnDoubleClick()
{
    if (!HotIsValid())
        return;
    CComPtr<ITask> task = hot_;
    surface_.FireTaskLButtonDblClk(task);
}

// Losing the capture in the middle of a drag also leads here, and nothing is written to the task.
void ChartPaneEditor::OnCaptureChanged()
{
    buttonDown_ = false;
    hotZone_ = BarZone::None;
    drag_.Reset();
    tooltip_.Hide();
}

void ChartPaneEditor::Track(LONG* result)
{
    // The previous task is kept so that the event fires only when the cursor reaches a different
    // one, not on every track message.
    CComPtr<ITask> previous = hot_;
    ReleaseHot();
    const POINT point = CursorInChart();
    if (point.y < surface_.TopMarginOfRows())
        return;
    const ChartLayout& layout = surface_.RebuildLayout();
    const std::vector<const TaskBarRecord*> rows = layout.RowRecords();
    const TrackHit hit = TrackHitTest(rows, point.x, point.y);
    if (hit.row < 0) {
        // Below the last row the caller's value is left as it was.
        if (hit.aboveRows && result != nullptr)
            *result = 1;
        return;
    }
    if (result != nullptr)
        *result = hit.insideBar ? 1 : 0;
    hot_ = layout.Rows()[static_cast<size_t>(hit.row)];
    hotRecord_ = *rows[static_cast<size_t>(hit.row)];
    // The keys are not known here; no receiver reads them.
    if (HotIsValid() && hot_ != previous) {
        CComPtr<ITask> task = hot_;
        surface_.FireTaskLButtonDown(task, 0);
    }
}

std::wstring ChartPaneEditor::TooltipText() const
{
    return drag_.TooltipText(surface_.CurrentDragScale(), AltDown());
}

void ChartPaneEditor::SaveDragStrip()
{
    RECT client{};
    GetClientRect(surface_.PaneWindow(), &client);
    const TaskBarRecord& record = drag_.Record();
    // The strip spans the window's width but only the bar's height, enough for a frame dragged
    // sideways.
    stripRect_ = {0, record.rect.top, client.right, record.rect.bottom};
    const int width = stripRect_.right - stripRect_.left;
    const int height = stripRect_.bottom - stripRect_.top;
    HDC strip = strip_.Ensure(width, height);
    HDC painted = surface_.PaintedChart();
    if (strip != nullptr && painted != nullptr)
        BitBlt(strip, 0, 0, width, height, painted, 0, stripRect_.top, SRCCOPY);
}

void ChartPaneEditor::DrawDragFrame()
{
    const int width = stripRect_.right - stripRect_.left;
    const int height = stripRect_.bottom - stripRect_.top;
    HDC frame = frame_.Ensure(width, height);
    if (frame == nullptr || strip_.Dc() == nullptr)
        return;
    // Starting from the saved strip removes the previous frame. Composing off screen and copying
    // once keeps the window from flickering.
    BitBlt(frame, 0, 0, width, height, strip_.Dc(), 0, 0, SRCCOPY);
    const RECT r = drag_.FrameRect();
    HGDIOBJ oldPen = SelectObject(frame, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(frame, GetStockObject(NULL_BRUSH));
    Rectangle(frame, r.left, r.top - stripRect_.top, r.right, r.bottom - stripRect_.top);
    SelectObject(frame, oldBrush);
    SelectObject(frame, oldPen);
    HDC window = GetDC(surface_.PaneWindow());
    // The strip is in chart coordinates, so the chart top is added only when copying to the
    // window.
    BitBlt(window, 0, stripRect_.top + surface_.ChartTop(), width, height, frame, 0, 0, SRCCOPY);
    ReleaseDC(surface_.PaneWindow(), window);
}

void ChartPaneEditor::RestoreDragStrip()
{
    if (strip_.Dc() == nullptr)
        return;
    HDC window = GetDC(surface_.PaneWindow());
    BitBlt(window, 0, stripRect_.top + surface_.ChartTop(), stripRect_.right - stripRect_.left,
           stripRect_.bottom - stripRect_.top, strip_.Dc(), 0, 0, SRCCOPY);
    ReleaseDC(surface_.PaneWindow(), window);
}

void ChartPaneEditor::DrawPercentBar()
{
    // The percent is changed in a copy, because later moves still measure from the percent at the
    // press.
    TaskBarRecord record = drag_.Record();
    record.percentComplete = drag_.Percent();
    HDC window = GetDC(surface_.PaneWindow());
    surface_.DrawBar(window, record, surface_.ChartTop());
    ReleaseDC(surface_.PaneWindow(), window);
}

} // namespace rux::control
