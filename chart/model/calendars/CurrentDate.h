#pragma once
// The current local date and time as an OLE date.

#include "platform/oleaut/text/OleDate.h"

namespace rux::model {

inline DATE CurrentOleDate()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    DATE date = 0;
    SystemTimeToVariantTime(&now, &date);
    return date;
}

} // namespace rux::model
