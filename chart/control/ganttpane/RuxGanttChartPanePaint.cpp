// Painting of the chart pane: the layout of the visible tasks and the chart
// below the timeline strip, drawn through one off-screen bitmap.

#include "chart/control/ganttpane/RuxGanttChartPane.h"

#include "chart/control/timeline/RuxTimelinePane.h"
#include "chart/model/core/ModelContext.h"
#include "platform/win/windows/PaintApi.h"

#include <algorithm>

using rux::model::ModelContext;

namespace rux::control {

namespace {

// Equal edges count as covered. A paint rectangle {0, 0, 800, 600} covers a chart area {0, 32,
// 800, 600}; one that starts at y 100 does not.
bool Covers(const RECT& outer, const RECT& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

} // namespace

LONG RuxGanttChartPane::ChartTop() const
{
    return timelineVisible_ != VARIANT_FALSE ? timelineHeight_ : 0;
}

RECT RuxGanttChartPane::ChartArea() const
{
    RECT area{};
    if (window_ != nullptr)
        GetClientRect(window_, &area);
    // Keeps the area from turning inside out: with a client height of 20 and a strip of 32, top
    // becomes 20, the height is 0 and PaintTo returns early.
    area.top = std::min(area.bottom, area.top + ChartTop());
    return area;
}

const ChartLayout& RuxGanttChartPane::RebuildLayout()
{
    // The layout is emptied so that callers do not get the rows of a control that is no longer
    // set. The returned reference is to layout_ itself, which the next rebuild changes.
    if (control_ == nullptr) {
        layout_.Clear();
        return layout_;
    }
    RECT client{};
    if (window_ != nullptr)
        GetClientRect(window_, &client);
    const ChartLayoutInput input{control_, scale_.Subperiod(), scale_.Scale(0, client.right), client.bottom,
                                 topMargin_};
    layout_.Rebuild(input);
    return layout_;
}

DragScale RuxGanttChartPane::CurrentDragScale() const
{
    RECT client{};
    if (window_ != nullptr)
        GetClientRect(window_, &client);
    // Used as it stands when there is no parameters map.
    double hours = 8;
    if (IParametersMap* parameters = ModelContext::ParametersMap()) {
        CComBSTR daily(L"daily");
        parameters->GetParameter(daily, &hours);
    }
    return {scale_.Scale(0, client.right), scale_.Subperiod(), hours};
}

ChartTimeCells RuxGanttChartPane::TimeCells() const
{
    ChartTimeCells time;
    time.subperiod = scale_.Subperiod();
    RECT client{};
    if (window_ != nullptr)
        GetClientRect(window_, &client);
    // The same range as in RebuildLayout, 0 to the client's right edge, so the background cells
    // line up with the bars.
    time.scale = scale_.Scale(0, client.right);
    time.cells = timelineCells_;
    time.periods = timelinePeriods_;
    return time;
}

void RuxGanttChartPane::DrawBar(HDC dc, const TaskBarRecord& record, LONG yOffset) const
{
    RECT client{};
    if (window_ != nullptr)
        GetClientRect(window_, &client);
    // Draws with the state of the last rebuild; the layout is not refreshed here.
    ChartPainter(tools_, {&skin_, client.right}).DrawTaskBar(dc, record, yOffset, layout_.CriticalPathShown());
}

void RuxGanttChartPane::DrawChart(HDC dc, const RECT& rect)
{
    // The links belong to the layout just rebuilt, so BuildLinks has to follow it.
    RebuildLayout();
    layout_.BuildLinks();
    // The background picture lies at (0, 0): it must reach the rectangle's far corner.
    skin_.CoverBackground(rect.right, rect.bottom);
    ChartPainter(tools_, {&skin_, rect.right}).DrawChart(dc, rect, layout_, TimeCells());
}

void RuxGanttChartPane::InvalidateWhole()
{
    if (window_ == nullptr || wholeInvalid_ || backgroundShown_)
        return;
    wholeInvalid_ = true;
    InvalidateRect(window_, nullptr, TRUE);
}

void RuxGanttChartPane::SetDrawTasks(bool on)
{
    if (drawTasks_ == on)
        return;
    drawTasks_ = on;
    // Cleared in both directions. Turned on, it would make InvalidateWhole return early; turned
    // off, the tasks are still on the screen until a paint covers them.
    backgroundShown_ = false;
    if (on)
        InvalidateWhole();
}

void RuxGanttChartPane::ForgetTasks()
{
    layout_.ForgetTasks();
    printLayout_.ForgetTasks();
}

void RuxGanttChartPane::OnPaint()
{
    // Cleared first: a change made while painting asks for the next paint.
    wholeInvalid_ = false;
    // UpdateWindow has the timeline handle its pending paint at once, so the strip is drawn before
    // the chart below it.
    if (timelineWindow_ != nullptr && timelineVisible_ != VARIANT_FALSE)
        UpdateWindow(timelineWindow_);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    // BeginPaint clips dc to the update region, so the whole chart is drawn but only the invalid
    // part reaches the screen. backgroundShown_ therefore depends on rcPaint covering the chart
    // area.
    PaintTo(dc);
    // Changes of the tasks leave a whole background as it is: a long read's many paints are spared.
    if (!drawTasks_ && Covers(paint.rcPaint, ChartArea()))
        backgroundShown_ = true;
    EndPaint(window_, &paint);
}

void RuxGanttChartPane::PaintTo(HDC dc)
{
    const RECT area = ChartArea();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return;
    HDC offscreen = offscreen_.Ensure(width, height);
    if (offscreen == nullptr)
        return;
    const RECT rect{0, 0, width, height};
    if (control_ != nullptr && drawTasks_)
        DrawChart(offscreen, rect);
    else
        FillRect(offscreen, &rect, tools_.background);
    // The bitmap starts at the chart's own origin: in an 800x600 client with a strip of 32, it is
    // drawn as 800x568 from (0, 0) and copied to (0, 32).
    BitBlt(dc, area.left, area.top, width, height, offscreen, 0, 0, SRCCOPY);
}

// Skin and background pictures.

void RuxGanttChartPane::SetSkinBitmaps(HBITMAP barLeft, HBITMAP barCenter, HBITMAP barRight, HBITMAP groupLeft,
                                       HBITMAP groupCenter, HBITMAP groupRight, HBITMAP milestone)
{
    // The order must match ChartSkin::Part, which indexes this array: barLeft is 0, milestone 6.
    skin_.SetParts({barLeft, barCenter, barRight, groupLeft, groupCenter, groupRight, milestone});
    Repaint();
}

void RuxGanttChartPane::ClearSkins()
{
    // Asks for no repaint, so the change shows at the next one.
    skin_.ClearParts();
}

void RuxGanttChartPane::SetBackgroundBitmap(HBITMAP picture)
{
    skin_.SetBackground(picture);
    Repaint();
}
} // namespace rux::control
