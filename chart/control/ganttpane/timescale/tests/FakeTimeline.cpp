/*
 * Keeps the timeline's state in plain fields: setters and start moves change them, getters read
 * them back, and the view's end is computed from them on demand. Period puts, subperiod moves and
 * refreshes also append a line to calls, in call order.
 */
#include "chart/control/ganttpane/timescale/tests/FakeTimeline.h"

namespace rux::control {

LONG FakeTimeline::PeriodDays(RuxTimelinePeriodType type)
{
    switch (type) {
    case ptHour: return 1;
    case ptDay: return 1;
    case ptWeek: return 7;
    case ptMonth: return 30;
    default: return 365;
    }
}

HRESULT FakeTimeline::put_PeriodType(RuxTimelinePeriodType type)
{
    periodType = type;
    calls.push_back(L"PeriodType " + std::to_wstring(type));
    return S_OK;
}

HRESULT FakeTimeline::get_PeriodType(RuxTimelinePeriodType* type)
{
    *type = periodType;
    return S_OK;
}

HRESULT FakeTimeline::put_PeriodCount(LONG count)
{
    periodCount = count;
    calls.push_back(L"PeriodCount " + std::to_wstring(count));
    return S_OK;
}

HRESULT FakeTimeline::get_PeriodCount(LONG* count)
{
    *count = periodCount;
    return S_OK;
}

// A failure code leaves startDate as it was. A successful put adds nothing to calls, so a test has
// to look at startDate itself.
HRESULT FakeTimeline::put_StartDate(DATE date)
{
    if (FAILED(failStartDatePut))
        return failStartDatePut;
    startDate = date;
    return S_OK;
}

HRESULT FakeTimeline::get_StartDate(DATE* date)
{
    *date = startDate;
    return S_OK;
}

HRESULT FakeTimeline::get_ViewStartDate(DATE* date)
{
    *date = startDate;
    return S_OK;
}

HRESULT FakeTimeline::get_ViewEndDate(DATE* date)
{
    *date = ViewEnd();
    return S_OK;
}

HRESULT FakeTimeline::get_SubperiodType(RuxTimelineSubperiodType* type)
{
    *type = subperiod;
    return S_OK;
}

// With weeks, a delta of -2 moves the start by -14 days; the period count plays no part.
HRESULT FakeTimeline::ChangeStartPeriod(LONG delta)
{
    startDate += delta * PeriodDays(periodType);
    return S_OK;
}

// A subperiod is one day here, whatever the subperiod field holds.
HRESULT FakeTimeline::ChangeStartSubperiod(LONG delta)
{
    startDate += delta;
    calls.push_back(L"ChangeStartSubperiod " + std::to_wstring(delta));
    return S_OK;
}

HRESULT FakeTimeline::Refresh()
{
    calls.push_back(L"Refresh");
    return S_OK;
}

} // namespace rux::control
