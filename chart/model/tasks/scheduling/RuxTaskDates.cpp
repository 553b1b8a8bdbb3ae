// The date members of RuxTask: the fields' initial values, the task calendar
// and the public setters, each one transaction of recorded changes.

#include "chart/model/calendars/CurrentDate.h"
#include "chart/model/calendars/TaskDateMath.h"
#include "chart/model/tasks/scheduling/TaskDatePropagation.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

#include "chart/model/calendars/CalendarForDates.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/OutParameters.h"
#include "chart/model/resources/assignments/RuxTaskResource.h"
#include "chart/model/resources/assignments/RuxTaskResources.h"
#include "chart/model/resources/resource/RuxResource.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/model/undo/UndoTransactionScope.h"
#include "common/text/DurationUnits.h"
#include "platform/oleaut/text/OleDate.h"

#include <cmath>

using rux::common::DaysToDurationUnits;
using rux::common::DurationUnitsToDays;

namespace rux::model {

namespace {

constexpr double ShortestDuration = 1.0 / 48;

double DaysOfOneUnit(LONG unit)
{
    return DurationUnitsToDays(ModelContext::WorkingHoursPerUnit(), 1, static_cast<RuxDurationUnit>(unit));
}

DATE Today()
{
    return std::floor(CurrentOleDate());
}

// While an undo or redo runs every unit is refused, so a date member could
// change nothing: it answers E_FAIL, as the other recorded members do, rather
// than S_OK for an edit that was not made.
bool EditsAreRefused()
{
    return RuxUndoManager::Instance().IsInProgress();
}

// The calendar of the one resource assigned; null when there is not exactly
// one, or the task is in no tree (its assignments are then unavailable). Read
// through what the assignment list keeps of its one assignment: every date edit asks for it.
ICalendar* SoleResourceCalendar(RuxTask& task)
{
    if (task.Tree() == nullptr)
        return nullptr;
    const SoleAssignmentInputs* sole = task.Assignments().SoleAssignment();
    return sole != nullptr ? sole->calendar : nullptr;
}

} // namespace

CComPtr<ICalendar> RuxTask::GetCalendar()
{
    return CalendarForDates(SoleResourceCalendar(*this));
}

DatesCalendar RuxTask::CalendarForComputation()
{
    return DatesCalendar(SoleResourceCalendar(*this));
}

void RuxTask::InitDates()
{
    CComPtr<ICalendar> calendar = GetCalendar();
    properties_.durationUnit = ModelContext::DefaultDurationUnit();
    properties_.startDate = FirstWorkingDay(calendar, Today());
    properties_.duration = DaysOfOneUnit(properties_.durationUnit);
    properties_.endDate = EndDateFromStart(calendar, properties_.startDate, properties_.duration);
}

void RuxTask::InitDatesFrom(const RuxTask& reference, LONG durationUnit)
{
    properties_.duration = DaysOfOneUnit(durationUnit);
    ApplyStartDate(reference.properties_.startDate);
    properties_.endDate = EndDateFromStart(GetCalendar(), properties_.startDate, properties_.duration);
}

// A summary that follows its subtasks starts with the earliest of them, on
// whatever calendar that one works: its start is taken as it comes.
HRESULT RuxTask::ApplyStartDate(DATE date)
{
    properties_.startDate = IsAutocorrecting() && IsSummary() ? date
                                                              : WorkingStart(CalendarForComputation().Get(), date);
    return S_OK;
}

HRESULT RuxTask::put_StartDate(DATE date)
{
    if (EditsAreRefused())
        return E_FAIL;
    if (!IsOleDateInRange(date))
        return E_INVALIDARG;
    UndoTransactionScope transaction(L"ucModifyTask");
    if (IsAutocorrecting() && IsSummary())
        return S_FALSE;
    DATE working = WorkingStart(GetCalendar(), date);
    if (working != properties_.startDate)
        MoveStart(working);
    return S_OK;
}

HRESULT RuxTask::put_EndDate(DATE date)
{
    if (EditsAreRefused())
        return E_FAIL;
    if (!IsOleDateInRange(date))
        return E_INVALIDARG;
    UndoTransactionScope transaction(L"ucModifyTask");
    if (IsAutocorrecting() && IsSummary())
        return S_FALSE;
    CComPtr<ICalendar> calendar = GetCalendar();
    const DATE oldStart = properties_.startDate, oldEnd = properties_.endDate;
    if (properties_.startDate > ExclusiveEndDate(properties_.endDate))
        SetEndDateRecorded(properties_.startDate);
    const DATE endBefore = properties_.endDate;
    if (endBefore == date)
        return S_OK;
    if (IsAutocorrecting())
        date = std::max(date, GetPredecessorLimit(true));
    double span = DurationBetween(calendar, properties_.startDate, date);
    SetEndDateRecorded(EndDateFromStart(calendar, properties_.startDate, span));
    if (properties_.startDate > ExclusiveEndDate(properties_.endDate))
        SetStartDateRecorded(properties_.endDate);
    const double durationBefore = properties_.duration;
    SetDurationRecorded(DurationBetween(calendar, properties_.startDate, properties_.endDate));
    // An end moved forward into non-working time adds no work: it is taken back.
    if (properties_.duration == durationBefore && properties_.endDate > endBefore)
        SetEndDateRecorded(endBefore);
    CorrectAfterDateChange(true, true, oldStart, oldEnd);
    return S_OK;
}

HRESULT RuxTask::put_EndDateWithDuration(DATE date)
{
    if (!IsOleDateInRange(date))
        return E_INVALIDARG;
    return TaskDatePropagation::Run(
        [&](TaskDatePropagation& propagation) { return propagation.EndDateWithDuration(*this, date); });
}

HRESULT RuxTask::put_Duration(DOUBLE days)
{
    if (EditsAreRefused())
        return E_FAIL;
    if (!IsOleSpanInRange(days))
        return E_INVALIDARG;
    UndoTransactionScope transaction(L"ucModifyTask");
    if (IsAutocorrecting() && IsSummary())
        return S_FALSE;
    if (days < ShortestDuration) {
        days = 0;
        if (properties_.duration != 0)
            properties_.durationBeforeMilestone = properties_.duration;
    }
    CComPtr<ICalendar> calendar = GetCalendar();
    DATE newEnd = EndDateFromStart(calendar, properties_.startDate, days);
    // A finish-side link asks for an end at its bound's moment of working time (a whole-day bound
    // asks for the end of the last working day up to it): the duration grows to reach it, and the
    // end stays where the start and that duration end, as a read of the document computes it.
    if (const DATE end = TaskDatePropagation::EndMeetingLimit(*this, calendar, newEnd); end != newEnd) {
        days = DurationBetween(calendar, properties_.startDate, end);
        newEnd = EndDateFromStart(calendar, properties_.startDate, days);
    }
    const DATE oldStart = properties_.startDate, oldEnd = properties_.endDate;
    SetDurationRecorded(days);
    const bool endChanged = newEnd != properties_.endDate;
    SetEndDateRecorded(newEnd);
    if (IsAutocorrecting() && !IsFiltered()) {
        if (parent_ != nullptr)
            parent_->FollowSubtasks(true);
        if (endChanged)
            PropagateToSuccessors(false, true, oldStart, oldEnd);
    }
    return S_OK;
}

// A refused change is reported rather than answered with S_OK.
HRESULT RuxTask::put_IsMilestone(VARIANT_BOOL isMilestone)
{
    if (EditsAreRefused())
        return E_FAIL;
    const VARIANT_BOOL current = properties_.duration == 0 ? VARIANT_TRUE : VARIANT_FALSE;
    if (current == isMilestone)
        return S_OK;
    HRESULT hr = S_OK;
    if (isMilestone == VARIANT_TRUE) {
        properties_.durationBeforeMilestone = properties_.duration;
        hr = put_Duration(0);
    } else {
        hr = put_Duration(properties_.durationBeforeMilestone);
    }
    return FAILED(hr) ? hr : S_OK;
}

HRESULT RuxTask::SetStartEndDate(DATE newStartDate)
{
    if (EditsAreRefused())
        return E_FAIL;
    if (!IsOleDateInRange(newStartDate))
        return E_INVALIDARG;
    UndoTransactionScope transaction(L"ucModifyTask");
    MoveKeepingDuration(newStartDate);
    return S_OK;
}

HRESULT RuxTask::RecalcStartEndDate()
{
    if (EditsAreRefused())
        return E_FAIL;
    UndoTransactionScope transaction(L"ucModifyTask");
    // A summary's dates follow its subtasks: it is not moved as a task of its own duration.
    if (IsAutocorrecting() && IsSummary()) {
        TaskDatePropagation::Run([&](TaskDatePropagation& propagation) { propagation.RecalcSummary(*this); });
        return S_OK;
    }
    const bool milestone = properties_.duration == 0;
    MoveStart(properties_.startDate);
    if (milestone)
        put_Duration(0);
    return S_OK;
}

HRESULT RuxTask::GetDuration(RuxDurationUnit unit, DOUBLE* duration)
{
    // Without a map there are no units to count in.
    if (ModelContext::ParametersMap() == nullptr)
        return WriteOut(0.0, duration);
    return WriteOut(DaysToDurationUnits(ModelContext::WorkingHoursPerUnit(), properties_.duration, unit), duration);
}

HRESULT RuxTask::SetDuration(RuxDurationUnit unit, LONG units)
{
    return put_Duration(DurationUnitsToDays(ModelContext::WorkingHoursPerUnit(), units, unit));
}

HRESULT RuxTask::get_Calendar(ICalendar** calendar)
{
    if (calendar == nullptr)
        return E_POINTER;
    *calendar = GetCalendar().Detach();
    return *calendar != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT RuxTask::get_RealStartDate(DATE* date)
{
    if (date == nullptr)
        return E_POINTER;
    return GetCalendar()->GetRealStartDateFromNativeStartDate(properties_.startDate, date);
}

HRESULT RuxTask::get_RealEndDate(DATE* date)
{
    if (date == nullptr)
        return E_POINTER;
    return GetCalendar()->GetRealEndDateFromNativeEndDate(properties_.endDate, date);
}

} // namespace rux::model
