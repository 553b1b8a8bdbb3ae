// The timeline strip and the time scale as members of the chart pane: the
// strip's visibility and height, zoom, the time range, the stored view
// settings and the start date.

#include "chart/control/ganttpane/RuxGanttChartPane.h"

#include "chart/model/calendars/CurrentDate.h"
#include "chart/model/core/OutParameters.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/win/messages/InputApi.h"

using rux::model::CurrentOleDate;
using rux::model::WriteOut;

namespace rux::control {

HRESULT RuxGanttChartPane::put_TimelinePaneVisible(VARIANT_BOOL visible)
{
    // Only VARIANT_TRUE (-1) counts as visible; any other value, 1 included, is stored as
    // VARIANT_FALSE.
    const VARIANT_BOOL stored = visible == VARIANT_TRUE ? VARIANT_TRUE : VARIANT_FALSE;
    // An unchanged state returns here, before the window is touched or the pane repainted.
    if (stored == timelineVisible_)
        return S_OK;
    timelineVisible_ = stored;
    if (timelineWindow_ != nullptr)
        ShowWindow(timelineWindow_, stored == VARIANT_TRUE ? SW_SHOW : SW_HIDE);
    Repaint();
    return S_OK;
}

HRESULT RuxGanttChartPane::get_TimelinePaneVisible(VARIANT_BOOL* visible)
{
    return WriteOut(timelineVisible_, visible);
}

HRESULT RuxGanttChartPane::put_TimelineHeight(LONG height)
{
    if (height < 0)
        return E_INVALIDARG;
    timelineHeight_ = height;
    // Without a timeline window only the stored height changes, and get_TimelineHeight then
    // reports that value.
    if (timelineWindow_ != nullptr) {
        RECT rect{};
        GetWindowRect(timelineWindow_, &rect);
        // GetWindowRect answers in screen coordinates, but MoveWindow places a child relative to
        // its parent's client area. The RECT is converted as two points, so position and width
        // stay as they were and only the height changes.
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
        MoveWindow(timelineWindow_, rect.left, rect.top, rect.right - rect.left, height, TRUE);
    }
    Repaint();
    return S_OK;
}

HRESULT RuxGanttChartPane::get_TimelineHeight(LONG* height)
{
    if (height == nullptr)
        return E_POINTER;
    // An existing window is measured instead of trusting the stored height, and its client area
    // leaves out any border, so the result can differ from the height last put.
    if (timelineWindow_ == nullptr)
        return WriteOut(timelineHeight_, height);
    RECT client{};
    GetClientRect(timelineWindow_, &client);
    return WriteOut(static_cast<LONG>(client.bottom - client.top), height);
}

HRESULT RuxGanttChartPane::get_TopMargin(LONG* topMargin)
{
    return WriteOut(topMargin_, topMargin);
}

HRESULT RuxGanttChartPane::ZoomIn()
{
    scale_.ZoomIn();
    return S_OK;
}

HRESULT RuxGanttChartPane::ZoomOut()
{
    scale_.ZoomOut();
    return S_OK;
}

HRESULT RuxGanttChartPane::AdjustTimeRange(DATE minDate, DATE maxDate)
{
    scale_.AdjustTimeRange(minDate, maxDate);
    return S_OK;
}

HRESULT RuxGanttChartPane::ResetTimeRange()
{
    scale_.ResetTimeRange(CurrentOleDate());
    return S_OK;
}

HRESULT RuxGanttChartPane::Refresh()
{
    // Having no timeline counts as success here, since there is nothing to refresh; put_StartDate
    // answers E_FAIL in the same state.
    return Timeline() != nullptr ? Timeline()->Refresh() : S_OK;
}

HRESULT RuxGanttChartPane::get_CurrentViewSettings(BSTR* settings)
{
    return scale_.GetViewSettings(settings);
}

HRESULT RuxGanttChartPane::put_CurrentViewSettings(BSTR settings)
{
    return scale_.PutViewSettings(settings);
}

HRESULT RuxGanttChartPane::GetTimelineViewIndex(LONG* index)
{
    return WriteOut(scale_.ZoomLevel(), index);
}

HRESULT RuxGanttChartPane::PutTimelineViewIndex(LONG index)
{
    // The index is a zoom level, the same number that GetTimelineViewIndex reads back through
    // ZoomLevel.
    scale_.StepZoomTo(index);
    return S_OK;
}

HRESULT RuxGanttChartPane::put_StartDate(DATE date)
{
    return Timeline() != nullptr ? Timeline()->put_StartDate(date) : E_FAIL;
}

} // namespace rux::control
