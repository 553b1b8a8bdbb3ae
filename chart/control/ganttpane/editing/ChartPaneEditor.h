#pragma once
// The mouse editing of the chart pane's window: the hover hit test and its
// cursors, presses, drags with the frame and the tooltip, drops into the task,
// double clicks and the track message. The drag logic is BarDrag; this class
// turns window messages into its calls and draws the feedback.

#include "chart/control/drawing/OffscreenBitmap.h"
#include "chart/control/ganttpane/bars/ChartLayout.h"
#include "chart/control/ganttpane/editing/BarDrag.h"
#include "chart/control/ganttpane/editing/DragTooltip.h"
#include "platform/com/activation/ComPtr.h"

#include <string>

namespace rux::control {

// What the editor needs of the pane.
class ChartPaneSurface {
public:
    virtual ~ChartPaneSurface() = default;
    virtual HWND PaneWindow() const = 0;
    // The y of the chart area's top edge in the window: the timeline's height while it is shown.
    virtual LONG ChartTop() const = 0;
    virtual LONG TopMarginOfRows() const = 0;
    // The screen layout, rebuilt from the model.
    virtual const ChartLayout& RebuildLayout() = 0;
    virtual DragScale CurrentDragScale() const = 0;
    // The last paint of the chart area, at chart coordinates.
    virtual HDC PaintedChart() const = 0;
    virtual void DrawBar(HDC dc, const TaskBarRecord& record, LONG yOffset) const = 0;
    virtual void FireTaskLButtonDown(ITask* task, LONG keys) = 0;
    virtual void FireTaskLButtonDblClk(ITask* task) = 0;
};

class ChartPaneEditor {
public:
    explicit ChartPaneEditor(ChartPaneSurface& surface);

    bool CreateTooltip() { return tooltip_.Create(surface_.PaneWindow()); }
    void DestroyWindowParts();

    // WM_SETCURSOR (and moves without the button): true when a bar was hit and the cursor set.
    bool HoverTest();
    void OnButtonDown(WPARAM keys, LPARAM point);
    void OnMouseMove(WPARAM keys, LPARAM point);
    void OnButtonUp();
    void OnDoubleClick();
    void OnCaptureChanged();
    void OnAltKey() { tooltip_.Update(); }
    // WM_PANE_TRACK: 1 or 0 into result (which may be null) as the cursor is over a bar or above the rows.
    void Track(LONG* result);
    std::wstring TooltipText() const;

    ITask* HotTask() const noexcept { return hot_; }
    DragMode Mode() const noexcept { return drag_.Mode(); }
    bool ButtonDown() const noexcept { return buttonDown_; }
    const DragTooltip& Tooltip() const noexcept { return tooltip_; }

private:
    void ReleaseHot();
    bool HotIsValid() const;
    POINT CursorInChart() const;
    void SaveDragStrip();
    void DrawDragFrame();
    void RestoreDragStrip();
    void DrawPercentBar();

    ChartPaneSurface& surface_;
    CComPtr<ITask> hot_;
    TaskBarRecord hotRecord_;
    BarZone hotZone_ = BarZone::None;
    bool buttonDown_ = false;
    BarDrag drag_;
    OffscreenBitmap strip_;
    OffscreenBitmap frame_;
    RECT stripRect_{};
    DragTooltip tooltip_;
    HCURSOR moveCursor_;
    HCURSOR percentCursor_;
    HCURSOR endCursor_;
};

} // namespace rux::control
