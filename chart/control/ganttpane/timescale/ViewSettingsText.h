#pragma once
// The view-settings text: period type, period count, start date, then the
// scroll bar's minimum, maximum, page and position, separated by commas.
// The text also comes from documents, so values that no view can hold are
// refused rather than handed to the timeline.

#include "chart/control/ganttpane/timescale/DayScrollRange.h"
#include "chart/control/ganttpane/timescale/ZoomTable.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::control {

struct ViewSettings {
    ZoomRow period{ptWeek, 1};
    DATE startDate = 0;
    DayScrollRange scroll;
};

CComBSTR FormatViewSettings(const ViewSettings& settings);

// False when a field is missing or unreadable, or a value is out of bounds:
// a period type outside the enumeration, a count outside 1..kMaxPeriodCount,
// day numbers outside the dates' range, a negative page or an empty range.
bool ParseViewSettings(LPCWSTR text, ViewSettings& settings);

} // namespace rux::control
