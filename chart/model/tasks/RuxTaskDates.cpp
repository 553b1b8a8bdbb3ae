// The date side of RuxTask: the fields' initial values and the operations
// that the working-time calendars and the date rules carry out.

#include "CurrentDate.h"
#include "RuxTask.h"

#include "chart/model/core/ModelContext.h"
#include "common/DurationUnits.h"

#include <cmath>

namespace {

double DaysOfOneUnit(LONG unit)
{
    return DurationUnitsToDays(ModelContext::ParametersMap(), 1, static_cast<RuxDurationUnit>(unit));
}

// The whole part of an OLE date is the day and the fraction the time, so 45000.75 becomes 45000.
DATE Today() { return std::floor(CurrentOleDate()); }

} // namespace

void RuxTask::InitDates()
{
    // The unit is stored first because the duration is computed from it. Start and end are the
    // same whole day, as end dates are inclusive.
    properties_.durationUnit = ModelContext::DefaultDurationUnit();
    properties_.startDate = Today();
    properties_.duration = DaysOfOneUnit(properties_.durationUnit);
    properties_.endDate = properties_.startDate;
}

// Takes the start from the reference task but the duration from the given unit. The unit itself is
// not stored here, and the end is copied only after the new start is in place.
void RuxTask::InitDatesFrom(const RuxTask& reference, LONG durationUnit)
{
    properties_.duration = DaysOfOneUnit(durationUnit);
    ApplyStartDate(reference.properties_.startDate);
    properties_.endDate = properties_.startDate;
}

// Writes the field directly: no undo unit is recorded and nothing is announced, unlike
// SetStartDateRecorded.
HRESULT RuxTask::ApplyStartDate(DATE date)
{
    properties_.startDate = date;
    return S_OK;
}

void RuxTask::FollowSubtasks(bool) {}

void RuxTask::PushStartTo(DATE) {}

DATE RuxTask::GetPredecessorLimit(bool) const { return 0; }

void RuxTasks::RecalcDates() {}

HRESULT RuxTask::put_StartDate(DATE) { return E_NOTIMPL; }
HRESULT RuxTask::put_EndDate(DATE) { return E_NOTIMPL; }
HRESULT RuxTask::put_EndDateWithDuration(DATE) { return E_NOTIMPL; }
HRESULT RuxTask::put_Duration(DOUBLE) { return E_NOTIMPL; }
HRESULT RuxTask::put_IsMilestone(VARIANT_BOOL) { return E_NOTIMPL; }
HRESULT RuxTask::SetStartEndDate(DATE) { return E_NOTIMPL; }
HRESULT RuxTask::RecalcStartEndDate() { return E_NOTIMPL; }
HRESULT RuxTask::GetDuration(RuxDurationUnit, DOUBLE*) { return E_NOTIMPL; }
HRESULT RuxTask::SetDuration(RuxDurationUnit, LONG) { return E_NOTIMPL; }
HRESULT RuxTask::GetCost(DOUBLE*, DOUBLE*) { return E_NOTIMPL; }

HRESULT RuxTask::get_Calendar(ICalendar** calendar)
{
    // The pointer is set to null before the failure is returned, so a caller that releases it
    // regardless does not touch an unset value.
    if (calendar == nullptr)
        return E_POINTER;
    *calendar = nullptr;
    return E_NOTIMPL;
}

HRESULT RuxTask::get_RealStartDate(DATE*) { return E_NOTIMPL; }
HRESULT RuxTask::get_RealEndDate(DATE*) { return E_NOTIMPL; }
