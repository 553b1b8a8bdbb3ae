#pragma once
// A working-time calendar (ICalendar): a template week of working hours and
// date exceptions, and the arithmetic between native dates (a whole day plus
// the working time of that day before the moment) and clock dates.
//
// The day members address the selected date (SelectDate). Exceptions belong to
// whole days: selecting any time of a day addresses that day's exception. A
// new calendar has no working time; ICalendars::Add gives it the default week.
// Walks that find no working time before the end of the date range fail with
// E_FAIL instead of running on.

#include "chart/model/calendars/CalendarDate.h"
#include "chart/model/calendars/WorkingTimeTable.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::model {

class RuxCalendar : public ComObject<DispatchImpl<ICalendar>> {
public:
    RuxCalendar();

    // S_OK without copying for a null out pointer.
    HRESULT get_Name(BSTR* pbsName) override;
    HRESULT put_Name(BSTR bsName) override;
    HRESULT get_WorkingDay(RuxWorkingDay* pWorkingDay) override;
    // wdDefault removes the day's exception; another type sets or creates it.
    HRESULT put_WorkingDay(RuxWorkingDay WorkingDay) override;
    HRESULT get_TimeFrom(LONG nIndex, DOUBLE* pfTime) override;
    // Only on a day with an exception (else E_UNEXPECTED); 00:00 to 23:00.
    HRESULT put_TimeFrom(LONG nIndex, DOUBLE fTime) override;
    HRESULT get_TimeTo(LONG nIndex, DOUBLE* pfTime) override;
    // Only on a day with an exception (else E_UNEXPECTED); 00:00 to 24:00.
    HRESULT put_TimeTo(LONG nIndex, DOUBLE fTime) override;
    HRESULT get_DurationDay(DOUBLE* pfDuration) override;
    HRESULT get_FirstWorkingDay(DATE* pdtDate) override;
    HRESULT get_LastWorkingDay(DATE* pdtDate) override;
    HRESULT SetHourInTemplateWeek(LONG nDay, LONG nHour, VARIANT_BOOL vbWorking) override;
    HRESULT GetHourInTemplateWeek(LONG nDay, LONG nHour, VARIANT_BOOL* pvbWorking) override;
    HRESULT IsWorkingTime(DATE dDateTime, VARIANT_BOOL* pvbIsWorkingTime) override;
    HRESULT SelectDate(DATE fDate) override;
    HRESULT GetDurationFromStartEndDate(DATE fStartDate, DATE fEndDate, DOUBLE* pfDuration) override;
    // E_INVALIDARG for a negative duration.
    HRESULT GetEndDateFromDuration(DATE fStartDate, DOUBLE fDuration, DATE* pfEndDate) override;
    // E_INVALIDARG for a negative duration.
    HRESULT GetStartDateFromDuration(DATE fEndDate, DOUBLE fDuration, DATE* pfStartDate) override;
    HRESULT GetHoursFromDateTime(DATE fDate, DOUBLE* pdTime) override;
    HRESULT GetEndWorkingTime(DATE dEndDate, DOUBLE* pdTime) override;
    HRESULT GetBeginWorkingTime(DATE dStartDate, DOUBLE* pdTime) override;
    HRESULT get_GUID(BSTR* pbsGUID) override;
    HRESULT put_GUID(BSTR bsGUID) override;
    HRESULT GetWorkTimePerDay(DATE fDate, DOUBLE* pdTime) override;
    HRESULT GetRealStartDateFromNativeStartDate(DATE dtNativeStartDate, DATE* pdtRealStartDate) override;
    HRESULT GetRealEndDateFromNativeEndDate(DATE dtNativeEndDate, DATE* pdtRealEndDate) override;
    HRESULT GetNativeStartDateFromRealStartDate(DATE dtRealStartDate, DATE* pdtNativeStartDate) override;
    HRESULT GetNativeEndDateFromRealEndDate(DATE dtRealEndDate, DATE* pdtNativeEndDate) override;

    // The week and the exceptions, for copies and calendar files.
    const WorkingTimeTable& WorkingTime() const { return workingTime_; }
    // Takes over another calendar's week and exceptions; name and GUID stay.
    void CopyWorkingTime(const RuxCalendar& source) { workingTime_.CopyFrom(source.workingTime_); }

private:
    using Day = WorkingTimeTable::Day;

    Day SelectedDay() const;
    HRESULT ReadInterval(LONG nIndex, DOUBLE* pfTime, bool start);
    CalendarDay* SelectedException();
    HRESULT ConvertRealToNative(DATE real, DATE* native, bool startOfWork);
    // The working time of the date's day before it, as a fraction of a day.
    double WorkedBefore(const CalendarDate::DayAndTime& date) const;

    WorkingTimeTable workingTime_;
    CComBSTR guid_;
    CComBSTR name_;
    double selected_;
};

} // namespace rux::model
