/*
 * Writes one changed value to all selected tasks. The setters hand ForEachTask a small step that
 * reads the task's current value, compares it and writes only when needed, and ForEachTask runs
 * that step over the list inside one PaneTransaction. PutStart is the shared step for moving a
 * start, used for milestones' finishes too. The result is that of the first failure, or S_OK after
 * a full walk.
 */
#include "app/taskui/pane/TaskEdits.h"

#include "app/taskui/pane/PaneTransaction.h"

#include "platform/oleaut/text/ComBstr.h"

#include <functional>

namespace rux::pane {

namespace {

constexpr const wchar_t* kCaption = L"ucModifyTask";

// Runs the step on every task inside one transaction; the first failure ends the walk.
HRESULT ForEachTask(IGanttChartControl* chart, const TaskList& tasks, const std::function<HRESULT(ITask*)>& step)
{
    // Lives to the end of the function, so its destructor runs on the early returns as well. When
    // a step fails, the tasks before it have already been written.
    PaneTransaction transaction(chart, kCaption);
    for (const CComPtr<ITask>& task : tasks) {
        if (!task)
            return E_POINTER;
        if (HRESULT hr = step(task); FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Leaves a task alone when its start is already the given one, compared exactly and not to the
// hour. The milestone flag is read before the write because the write itself may change it.
HRESULT PutStart(ITask* task, DATE start)
{
    DATE current = 0;
    VARIANT_BOOL milestone = VARIANT_FALSE;
    HRESULT hr = task->get_StartDate(&current);
    if (FAILED(hr) || current == start)
        return hr;
    if (FAILED(hr = task->get_IsMilestone(&milestone)) || FAILED(hr = task->put_StartDate(start)))
        return hr;
    // A new start must not turn a milestone into a task, or a task into a milestone.
    VARIANT_BOOL after = milestone;
    // If the flag cannot be read back, nothing is restored and the result stays that of the
    // start's write.
    if (SUCCEEDED(task->get_IsMilestone(&after)) && after != milestone)
        hr = task->put_IsMilestone(milestone);
    return hr;
}

} // namespace

HRESULT TaskEdits::SetName(const std::wstring& name)
{
    if (name.empty())
        return S_FALSE;
    return ForEachTask(chart_, tasks_, [&](ITask* task) {
        CComBSTR current;
        HRESULT hr = task->get_Name(&current);
        if (FAILED(hr))
            return hr;
        if (std::wstring(current.m_str ? current.m_str : L"") == name)
            return S_OK;
        return task->put_Name(CComBSTR(name.c_str()));
    });
}

HRESULT TaskEdits::SetPriority(RuxPriority priority)
{
    return ForEachTask(chart_, tasks_, [&](ITask* task) {
        RuxPriority current = prNone;
        HRESULT hr = task->get_Priority(&current);
        // Either the failed read or an equal value returns hr as it is; otherwise the result is
        // that of the write.
        return FAILED(hr) || current == priority ? hr : task->put_Priority(priority);
    });
}

HRESULT TaskEdits::SetPercentComplete(LONG percent)
{
    return ForEachTask(chart_, tasks_, [&](ITask* task) {
        LONG current = 0;
        HRESULT hr = task->get_PercentComplete(&current);
        return FAILED(hr) || current == percent ? hr : task->put_PercentComplete(percent);
    });
}

HRESULT TaskEdits::SetStartDate(DATE start)
{
    return ForEachTask(chart_, tasks_, [&](ITask* task) { return PutStart(task, start); });
}

HRESULT TaskEdits::SetEndDate(DATE end, bool milestones)
{
    // With the flag set, end becomes the new start of each task and no finish is written here.
    if (milestones)
        return SetStartDate(end);
    return ForEachTask(chart_, tasks_, [&](ITask* task) {
        DATE current = 0;
        HRESULT hr = task->get_EndDate(&current);
        return FAILED(hr) || current == end ? hr : task->put_EndDate(end);
    });
}

HRESULT TaskEdits::SetDuration(double days, RuxDurationUnit unit)
{
    return ForEachTask(chart_, tasks_, [&](ITask* task) {
        double current = 0;
        RuxDurationUnit currentUnit = duDay;
        HRESULT hr = task->get_Duration(&current);
        if (SUCCEEDED(hr))
            hr = task->get_DurationUnit(&currentUnit);
        // A change of unit alone is a change: two days shown in hours and then entered as days
        // have equal lengths but different units, so both values are written.
        if (FAILED(hr) || (current == days && currentUnit == unit))
            return hr;
        if (FAILED(hr = task->put_Duration(days)))
            return hr;
        return task->put_DurationUnit(unit);
    });
}

HRESULT TaskEdits::SetMilestone(bool milestone)
{
    return ForEachTask(chart_, tasks_,
                       [&](ITask* task) { return task->put_IsMilestone(milestone ? VARIANT_TRUE : VARIANT_FALSE); });
}

HRESULT TaskEdits::SetColor(LONG color)
{
    return ForEachTask(chart_, tasks_, [&](ITask* task) {
        CComPtr<ITaskAppearance> appearance;
        LONG current = kDefaultColor;
        HRESULT hr = task->get_Appearance(&appearance);
        // A missing appearance object is turned into a failure, since the next steps call through
        // the pointer.
        if (SUCCEEDED(hr) && !appearance)
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = appearance->get_Color(&current);
        return FAILED(hr) || current == color ? hr : appearance->put_Color(color);
    });
}

} // namespace rux::pane
