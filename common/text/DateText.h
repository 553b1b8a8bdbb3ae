#pragma once
// The compact date text of view settings and stored documents: day, month and
// year, optionally the hour, as "d/m/yyyy" or "d/m/yyyy.h" whatever the locale.

#include "platform/oleaut/text/ComBstr.h"

namespace rux::common {

// The date rounded to the nearest whole hour; a time from 23:30 on therefore
// gives hour 0 of the next day, so the text always reads back. Dates before
// 30 December 1899 count their time forward from the start of their day, as
// OLE dates do. A date outside the range of OLE dates gives an empty text.
CComBSTR FormatDateText(DATE date);

// Day (1-2 digits), month (1-2), year (1-4, taken as written), each followed
// by one of "/-.", optionally an hour below 24 (1-2 digits), and nothing else.
// False for any other text and for a day, month and year that form no valid
// date; the date is written only on success.
bool ParseDateText(LPCWSTR text, DATE& date);

} // namespace rux::common
