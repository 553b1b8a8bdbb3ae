/*
 * Runs the chart's View commands and works out the enabled and checked state that their menu items
 * show. A command asks the owner again on each call for the chart, the adapter or the task tree,
 * so a missing one appears as a null pointer or a failed call. A toggle reads the current value
 * and writes its opposite, and no switch is cached in this class. An update method that returns
 * S_OK early leaves the caller's enabled and check values as they came in.
 */
#include "app/shell/actions/ViewActions.h"

#include "app/shell/host/ShellHost.h"

#include "common/settings/SettingsStore.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/shell/WaitCursor.h"

#include <optional>

namespace SettingsStore = rux::common::SettingsStore;

namespace rux::shell {

namespace {

// VARIANT_TRUE is -1. A C++ true passed straight through would arrive as 1, which the comparisons
// with VARIANT_TRUE below read as off.
VARIANT_BOOL Flag(bool on)
{
    return on ? VARIANT_TRUE : VARIANT_FALSE;
}

RuxCheckState CheckedWhen(VARIANT_BOOL value)
{
    return value == VARIANT_TRUE ? csChecked : csUnchecked;
}

// The accessors of one of the task tree's switches.
struct TreeSwitch {
    // Pointers to members let one toggle and one update method serve all five options. Both must
    // name the same property, or a toggle would read one switch and write another.
    HRESULT (ITaskTree::*get)(VARIANT_BOOL*);
    HRESULT (ITaskTree::*put)(VARIANT_BOOL);
};

// The default branch serves kBrushColorsOption and also any number outside TreeOption, so a new
// option needs its own case here or it would switch the brush colours.
TreeSwitch SwitchOf(int option)
{
    switch (option) {
    case kAutocorrectOption: return {&ITaskTree::get_AutocorrectTaskDates, &ITaskTree::put_AutocorrectTaskDates};
    case kAutoAlignOption: return {&ITaskTree::get_AutoAlign, &ITaskTree::put_AutoAlign};
    case kTextColorsOption: return {&ITaskTree::get_TextColors, &ITaskTree::put_TextColors};
    case kLineColorsOption: return {&ITaskTree::get_LineColors, &ITaskTree::put_LineColors};
    default: return {&ITaskTree::get_BrushColors, &ITaskTree::put_BrushColors};
    }
}

// A null tree, or a getter that fails without writing, reads as off, so the update methods can
// call this without checking the tree first.
VARIANT_BOOL ReadSwitch(ITaskTree* tree, int option)
{
    VARIANT_BOOL on = VARIANT_FALSE;
    if (tree)
        (tree->*SwitchOf(option).get)(&on);
    return on;
}

} // namespace

bool ViewActions::InTasksView() const
{
    IGanttChartControl* chart = owner_->ChartControl();
    RuxGanttChartView view = gcTasksView;
    return chart && SUCCEEDED(chart->get_CurrentView(&view)) && view == gcTasksView;
}

// Any pane number other than 0 and 1 asks for the Gantt chart. Without a chart, or when the getter
// writes nothing, the pane counts as hidden.
bool ViewActions::PaneVisible(int pane) const
{
    IGanttChartControl* chart = owner_->ChartControl();
    VARIANT_BOOL visible = VARIANT_FALSE;
    if (!chart)
        return false;
    if (pane == 0)
        chart->get_TreePaneVisible(&visible);
    else if (pane == 1)
        chart->get_TimelinePaneVisible(&visible);
    else
        chart->get_GanttChartPaneVisible(&visible);
    return visible == VARIANT_TRUE;
}

HRESULT ViewActions::ShowView(RuxGanttChartView view)
{
    IGanttChartControl* chart = owner_->ChartControl();
    return chart ? chart->put_CurrentView(view) : E_FAIL;
}

// The tasks view can be chosen without a document, the others need an open one. Because current
// starts as gcTasksView, the tasks view is the one checked when there is no chart.
HRESULT ViewActions::UpdateView(RuxGanttChartView view, VARIANT_BOOL* enabled, RuxCheckState* check)
{
    IGanttChartControl* chart = owner_->ChartControl();
    RuxGanttChartView current = gcTasksView;
    if (chart)
        chart->get_CurrentView(&current);
    *enabled = Flag(view == gcTasksView || owner_->IsDocumentOpen());
    *check = current == view ? csChecked : csUnchecked;
    return S_OK;
}

HRESULT ViewActions::TogglePane(int pane)
{
    IGanttChartControl* chart = owner_->ChartControl();
    if (!chart)
        return E_FAIL;
    // The complement of the value read, so a stored 1 becomes -2 and still reads as set.
    VARIANT_BOOL visible = VARIANT_FALSE;
    // VARIANT_TRUE has all bits set, so the complement turns -1 into 0 and 0 into -1, where a
    // logical not would give 1. A read that writes nothing leaves 0, and the pane is then shown.
    if (pane == 0) {
        chart->get_TreePaneVisible(&visible);
        return chart->put_TreePaneVisible(static_cast<VARIANT_BOOL>(~visible));
    }
    if (pane == 1) {
        chart->get_TimelinePaneVisible(&visible);
        return chart->put_TimelinePaneVisible(static_cast<VARIANT_BOOL>(~visible));
    }
    chart->get_GanttChartPaneVisible(&visible);
    return chart->put_GanttChartPaneVisible(static_cast<VARIANT_BOOL>(~visible));
}

HRESULT ViewActions::UpdatePane(int pane, VARIANT_BOOL* enabled, RuxCheckState* check)
{
    const bool tree = PaneVisible(0);
    const bool gantt = PaneVisible(2);
    const bool tasks = InTasksView();
    // The timeline depends on the Gantt chart pane: while that is hidden, neither output is
    // written. It takes no part in the rule that one of the other two panes stays visible.
    if (pane == 1) {
        if (!gantt)
            return S_OK;
        *check = PaneVisible(1) ? csChecked : csUnchecked;
        *enabled = Flag(tasks);
        return S_OK;
    }
    // With the tree shown and the Gantt chart hidden, the tree's item is checked but disabled and
    // the Gantt chart's is unchecked but enabled, so the last one of the two cannot be switched
    // off.
    const bool self = pane == 0 ? tree : gantt;
    const bool other = pane == 0 ? gantt : tree;
    *check = self ? csChecked : csUnchecked;
    // The tree and the Gantt chart are never hidden together.
    *enabled = Flag(tasks && !(self && !other));
    return S_OK;
}

HRESULT ViewActions::ToggleTreeColumn(long column)
{
    IGanttChartControl* chart = owner_->ChartControl();
    if (!chart)
        return E_FAIL;
    VARIANT_BOOL visible = VARIANT_FALSE;
    const auto which = static_cast<RuxGanttChartTaskTreeColumns>(column);
    // A failed read ends the toggle before anything is written. Any value other than VARIANT_FALSE
    // counts as visible and hides the column.
    HRESULT hr = chart->GetTreeColumnVisible(which, &visible);
    if (FAILED(hr))
        return hr;
    return chart->SetTreeColumnVisible(which, Flag(visible == VARIANT_FALSE));
}

HRESULT ViewActions::UpdateTreeColumn(long column, VARIANT_BOOL* enabled, RuxCheckState* check)
{
    VARIANT_BOOL treeEnabled = VARIANT_FALSE;
    RuxCheckState treeChecked = csUnchecked;
    // The column items borrow the state of the tree pane's item and need it both enabled and
    // checked. While the Gantt chart is hidden and only the tree is shown, that item is disabled,
    // and so are the columns.
    UpdatePane(0, &treeEnabled, &treeChecked);
    *enabled = Flag(treeEnabled == VARIANT_TRUE && treeChecked == csChecked);
    IGanttChartControl* chart = owner_->ChartControl();
    VARIANT_BOOL visible = VARIANT_FALSE;
    if (chart)
        chart->GetTreeColumnVisible(static_cast<RuxGanttChartTaskTreeColumns>(column), &visible);
    *check = visible == VARIANT_TRUE ? csChecked : csUnchecked;
    return S_OK;
}

HRESULT ViewActions::Zoom(bool in)
{
    IGanttChartControl* chart = owner_->ChartControl();
    if (!chart)
        return E_FAIL;
    const HRESULT hr = in ? chart->ZoomIn() : chart->ZoomOut();
    // The zoom combo is synchronised before hr is tested, so this happens after a failed zoom too;
    // the frame is null without a host.
    if (IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr)
        frame->SyncZoomCombo();
    if (FAILED(hr))
        return hr;
    IGanttAdapter* adapter = owner_->CurrentAdapter();
    return adapter ? adapter->DocumentViewUpdate() : S_OK;
}

HRESULT ViewActions::ZoomIn()
{
    return Zoom(true);
}

HRESULT ViewActions::ZoomOut()
{
    return Zoom(false);
}

HRESULT ViewActions::AdjustTimeRange()
{
    owner_->Document().AdjustTimeRange();
    if (IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr)
        frame->SyncZoomCombo();
    return S_OK;
}

HRESULT ViewActions::ShowCurrentDate()
{
    IGanttChartControl* chart = owner_->ChartControl();
    if (!chart)
        return E_FAIL;
    return chart->ShowDate(LocalTodayAsOleDate());
}

HRESULT ViewActions::ShowCurrentTask()
{
    IGanttChartControl* chart = owner_->ChartControl();
    CComPtr<ITask> task;
    // Having no selected task is not an error, and the command then ends quietly with S_OK. The
    // test is against S_OK and not FAILED, because S_FALSE, the answer for no selection, counts as
    // success.
    if (!chart || chart->get_SelectedTask(&task) != S_OK || !task)
        return S_OK;
    DATE start = 0;
    task->get_StartDate(&start);
    return chart->ShowDate(start);
}

HRESULT ViewActions::ToggleCriticalPath()
{
    CComPtr<ITaskTree> tree;
    if (FAILED(owner_->Document().get_TaskTree(&tree)) || !tree)
        return S_OK;
    VARIANT_BOOL on = VARIANT_FALSE;
    tree->get_CriticalPath(&on);
    tree->put_CriticalPath(static_cast<VARIANT_BOOL>(~on));
    return S_OK;
}

HRESULT ViewActions::SetPen(bool on)
{
    // The owner keeps the mode that UpdatePenMode and UpdateMouseMode read back. This and the
    // stored setting do not depend on the chart, so the choice holds even while there is none.
    owner_->SetPenMode(on);
    SettingsStore::WriteSettingString(L"PenMode", on ? L"TRUE" : L"FALSE");
    if (IGanttChartControl* chart = owner_->ChartControl())
        chart->SetPenMode(Flag(on));
    owner_->Document().ShowTabletHelp(Flag(on));
    return S_OK;
}

HRESULT ViewActions::UpdateChartCommand(VARIANT_BOOL* enabled, RuxCheckState*)
{
    *enabled = Flag(InTasksView() && owner_->IsDocumentOpen());
    return S_OK;
}

HRESULT ViewActions::UpdateCurrentTask(VARIANT_BOOL* enabled, RuxCheckState*)
{
    IGanttChartControl* chart = owner_->ChartControl();
    CComPtr<ITask> task;
    *enabled = Flag(InTasksView() && chart && chart->get_SelectedTask(&task) == S_OK);
    return S_OK;
}

HRESULT ViewActions::UpdateCriticalPath(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    *enabled = VARIANT_TRUE;
    CComPtr<ITaskTree> tree;
    VARIANT_BOOL on = VARIANT_FALSE;
    if (SUCCEEDED(owner_->Document().get_TaskTree(&tree)) && tree)
        tree->get_CriticalPath(&on);
    *check = on == VARIANT_TRUE ? csChecked : csUnchecked;
    return S_OK;
}

HRESULT ViewActions::UpdatePenMode(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    // Pen input needs the chart host view's ink window.
    IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr;
    if (!frame || !frame->InkControl())
        return S_OK;
    *enabled = VARIANT_TRUE;
    *check = owner_->PenMode() ? csChecked : csUnchecked;
    return S_OK;
}

// The mirror of the pen mode item, but without its ink window condition, so this one stays enabled
// where pen mode cannot be offered.
HRESULT ViewActions::UpdateMouseMode(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    *enabled = VARIANT_TRUE;
    *check = owner_->PenMode() ? csUnchecked : csChecked;
    return S_OK;
}

IGanttAdapter* ViewActions::OpenAdapter()
{
    return owner_->IsDocumentOpen() ? owner_->CurrentAdapter() : nullptr;
}

void ViewActions::ClearUndo()
{
    if (IGanttChartControl* chart = owner_->ChartControl())
        chart->ClearUndoRedo();
}

HRESULT ViewActions::ToggleTreeOption(int option)
{
    // Autocorrecting and aligning may move every task of a large document.
    std::optional<WaitCursor> wait;
    // The optional keeps the wait cursor alive until the method returns, through the adapter's
    // update as well; the colour switches never create one.
    if (option == kAutocorrectOption || option == kAutoAlignOption)
        wait.emplace();
    CComPtr<ITaskTree> tree;
    if (SUCCEEDED(owner_->Document().get_TaskTree(&tree)) && tree)
        (tree->*SwitchOf(option).put)(static_cast<VARIANT_BOOL>(~ReadSwitch(tree, option)));
    if (option != kAutoAlignOption)
        if (IGanttAdapter* adapter = owner_->CurrentAdapter())
            adapter->FilePropertiesUpdate();
    ClearUndo();
    return S_OK;
}

HRESULT ViewActions::UpdateTreeOption(int option, VARIANT_BOOL* enabled, RuxCheckState* check)
{
    IGanttAdapter* adapter = OpenAdapter();
    if (!adapter)
        return S_OK;
    // Auto-align has no support query of its own and shares the one for autocorrected dates; the
    // three colour options share get_SupportsMatchColors.
    const bool colors = option != kAutocorrectOption && option != kAutoAlignOption;
    VARIANT_BOOL supported = VARIANT_FALSE;
    if (colors)
        adapter->get_SupportsMatchColors(&supported);
    else
        adapter->get_SupportsAutocorrectTaskDates(&supported);
    *enabled = supported;
    if (supported != VARIANT_TRUE)
        return S_OK;
    CComPtr<ITaskTree> tree;
    owner_->Document().get_TaskTree(&tree);
    // Aligning works only while dates are autocorrected.
    if (option == kAutoAlignOption)
        *enabled = Flag(ReadSwitch(tree, kAutocorrectOption) == VARIANT_TRUE);
    *check = CheckedWhen(ReadSwitch(tree, option));
    return S_OK;
}

HRESULT ViewActions::ToggleSortable()
{
    IGanttChartControl* chart = owner_->ChartControl();
    CComPtr<IGanttChartGrid> grid;
    if (!chart || FAILED(chart->get_GanttChartGrid(&grid)) || !grid)
        return S_OK;
    VARIANT_BOOL sortable = VARIANT_FALSE;
    grid->get_Sortable(&sortable);
    grid->put_Sortable(static_cast<VARIANT_BOOL>(~sortable));
    return S_OK;
}

HRESULT ViewActions::Refresh()
{
    if (IGanttAdapter* adapter = owner_->CurrentAdapter())
        adapter->Refresh();
    ClearUndo();
    return S_OK;
}

HRESULT ViewActions::ToggleFilter()
{
    if (IGanttAdapter* adapter = owner_->CurrentAdapter()) {
        VARIANT_BOOL include = VARIANT_FALSE;
        adapter->get_IncludeFiltered(&include);
        adapter->put_IncludeFiltered(static_cast<VARIANT_BOOL>(~include));
    }
    ClearUndo();
    return S_OK;
}

HRESULT ViewActions::ToggleAutoDepend()
{
    if (IGanttAdapter* adapter = owner_->CurrentAdapter()) {
        VARIANT_BOOL automatic = VARIANT_FALSE;
        adapter->get_AutoDependencies(&automatic);
        adapter->put_AutoDependencies(static_cast<VARIANT_BOOL>(~automatic));
    }
    ClearUndo();
    return S_OK;
}

HRESULT ViewActions::UpdateRefresh(VARIANT_BOOL* enabled, RuxCheckState*)
{
    // Only a host application has a document to refresh from.
    *enabled = Flag(OpenAdapter() != nullptr && !owner_->IsStandalone());
    return S_OK;
}

HRESULT ViewActions::UpdateFilter(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    IGanttAdapter* adapter = OpenAdapter();
    if (!adapter)
        return S_OK;
    VARIANT_BOOL supported = VARIANT_FALSE, include = VARIANT_FALSE;
    adapter->get_SupportsFilter(&supported);
    adapter->get_IncludeFiltered(&include);
    *enabled = supported;
    // Checked while the rules filter tasks out.
    *check = include == VARIANT_TRUE ? csUnchecked : csChecked;
    return S_OK;
}

HRESULT ViewActions::UpdateAutoDepend(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    *enabled = VARIANT_TRUE;
    VARIANT_BOOL automatic = VARIANT_FALSE;
    if (IGanttAdapter* adapter = OpenAdapter())
        adapter->get_AutoDependencies(&automatic);
    *check = CheckedWhen(automatic);
    return S_OK;
}

} // namespace rux::shell
