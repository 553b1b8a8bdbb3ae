#pragma once
// Task dates in the document's date format, shown and read: the add-ins' shared rule.

#include "addins/skeleton/TaskDates.h"

namespace rux::taskscope {

using rux::addin::FixedDateText;
using rux::addin::FormatDateAs;
using rux::addin::FormatFixedDate;
using rux::addin::FormatTaskDate;
using rux::addin::ReadDateAs;
using rux::addin::ReadTaskDate;
using rux::addin::TaskDateFormat;

} // namespace rux::taskscope
