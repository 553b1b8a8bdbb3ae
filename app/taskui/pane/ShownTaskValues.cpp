/*
 * Reads the fields a mask asks for from a list of tasks and folds them into one set of values,
 * with flags for fields that vary. ReadFields loads one task into a TaskFields; ReadShownValues
 * takes the first task as the reference and compares the others with it. ColorOf serves both a
 * task's own colour and InheritedColor's walk up the parents. In ReadShownValues the first failing
 * read ends the work and its code goes back to the caller.
 */
#include "app/taskui/pane/ShownTaskValues.h"

#include "platform/oleaut/text/ComBstr.h"

#include <cmath>

namespace rux::pane {

namespace {

// Dates and durations compare to the whole hour.
double Hours(double days)
{
    // Times inside one clock hour give the same number: 0.40 days is 9.6 hours and 0.41 is 9.84,
    // both 9, while 0.42 is 10.08 and so counts as different.
    return std::floor(days * 24);
}

struct TaskFields {
    DATE start = 0;
    DATE end = 0;
    double duration = 0;
    RuxDurationUnit unit = duDay;
    RuxPriority priority = prNone;
    LONG percent = 0;
    CComBSTR name;
    LONG color = kDefaultColor;
    LONG inherited = kNeutralColor;
    VARIANT_BOOL milestone = VARIANT_FALSE;
    VARIANT_BOOL summary = VARIANT_FALSE;
};

// A task without an appearance object gives kDefaultColor with a success code, so only hr tells a
// failed read apart.
LONG ColorOf(ITask* task, HRESULT& hr)
{
    CComPtr<ITaskAppearance> appearance;
    LONG color = kDefaultColor;
    hr = task->get_Appearance(&appearance);
    if (SUCCEEDED(hr) && appearance)
        hr = appearance->get_Color(&color);
    return color;
}

// A field outside the mask keeps its TaskFields default, so two tasks never differ in it.
HRESULT ReadFields(ITask* task, LONG mask, TaskFields& fields)
{
    if (!task)
        return E_POINTER;
    HRESULT hr = S_OK;
    if ((mask & tpStartDate) && FAILED(hr = task->get_StartDate(&fields.start)))
        return hr;
    if ((mask & tpEndDate) && FAILED(hr = task->get_EndDate(&fields.end)))
        return hr;
    if ((mask & tpDurationUnit) && FAILED(hr = task->get_DurationUnit(&fields.unit)))
        return hr;
    if ((mask & tpDuration) && FAILED(hr = task->get_Duration(&fields.duration)))
        return hr;
    if ((mask & tpPriority) && FAILED(hr = task->get_Priority(&fields.priority)))
        return hr;
    if ((mask & tpPercentComplete) && FAILED(hr = task->get_PercentComplete(&fields.percent)))
        return hr;
    if ((mask & tpName) && FAILED(hr = task->get_Name(&fields.name)))
        return hr;
    if (mask & tpAppearance) {
        fields.color = ColorOf(task, hr);
        if (FAILED(hr))
            return hr;
        fields.inherited = InheritedColor(task);
    }
    if ((mask & tpAll) && FAILED(hr = task->get_IsMilestone(&fields.milestone)))
        return hr;
    // Read whatever the mask is, because ShowSelection enables or disables controls by it on each
    // refresh.
    return task->get_HasNonFilteredSubtasks(&fields.summary);
}

// A null BSTR reads as an empty name, so the two do not count as different.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str, text.Length()) : std::wstring();
}

} // namespace

LONG InheritedColor(ITask* task)
{
    CComPtr<ITask> parent;
    if (!task || FAILED(task->get_ParentTask(&parent)))
        return kNeutralColor;
    // A parent that has kDefaultColor, or whose colour cannot be read, is passed over: with a
    // default parent and a grandparent of 0x0000FF the result is 0x0000FF. A failure to reach the
    // next parent ends the walk with the neutral colour.
    while (parent) {
        HRESULT hr = S_OK;
        const LONG color = ColorOf(parent, hr);
        if (SUCCEEDED(hr) && color != kDefaultColor)
            return color;
        CComPtr<ITask> above;
        if (FAILED(parent->get_ParentTask(&above)))
            break;
        parent = above;
    }
    return kNeutralColor;
}

HRESULT ReadShownValues(const TaskList& tasks, LONG mask, ShownTaskValues& values)
{
    values = ShownTaskValues();
    values.mask = mask;
    if (tasks.empty())
        return S_FALSE;
    TaskFields first;
    if (HRESULT hr = ReadFields(tasks[0], mask, first); FAILED(hr))
        return hr;
    values.start = first.start;
    values.end = first.end;
    values.duration = first.duration;
    values.unit = first.unit;
    values.priority = first.priority;
    values.percent = first.percent;
    values.name = Text(first.name);
    values.color = first.color;
    values.inheritedColor = first.inherited;
    values.summary = first.summary != VARIANT_FALSE;
    values.milestone = first.milestone != VARIANT_FALSE;
    for (size_t index = 1; index < tasks.size(); ++index) {
        TaskFields other;
        if (HRESULT hr = ReadFields(tasks[index], mask, other); FAILED(hr))
            return hr;
        values.startDiffers |= Hours(other.start) != Hours(first.start);
        values.endDiffers |= Hours(other.end) != Hours(first.end);
        values.durationDiffers |= Hours(other.duration) != Hours(first.duration);
        values.priorityDiffers |= other.priority != first.priority;
        values.percentDiffers |= other.percent != first.percent;
        values.nameDiffers |= Text(other.name) != values.name;
        values.colorDiffers |= other.color != first.color;
        if (other.inherited != first.inherited)
            values.inheritedColor = kNeutralColor;
        // One task with shown subtasks makes the selection a summary, while one task that is no
        // milestone clears the milestone flag.
        values.summary |= other.summary != VARIANT_FALSE;
        values.milestone &= other.milestone != VARIANT_FALSE;
    }
    if (values.colorDiffers)
        values.color = kNeutralColor;
    return S_OK;
}

// An empty list counts as the same; a null task or a failed read counts as different.
bool SameDates(const TaskList& tasks, bool finish)
{
    DATE first = 0;
    for (size_t index = 0; index < tasks.size(); ++index) {
        DATE date = 0;
        if (!tasks[index] || FAILED(finish ? tasks[index]->get_EndDate(&date) : tasks[index]->get_StartDate(&date)))
            return false;
        if (index == 0)
            first = date;
        else if (Hours(date) != Hours(first))
            return false;
    }
    return true;
}

} // namespace rux::pane
