#pragma once
// Finding a calendar of the chart control again by its GUID text, as the
// resource units record calendars.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

// The first calendar of calendars whose GUID equals the text (user locale,
// case-sensitive), counted; items that cannot be read are skipped. E_FAIL when
// none matches or there are no calendars; the error of Count when it fails.
HRESULT FindCalendarByGuid(ICalendars* calendars, BSTR guid, ICalendar** calendar);

} // namespace rux::model
