/*
 * Fills in missing or reversed dates in place, borrowing them from the task's relatives when
 * neither is known. The borrowing applies only if both dates are 0; a single known date is
 * completed from itself alone. The relatives are read, not changed.
 */
#include "adapters/mm6/lookup/TaskDates.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/OleDate.h"

namespace rux::mm6adapter {

namespace {

// Earliest start and latest end among the subtasks; a failing item ends the scan.
void SpanOfSubtasks(ITask* task, DATE& start, DATE& end)
{
    CComPtr<ITasks> subtasks;
    LONG count = 0;
    if (FAILED(task->get_Subtasks(&subtasks)) || !subtasks || FAILED(subtasks->get_Count(&count)))
        return;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> subtask;
        DATE subStart = 0;
        DATE subEnd = 0;
        if (FAILED(subtasks->Item(i, &subtask)) || !subtask || FAILED(subtask->get_StartDate(&subStart)) ||
            FAILED(subtask->get_EndDate(&subEnd)))
            return;
        // A subtask without a start is passed over here, since its 0 would otherwise win as the
        // earliest date.
        if (subStart != 0 && (start == 0 || subStart < start))
            start = subStart;
        if (subEnd > end)
            end = subEnd;
    }
}

} // namespace

void CheckTaskDates(ITask* task, DATE& start, DATE& end, DATE today)
{
    if (start == 0 && end == 0) {
        if (task == nullptr)
            return;
        CComPtr<ITask> parent;
        if (SUCCEEDED(task->get_ParentTask(&parent)) && parent) {
            parent->get_StartDate(&start);
            return;
        }
        SpanOfSubtasks(task, start, end);
        if (start == 0)
            start = today;
        return;
    }
    if (start == 0) {
        start = end;
        return;
    }
    // With start 45000, an end of 0 or 44998 becomes 45000, while 45003 stays.
    if (end == 0 || end < start)
        end = start;
}

void CheckTaskDates(ITask* task, DATE& start, DATE& end)
{
    CheckTaskDates(task, start, end, LocalTodayAsOleDate());
}

} // namespace rux::mm6adapter
