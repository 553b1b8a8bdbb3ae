#pragma once
// The View commands that switch what the chart shows: the chart and sheet
// views, the three panes, the tree columns, zoom, the time range, the
// critical path and pen mode; the task tree's options (autocorrected dates,
// auto-align, colour matching), the adapter's options (filter, automatic
// dependencies, refresh) and the sortable project sheet.

#include "app/shell/host/DocumentSite.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <memory>
#include <utility>

namespace rux::shell {

// The task tree's switches the View menu toggles.
enum TreeOption : int {
    kAutocorrectOption = 0,
    kAutoAlignOption = 1,
    kTextColorsOption = 2,
    kLineColorsOption = 3,
    kBrushColorsOption = 4,
};

class ViewActions {
public:
    explicit ViewActions(std::unique_ptr<DocumentSite> owner) : owner_(std::move(owner)) {}

    HRESULT ShowView(RuxGanttChartView view);
    HRESULT UpdateView(RuxGanttChartView view, VARIANT_BOOL* enabled, RuxCheckState* check);
    // Pane 0 tree, 1 timeline, 2 Gantt chart.
    HRESULT TogglePane(int pane);
    HRESULT UpdatePane(int pane, VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT ToggleTreeColumn(long column);
    HRESULT UpdateTreeColumn(long column, VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT ZoomIn();
    HRESULT ZoomOut();
    HRESULT AdjustTimeRange();
    HRESULT ShowCurrentDate();
    HRESULT ShowCurrentTask();
    HRESULT ToggleCriticalPath();
    HRESULT SetPen(bool on);
    // Enabled in the tasks view while a document is open.
    HRESULT UpdateChartCommand(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT UpdateCurrentTask(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT UpdateCriticalPath(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT UpdatePenMode(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT UpdateMouseMode(VARIANT_BOOL* enabled, RuxCheckState* check);
    // The task tree's switches; all but auto-align tell the adapter of the
    // change. Each empties the undo history.
    HRESULT ToggleTreeOption(int option);
    HRESULT UpdateTreeOption(int option, VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT ToggleSortable();
    // The adapter's switches and its refresh; each empties the undo history.
    HRESULT Refresh();
    HRESULT ToggleFilter();
    HRESULT ToggleAutoDepend();
    HRESULT UpdateRefresh(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT UpdateFilter(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT UpdateAutoDepend(VARIANT_BOOL* enabled, RuxCheckState* check);

private:
    bool InTasksView() const;
    bool PaneVisible(int pane) const;
    HRESULT Zoom(bool in);
    // The open document's adapter; null without an open document.
    IGanttAdapter* OpenAdapter();
    void ClearUndo();

    std::unique_ptr<DocumentSite> owner_;
};

} // namespace rux::shell
