#pragma once
// The chart control's calendar collection (ICalendars): calendars in the
// order they were added. A calendar removed from the collection lives on
// while others (the control's default calendar, tasks) hold it.

#include "chart/model/calendars/CalendarsOwner.h"
#include "chart/model/calendars/RuxCalendar.h"

#include <vector>

namespace rux::model {

class RuxCalendars : public ComObject<DispatchImpl<ICalendars>> {
public:
    // The owner supplies the default working periods and the calendar files;
    // without one, calendars get 08:00-12:00 and 14:00-18:00 and files give E_NOTIMPL.
    void SetOwner(CalendarsOwner* owner) { owner_ = owner; }

    HRESULT get__NewEnum(IUnknown** ppUnk) override;
    HRESULT Item(LONG iIndex, ICalendar** ppCalendar) override;
    HRESULT get_Count(LONG* pnCount) override;
    // S_OK when a calendar's name equals the name ignoring case, else S_FALSE.
    HRESULT IsIncluded(BSTR bsName) override;
    // Appends a calendar with the default working periods on Monday to Friday.
    HRESULT Add(BSTR bsName, ICalendar** ppNewCalendar) override;
    HRESULT Delete(LONG nIndex) override;
    HRESULT DeleteAll() override;
    HRESULT ImportCalendar(BSTR bsCalendarName, BSTR bsFileName, BSTR* pbsError) override;
    // Reports what writing the file reports.
    HRESULT ExportCalendar(BSTR bsFileName, ICalendar* pCalendar) override;
    // Appends a calendar with a new GUID and the week and exceptions of the one at the index.
    HRESULT CreateCopy(LONG nIndex, BSTR bsName, ICalendar** ppNewCalendar) override;
    HRESULT GetCalendarName(BSTR bsFileName, BSTR* pbsError, BSTR* pbsCalendarName) override;

private:
    bool IsIndex(LONG index) const { return index >= 0 && std::size_t(index) < calendars_.size(); }
    HRESULT Append(BSTR name, CComPtr<RuxCalendar>& calendar, ICalendar** ppNewCalendar);
    void GiveDefaultWeek(RuxCalendar& calendar);

    CalendarsOwner* owner_ = nullptr;
    std::vector<CComPtr<RuxCalendar>> calendars_;
};

} // namespace rux::model
