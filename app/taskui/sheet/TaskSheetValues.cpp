/*
 * Loads a list of COM tasks into one TaskSheetValues. The first task fills the structure and is
 * the reference; each later task is then held against it and can only raise flags, so the first
 * read must succeed before a comparison starts. Most fields have a differs flag, while bitmapped
 * and summary become true as soon as one task has them. Both passes climb the parent chain in the
 * same way for the inherited colour. Every step passes on its HRESULT, and the first failure ends
 * the whole load.
 */
#include "app/taskui/sheet/TaskSheetValues.h"

#include "platform/oleaut/text/ComBstr.h"

#include <cmath>

namespace rux::taskui {

namespace {

// Dates and durations count as equal within the same whole hour.
double WholeHours(double days)
{
    // The hours are cut off, not rounded: 1.0 + 0.5 / 24 days gives 24.5 and so 24, the same as
    // 1.0 day, while 1.0 + 2.0 / 24 gives 26 and differs.
    return std::floor(days * 24);
}

HRESULT TaskColor(ITask* task, LONG* color)
{
    CComPtr<ITaskAppearance> appearance;
    HRESULT hr = task->get_Appearance(&appearance);
    // A call that succeeds but hands out no appearance becomes a failure here, because the next
    // step calls through the pointer.
    if (SUCCEEDED(hr) && !appearance)
        hr = E_FAIL;
    return FAILED(hr) ? hr : appearance->get_Color(color);
}

// The fields of one task, as the first task gives them.
struct TaskFields {
    CComBSTR name;
    RuxPriority priority = prNone;
    double days = 0;
    RuxDurationUnit unit = duDay;
    LONG percent = 0;
    DATE start = 0;
    DATE finish = 0;
    VARIANT_BOOL milestone = VARIANT_FALSE;
    CComPtr<ICalendar> calendar;
    VARIANT_BOOL summary = VARIANT_FALSE;
};

HRESULT ReadFirst(ITask* task, TaskSheetValues& values)
{
    // The fields are gathered in a local first, so a getter that fails before the copying starts
    // leaves values untouched. A failing colour read further down leaves the fields copied by then
    // in place.
    TaskFields f;
    HRESULT hr = task->get_Name(&f.name);
    if (SUCCEEDED(hr))
        hr = task->get_Priority(&f.priority);
    if (SUCCEEDED(hr))
        hr = task->get_Duration(&f.days);
    if (SUCCEEDED(hr))
        hr = task->get_DurationUnit(&f.unit);
    if (SUCCEEDED(hr))
        hr = task->get_PercentComplete(&f.percent);
    if (SUCCEEDED(hr))
        hr = task->get_StartDate(&f.start);
    if (SUCCEEDED(hr))
        hr = task->get_EndDate(&f.finish);
    if (SUCCEEDED(hr))
        hr = task->get_IsMilestone(&f.milestone);
    if (SUCCEEDED(hr))
        hr = task->get_Calendar(&f.calendar);
    if (SUCCEEDED(hr))
        hr = task->get_HasNonFilteredSubtasks(&f.summary);
    if (FAILED(hr))
        return hr;
    // A null BSTR stands for an empty string, and std::wstring must not be built from a null
    // pointer.
    values.name = f.name.m_str ? std::wstring(f.name.m_str) : std::wstring();
    values.priority = f.priority;
    values.days = f.days;
    values.unit = f.unit;
    values.percent = f.percent;
    values.start = f.start;
    values.finish = f.finish;
    values.milestone = f.milestone != VARIANT_FALSE;
    values.calendar = f.calendar;
    values.summary = f.summary != VARIANT_FALSE;
    if (hr = TaskColor(task, &values.color); FAILED(hr))
        return hr;
    LONG inherited = 0;
    if (hr = InheritedTaskColor(task, &inherited); FAILED(hr))
        return hr;
    // S_FALSE also passes the FAILED test above, so only the comparison with S_OK tells a found
    // colour from none.
    values.hasInheritedColor = hr == S_OK;
    values.inheritedColor = values.hasInheritedColor ? inherited : kNeutralTaskColor;
    VARIANT_BOOL bitmapped = VARIANT_FALSE;
    hr = task->get_BitmappedTask(&bitmapped);
    values.bitmapped = bitmapped != VARIANT_FALSE;
    return hr;
}

// Sets a differs flag when the task's value is not the first task's; each
// field is read only while its flag is still clear.
class Comparison {
public:
    Comparison(ITask* task, TaskSheetValues& values, bool firstHasInherited)
        : task_(task), values_(values), firstHasInherited_(firstHasInherited)
    {
    }

    HRESULT Run()
    {
        // Each group runs only if the one before it succeeded; flags raised before a failure stay
        // raised.
        HRESULT hr = CompareTexts();
        if (SUCCEEDED(hr))
            hr = CompareNumbers();
        if (SUCCEEDED(hr))
            hr = CompareDates();
        if (SUCCEEDED(hr))
            hr = CompareLooks();
        return hr;
    }

private:
    template <typename T, typename Getter, typename Same>
    HRESULT Compare(bool& differs, Getter getter, Same same)
    {
        // One differing task settles the field, so the remaining tasks are not asked for it. A
        // failed getter leaves the flag clear and returns its error.
        if (differs)
            return S_OK;
        T value{};
        const HRESULT hr = (task_->*getter)(&value);
        if (SUCCEEDED(hr) && !same(value))
            differs = true;
        return hr;
    }

    HRESULT CompareTexts()
    {
        return Compare<BSTR>(values_.nameDiffers, &ITask::get_Name, [&](BSTR name) {
            CComBSTR owned;
            // The getter hands over the string it allocated. Attaching it to owned frees it when
            // the comparison returns, whatever the result.
            owned.Attach(name);
            return values_.name == (name ? std::wstring(name) : std::wstring());
        });
    }

    HRESULT CompareNumbers()
    {
        // The duration's unit is not compared and has no flag of its own: values keeps the unit of
        // the first task.
        HRESULT hr = Compare<RuxPriority>(values_.priorityDiffers, &ITask::get_Priority,
                                          [&](RuxPriority v) { return v == values_.priority; });
        if (SUCCEEDED(hr))
            hr = Compare<double>(values_.durationDiffers, &ITask::get_Duration,
                                 [&](double v) { return WholeHours(v) == WholeHours(values_.days); });
        if (SUCCEEDED(hr))
            hr = Compare<LONG>(values_.percentDiffers, &ITask::get_PercentComplete,
                               [&](LONG v) { return v == values_.percent; });
        // VARIANT_TRUE is -1, so the value is turned into a bool before it meets the stored bool.
        if (SUCCEEDED(hr))
            hr = Compare<VARIANT_BOOL>(values_.milestoneDiffers, &ITask::get_IsMilestone,
                                       [&](VARIANT_BOOL v) { return (v != VARIANT_FALSE) == values_.milestone; });
        if (SUCCEEDED(hr) && !values_.calendarDiffers) {
            CComPtr<ICalendar> calendar;
            hr = task_->get_Calendar(&calendar);
            // The calendars are compared as COM objects, not by their contents.
            values_.calendarDiffers = SUCCEEDED(hr) && !calendar.IsEqualObject(values_.calendar);
        }
        return hr;
    }

    HRESULT CompareDates()
    {
        HRESULT hr = Compare<DATE>(values_.startDiffers, &ITask::get_StartDate,
                                   [&](DATE v) { return WholeHours(v) == WholeHours(values_.start); });
        if (SUCCEEDED(hr))
            hr = Compare<DATE>(values_.finishDiffers, &ITask::get_EndDate,
                               [&](DATE v) { return WholeHours(v) == WholeHours(values_.finish); });
        return hr;
    }

    HRESULT CompareLooks()
    {
        HRESULT hr = S_OK;
        if (!values_.colorDiffers) {
            LONG color = 0;
            hr = TaskColor(task_, &color);
            values_.colorDiffers = SUCCEEDED(hr) && color != values_.color;
        }
        if (SUCCEEDED(hr) && !values_.inheritedColorDiffers) {
            // When the first task has no coloured ancestor, inheritedColor holds
            // kNeutralTaskColor. The separate flag makes a task whose ancestor really has that
            // colour still count as different.
            LONG inherited = 0;
            hr = InheritedTaskColor(task_, &inherited);
            // A task without a coloured ancestor leaves the flag as it is.
            if (hr == S_OK)
                values_.inheritedColorDiffers = !firstHasInherited_ || inherited != values_.inheritedColor;
        }
        // This flag and summary gather over the tasks: once one task has set it, the later ones
        // are not asked.
        if (SUCCEEDED(hr) && !values_.bitmapped) {
            VARIANT_BOOL bitmapped = VARIANT_FALSE;
            hr = task_->get_BitmappedTask(&bitmapped);
            values_.bitmapped = bitmapped != VARIANT_FALSE;
        }
        if (SUCCEEDED(hr) && !values_.summary) {
            VARIANT_BOOL summary = VARIANT_FALSE;
            hr = task_->get_HasNonFilteredSubtasks(&summary);
            values_.summary = summary != VARIANT_FALSE;
        }
        return hr;
    }

    // Not owned: the loop in ReadTaskSheetValues holds the reference while Run is working.
    ITask* task_;
    TaskSheetValues& values_;
    bool firstHasInherited_;
};

} // namespace

HRESULT InheritedTaskColor(ITask* task, LONG* color)
{
    // The climb starts at the parent, so the task's own colour plays no part. On S_FALSE or a
    // failure *color is not written.
    CComPtr<ITask> ancestor;
    HRESULT hr = task->get_ParentTask(&ancestor);
    while (SUCCEEDED(hr) && ancestor) {
        LONG own = kDefaultTaskColor;
        if (hr = TaskColor(ancestor, &own); FAILED(hr))
            return hr;
        if (own != kDefaultTaskColor) {
            *color = own;
            return S_OK;
        }
        // The next parent is fetched into a fresh pointer, which keeps the current ancestor alive
        // during the call. A top-level task gives null and ends the loop.
        CComPtr<ITask> parent;
        hr = ancestor->get_ParentTask(&parent);
        ancestor = parent;
    }
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT ReadTaskSheetValues(IEnumTasks* tasks, TaskSheetValues& values)
{
    if (tasks == nullptr)
        return E_POINTER;
    LONG count = 0;
    CComPtr<ITask> first;
    HRESULT hr = tasks->get_Count(&count);
    // Items count from 0. An empty list has no branch of its own: the result of Item decides, and
    // a null task becomes E_FAIL.
    if (SUCCEEDED(hr))
        hr = tasks->Item(0, &first);
    if (SUCCEEDED(hr) && !first)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = ReadFirst(first, values);
    const bool firstHasInherited = values.hasInheritedColor;
    for (LONG index = 1; SUCCEEDED(hr) && index < count; ++index) {
        CComPtr<ITask> task;
        hr = tasks->Item(index, &task);
        if (SUCCEEDED(hr) && !task)
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = Comparison(task, values, firstHasInherited).Run();
    }
    // S_FALSE from the last task's colour search can still be in hr when bitmapped and summary are
    // already set, so every success is returned as S_OK.
    return FAILED(hr) ? hr : S_OK;
}

} // namespace rux::taskui
