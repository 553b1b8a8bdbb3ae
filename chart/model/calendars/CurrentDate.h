#pragma once
// The current local date and time as an OLE date.

#include "platform/oleaut/text/OleDate.h"

namespace rux::model {

inline DATE CurrentOleDate()
{
    return LocalNowAsOleDate();
}

} // namespace rux::model
