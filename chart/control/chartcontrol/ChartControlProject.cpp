// The project's model as the chart control hands it out: the task tree, the
// resources and the pool, the calendars, the project's dates and templates,
// and the history of undoable steps.

#include "chart/control/chartcontrol/RuxGanttChartControl.h"

#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/OutParameters.h"
#include "chart/model/pool/RuxResourcesPool.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/sheets/files/TemplateLoader.h"

using rux::model::HandOutCounted;
using rux::model::ModelContext;
using rux::model::RuxUndoManager;
using rux::model::WriteOut;

namespace rux::control {

HRESULT RuxGanttChartControl::get_Calendars(ICalendars** calendars)
{
    return HandOutCounted<ICalendars>(calendars_, calendars);
}

HRESULT RuxGanttChartControl::get_DefaultCalendar(ICalendar** calendar)
{
    return HandOutCounted<ICalendar>(defaultCalendar_, calendar);
}

HRESULT RuxGanttChartControl::put_DefaultCalendar(ICalendar* calendar)
{
    defaultCalendar_ = calendar;
    ModelContext::SetDefaultCalendar(calendar);
    CComPtr<IResource> unassigned;
    if (SUCCEEDED(resources_.get_UnassignedResource(&unassigned)) && unassigned)
        unassigned->put_Calendar(calendar);
    LONG count = 0;
    resources_.get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<IResource> resource;
        CComPtr<ICalendar> own;
        if (SUCCEEDED(resources_.Item(index, &resource)) && resource && SUCCEEDED(resource->get_Calendar(&own)) && !own)
            resource->put_Calendar(calendar);
    }
    InvalidatePane();
    return ClearUndoRedo();
}

HRESULT RuxGanttChartControl::get_ProjectStartEndDate(DATE* start, DATE* end)
{
    if (projectStart_ == 0)
        return GetMinMaxDate(start, end);
    if (start == nullptr || end == nullptr)
        return E_POINTER;
    *start = projectStart_;
    *end = projectEnd_;
    return S_OK;
}

HRESULT RuxGanttChartControl::put_ProjectStartEndDate(DATE start, DATE end)
{
    projectStart_ = start;
    projectEnd_ = end;
    return S_OK;
}

HRESULT RuxGanttChartControl::get_TaskTree(ITaskTree** tree)
{
    return HandOutCounted<ITaskTree>(&tree_, tree);
}
HRESULT RuxGanttChartControl::get_Resources(IResources** resources)
{
    return HandOutCounted<IResources>(&resources_, resources);
}
HRESULT RuxGanttChartControl::get_SelectedTask(ITask** task)
{
    return SelectedTask(task);
}
HRESULT RuxGanttChartControl::EditTaskName(ITask*)
{
    return S_OK;
}

HRESULT RuxGanttChartControl::get_ResourcesPool(IResourcesPool** pool)
{
    return HandOutCounted<IResourcesPool>(pool_, pool);
}

HRESULT RuxGanttChartControl::GetMinMaxDate(DATE* start, DATE* end)
{
    if (start == nullptr || end == nullptr)
        return E_POINTER;
    tree_.ComputeDateRange(start, end);
    return S_OK;
}

HRESULT RuxGanttChartControl::get_CountUndoActions(LONG* count)
{
    return WriteOut(RuxUndoManager::Instance().CountUndo(), count);
}

HRESULT RuxGanttChartControl::get_CountRedoActions(LONG* count)
{
    return WriteOut(RuxUndoManager::Instance().CountRedo(), count);
}

HRESULT RuxGanttChartControl::GetUndoActionCaption(LONG index, BSTR* caption)
{
    return RuxUndoManager::Instance().GetUndoCaption(index, caption);
}

HRESULT RuxGanttChartControl::GetRedoActionCaption(LONG index, BSTR* caption)
{
    return RuxUndoManager::Instance().GetRedoCaption(index, caption);
}

namespace {

// Runs a step of the manager `steps` times, stopping at the first result other than S_OK. A count outside
// 1 to the number of recorded steps is refused before anything changes.
HRESULT ReplaySteps(LONG steps, LONG available, HRESULT (RuxUndoManager::*step)())
{
    if (steps < 1 || steps > available)
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    for (LONG done = 0; done < steps && hr == S_OK; ++done)
        hr = (RuxUndoManager::Instance().*step)();
    return hr;
}

// Steps of many changes (a paste of thousands of tasks) hold the task tree's
// drawing back, as the paste itself did, and lay it out and paint it once when
// they are done instead of once per task. A pause the caller holds stays.
template <class Replay>
HRESULT ReplayWithTreePaused(RuxGanttChartControl& control, bool pause, Replay&& replay)
{
    if (!pause || !control.TreeWindow().Tree().RedrawOn())
        return replay();
    control.SetRedrawTree(VARIANT_FALSE);
    HRESULT hr = E_FAIL;
    try {
        hr = replay();
    } catch (...) {
        control.SetRedrawTree(VARIANT_TRUE);
        throw;
    }
    control.SetRedrawTree(VARIANT_TRUE);
    return hr;
}

} // namespace

// A template inserts its tasks in one step: the tree is laid out and painted once, as for a paste.
HRESULT RuxGanttChartControl::LoadTemplate(BSTR file, DATE start, VARIANT_BOOL underSelected)
{
    return ReplayWithTreePaused(*this, true,
                                [&] { return rux::sheets::LoadTemplate(this, file, start, underSelected); });
}

HRESULT RuxGanttChartControl::Undo(LONG steps)
{
    RuxUndoManager& manager = RuxUndoManager::Instance();
    const bool pause = manager.StepsHoldSeveralUnits(steps, true);
    return ReplayWithTreePaused(*this, pause,
                                [&] { return ReplaySteps(steps, manager.CountUndo(), &RuxUndoManager::Undo); });
}

HRESULT RuxGanttChartControl::Redo(LONG steps)
{
    RuxUndoManager& manager = RuxUndoManager::Instance();
    const bool pause = manager.StepsHoldSeveralUnits(steps, false);
    return ReplayWithTreePaused(*this, pause,
                                [&] { return ReplaySteps(steps, manager.CountRedo(), &RuxUndoManager::Redo); });
}

HRESULT RuxGanttChartControl::ClearUndoRedo()
{
    RuxUndoManager::Instance().Clear();
    return S_OK;
}

HRESULT RuxGanttChartControl::BeginTransaction(BSTR caption)
{
    RuxUndoManager::Instance().BeginTransaction(caption);
    return S_OK;
}

HRESULT RuxGanttChartControl::EndTransaction()
{
    RuxUndoManager::Instance().EndTransaction();
    return S_OK;
}

HRESULT RuxGanttChartControl::get_UndoRedoInProgress(VARIANT_BOOL* inProgress)
{
    return WriteOut(RuxUndoManager::Instance().IsInProgress() ? VARIANT_TRUE : VARIANT_FALSE, inProgress);
}

} // namespace rux::control
