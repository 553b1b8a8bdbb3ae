#pragma once
// What the chart control publishes, process-wide, for model code that is not
// handed it directly: the undo manager fires transaction events through it,
// undo units find tasks through the current task tree, duration arithmetic
// reads the hours per unit from the parameter map, new tasks take the default
// duration unit and date arithmetic the default calendar.
//
// There is one chart control per process. Each slot is withdrawn by its owner
// when the owner dies, so every reader must accept null. Withdraw only clears
// a slot that still holds the given object, so a second owner that published
// later keeps its entry.

#include "common/text/DurationUnits.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <functional>
#include <string_view>

namespace rux::model {

class ITransactionEvents;
class RuxTaskTree;

class ModelContext {
public:
    ModelContext() = delete;

    // The chart control's transaction events; null when no control lives.
    static ITransactionEvents* TransactionEvents() noexcept;
    static void PublishTransactionEvents(ITransactionEvents* events) noexcept;
    static void WithdrawTransactionEvents(ITransactionEvents* events) noexcept;

    // The task tree of the chart control; null when no control lives. Not counted.
    static RuxTaskTree* CurrentTaskTree() noexcept;
    static void PublishTaskTree(RuxTaskTree* tree) noexcept;
    static void WithdrawTaskTree(RuxTaskTree* tree) noexcept;

    // The chart control's parameter map; null when no control lives. Not counted.
    static IParametersMap* ParametersMap() noexcept;
    static void PublishParametersMap(IParametersMap* parameters) noexcept;
    static void WithdrawParametersMap(IParametersMap* parameters) noexcept;
    // The working hours per duration unit of that map, read from it again only
    // after it changed: every new task works out its first duration with them.
    static common::HoursPerUnit WorkingHoursPerUnit();
    // The working hours in one cost unit: the map's value under the unit's name,
    // 0 when the map has no such entry or no map is published. Kept per name and
    // asked of the map again only after it changed: every task's cost reads it
    // for each of its assignments.
    static double HoursPerCostUnit(std::wstring_view unit) noexcept;
    // The map's values changed (its own setters say so).
    static void NoteParametersChange() noexcept;
    // Moves with every change of the parameter map or of which map is published; never 0.
    static unsigned long long ParametersChanges() noexcept;

    // The duration unit new tasks take (duDay until the control sets it).
    static LONG DefaultDurationUnit() noexcept;
    static void SetDefaultDurationUnit(LONG unit) noexcept;

    // A count that moves with every change that can move a bar, a link or a
    // cost: task properties and dates, the tree's structure, links, calendars,
    // every recorded step (resources and assignments included), the hours per
    // cost unit. Views and caches that keep what they computed compare it.
    static unsigned long long ChangeCount() noexcept;
    static void NoteChange() noexcept;
    // A count that moves only with the changes NoteChange counts, not with one task's own changes or
    // a step's start and end: what is read from resources, calendars and the parameter map outlives
    // edits of tasks.
    static unsigned long long OtherChangeCount() noexcept;
    // A change of one task: of its own properties (its dates among them), or of
    // whether it has shown subtasks. Counted as any change, and kept on a
    // bounded record of task changes so that a view can measure again only the
    // tasks that changed.
    static void NoteTaskChange(ITask* task) noexcept;
    // The start or end of a recorded step. Counted as a change; not one of its
    // own for views that follow task changes, since every effect of a step
    // notes itself (a task's change, a link, the tree, a calendar, a resource).
    static void NoteStepChange() noexcept;
    // Calls `visit` with the task of every task change counted after `since`,
    // oldest first (a task may come more than once), and answers true. False,
    // visiting nothing, when some other change came after `since` or the record
    // no longer reaches back to it: the caller then works everything out again.
    // The tasks are only named: a task may have gone since.
    static bool VisitTaskChangesSince(unsigned long long since, const std::function<void(ITask*)>& visit);
    // A count that moves only when links are made, removed or change type (a
    // link change is a change too): what was worked out from the links alone
    // outlives edits of dates.
    static unsigned long long LinkChangeCount() noexcept;
    static void NoteLinkChange() noexcept;

    // The calendar of task date arithmetic, counted; null when none is set.
    static CComPtr<ICalendar> DefaultCalendar() noexcept;
    // The same, uncounted: valid until the default calendar is replaced.
    static ICalendar* DefaultCalendarPointer() noexcept;
    // Replaces the default calendar; null clears it (the control does so when it dies).
    static void SetDefaultCalendar(ICalendar* calendar) noexcept;
};

} // namespace rux::model
