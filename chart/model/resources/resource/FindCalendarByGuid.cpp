/*
 * Walks the calendars by index, from 0 to count - 1, and compares GUID texts until one matches.
 */
#include "chart/model/resources/resource/FindCalendarByGuid.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/VarCompare.h"

namespace rux::model {

HRESULT FindCalendarByGuid(ICalendars* calendars, BSTR guid, ICalendar** calendar)
{
    if (calendar == nullptr)
        return E_POINTER;
    *calendar = nullptr;
    // The out pointer is already null here, so each failure from this point on leaves the caller
    // with null.
    if (calendars == nullptr)
        return E_FAIL;
    LONG count = 0;
    if (HRESULT hr = calendars->get_Count(&count); FAILED(hr))
        return hr;
    for (LONG i = 0; i < count; ++i) {
        // Declared inside the loop so that each pass starts with empty holders and releases what
        // the previous one read.
        CComPtr<ICalendar> candidate;
        CComBSTR candidateGuid;
        if (FAILED(calendars->Item(i, &candidate)) || !candidate || FAILED(candidate->get_GUID(&candidateGuid)))
            continue;
        // Detach passes the reference obtained from Item to the caller without another AddRef.
        if (VarBstrCmp(candidateGuid, guid, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ) {
            *calendar = candidate.Detach();
            return S_OK;
        }
    }
    return E_FAIL;
}

} // namespace rux::model
