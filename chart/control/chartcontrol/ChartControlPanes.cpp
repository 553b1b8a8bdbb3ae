// The members that reach the Gantt chart pane and the task tree window: zoom
// and time range, view settings, rows and columns of the tree, pen mode.

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/control/ganttpane/RuxGanttChartPane.h"

#include "chart/model/core/OutParameters.h"

#include <cmath>

using rux::model::HandOutCounted;
using rux::model::WriteOut;

namespace rux::control {

namespace {

// The window column of each tree column value; -1 for values outside the enumeration.
int WindowColumn(RuxGanttChartTaskTreeColumns column)
{
    // The tree window orders its columns differently from the enumeration's names: the priority
    // column comes first at 0 and the task tree itself sits last at 4. Code that touches the
    // window has to go through this mapping and reject -1 before it uses the result as an index.
    switch (column) {
    case ttTreeColumn: return 4;
    case ttPriorColumn: return 0;
    case ttNotesColumn: return 2;
    case ttLinkColumn: return 1;
    case ttAttachmentsColumn: return 3;
    default: return -1;
    }
}

} // namespace

HRESULT RuxGanttChartControl::ZoomIn()
{
    return pane_ ? pane_->ZoomIn() : E_FAIL;
}
HRESULT RuxGanttChartControl::ZoomOut()
{
    return pane_ ? pane_->ZoomOut() : E_FAIL;
}

HRESULT RuxGanttChartControl::AdjustTimeRange()
{
    DATE start = 0, end = 0;
    // The result can be ignored because GetMinMaxDate fails only on null pointers, and both
    // addresses are valid here.
    GetMinMaxDate(&start, &end);
    // A DATE counts days, with the time as its fraction, so a whole number is midnight at the
    // start of a day. An end of 45000.0 becomes 45001.0 so that the last day is shown in full,
    // while 45000.5 already reaches into its day and stays as it is.
    if (end == std::floor(end))
        end += 1;
    return pane_ ? pane_->AdjustTimeRange(start, end) : E_FAIL;
}

HRESULT RuxGanttChartControl::ResetTimeRange()
{
    return pane_ ? pane_->ResetTimeRange() : E_FAIL;
}
HRESULT RuxGanttChartControl::get_CurrentViewSettings(BSTR* settings)
{
    return pane_ ? pane_->get_CurrentViewSettings(settings) : E_FAIL;
}

HRESULT RuxGanttChartControl::put_CurrentViewSettings(BSTR settings)
{
    return pane_ ? pane_->put_CurrentViewSettings(settings) : E_FAIL;
}

HRESULT RuxGanttChartControl::GetTaskTreeItemBounds(ITask* task, LONG* top, LONG* bottom)
{
    if (top == nullptr || bottom == nullptr)
        return E_POINTER;
    TaskTreeItem* item = task != nullptr ? ItemOf(task) : nullptr;
    // A null task and a task without a tree item both give -1 for the two bounds and S_FALSE.
    // S_FALSE passes a SUCCEEDED test, so callers have to compare with S_OK or look for -1.
    if (item == nullptr) {
        *top = *bottom = -1;
        return S_FALSE;
    }
    const RECT bounds = item->GetBounds();
    *top = bounds.top;
    *bottom = bounds.bottom;
    return S_OK;
}

HRESULT RuxGanttChartControl::GetTaskTreeItemHeight(LONG* height)
{
    return WriteOut<LONG>(16, height);
}
HRESULT RuxGanttChartControl::SetPenMode(VARIANT_BOOL mode)
{
    return pane_ ? pane_->SetPenMode(mode) : E_FAIL;
}

HRESULT RuxGanttChartControl::SetRedrawTree(VARIANT_BOOL redraw)
{
    // Only VARIANT_TRUE turns drawing on; any other value, even 1, turns it off. The tree and the
    // pane are switched together, and the row and selection notices below go out on pausing as
    // well as on resuming.
    treeWindow_.Tree().SetRedraw(redraw == VARIANT_TRUE);
    if (paneObject_ != nullptr)
        paneObject_->SetDrawTasks(redraw == VARIANT_TRUE);
    taskView_.RowsChanged();
    events_.FireTaskSelected();
    return S_OK;
}

HRESULT RuxGanttChartControl::GetTimelineViewIndex(LONG* index)
{
    return pane_ ? pane_->GetTimelineViewIndex(index) : E_FAIL;
}

HRESULT RuxGanttChartControl::PutTimelineViewIndex(LONG index)
{
    if (!pane_)
        return E_FAIL;
    // The result is kept so that the repaint request goes out whether or not the pane accepted the
    // index, and the caller still learns the outcome.
    const HRESULT hr = pane_->PutTimelineViewIndex(index);
    InvalidatePane();
    return hr;
}

HRESULT RuxGanttChartControl::ShowDate(DATE date)
{
    if (pane_)
        pane_->put_StartDate(date);
    InvalidatePane();
    return S_OK;
}

HRESULT RuxGanttChartControl::GetTreeColumnVisible(RuxGanttChartTaskTreeColumns column, VARIANT_BOOL* visible)
{
    if (visible == nullptr)
        return E_POINTER;
    *visible = VARIANT_FALSE;
    // A column value outside the enumeration, or one the window does not have at present, is
    // reported as hidden with S_OK, not as an error.
    const int index = WindowColumn(column);
    if (index >= 0 && index < treeWindow_.Tree().Columns().Count())
        *visible = treeWindow_.IsColumnVisible(index) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RuxGanttChartControl::SetTreeColumnVisible(RuxGanttChartTaskTreeColumns column, VARIANT_BOOL visible)
{
    const int index = WindowColumn(column);
    // The task tree column cannot be hidden: a request for it is ignored with S_OK, as is an
    // unknown value. This return also keeps unknown values away from the flag index below.
    if (column == ttTreeColumn || index < 0)
        return S_OK;
    if (index < treeWindow_.Tree().Columns().Count())
        treeWindow_.SetColumnVisible(index, visible == VARIANT_TRUE);
    // The flag is stored even when the window has no such column at the moment. The array is
    // indexed by the enumeration value less one, not by the window column used just above.
    treeColumnFlags_[std::size_t(column) - 1] = visible;
    return S_OK;
}

HRESULT RuxGanttChartControl::RefreshGanttChartPane()
{
    if (pane_)
        pane_->Refresh();
    InvalidatePane();
    return S_OK;
}

HRESULT RuxGanttChartControl::get_GanttChartPane(IGanttChartPane** pane)
{
    return HandOutCounted<IGanttChartPane>(pane_, pane);
}

} // namespace rux::control
