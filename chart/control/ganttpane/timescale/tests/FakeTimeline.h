/*
 * Stands in for the timeline behind ITimelinePane, so that tests can set its state directly and
 * read what a controller did to it. Tests write the public fields, the interface methods read or
 * change those same fields, and ViewEnd derives the last visible day from them. The IDispatch
 * methods answer E_NOTIMPL, while the printing ones succeed without effect.
 */
#pragma once
// A timeline double: periods of fixed length (a month is 30 days, a year 365),
// the view starting at the start date and covering count periods. Calls that
// move the start are recorded.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/objects/ComObject.h"

#include <string>
#include <vector>

namespace rux::control {

class FakeTimeline : public ComObject<ITimelinePane> {
public:
    // Two weeks is level 3 of the zoom table, the level a new TimeScaleController starts at.
    RuxTimelinePeriodType periodType = ptWeek;
    LONG periodCount = 2;
    DATE startDate = 45000;
    RuxTimelineSubperiodType subperiod = stDay;
    std::vector<std::wstring> calls;
    // A failure code here is what put_StartDate returns; S_OK lets puts through.
    HRESULT failStartDatePut = S_OK;

    static LONG PeriodDays(RuxTimelinePeriodType type);
    // The last day counts as shown: 45000 + 7 * 2 - 1 = 45013.
    DATE ViewEnd() const { return startDate + PeriodDays(periodType) * periodCount - 1; }

    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

    HRESULT put_PeriodType(RuxTimelinePeriodType type) override;
    HRESULT get_PeriodType(RuxTimelinePeriodType* type) override;
    HRESULT put_PeriodCount(LONG count) override;
    HRESULT get_PeriodCount(LONG* count) override;
    HRESULT put_StartDate(DATE date) override;
    HRESULT get_StartDate(DATE* date) override;
    HRESULT get_ViewStartDate(DATE* date) override;
    HRESULT get_ViewEndDate(DATE* date) override;
    HRESULT get_SubperiodType(RuxTimelineSubperiodType* type) override;
    HRESULT put_PrintKoef(DOUBLE) override { return S_OK; }
    HRESULT ChangeStartPeriod(LONG delta) override;
    HRESULT ChangeStartSubperiod(LONG delta) override;
    HRESULT Refresh() override;
    HRESULT PreparePrinting(LONG) override { return S_OK; }
    HRESULT EndPrinting() override { return S_OK; }
    HRESULT Print(LONG, LONG, LONG, LONG, LONG) override { return S_OK; }
};

} // namespace rux::control
