#pragma once
// The stored properties of a task that its undo units read and write
// directly; the bar colour lives in the task's appearance.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/oleaut/text/ComBstr.h"

#include <array>

namespace rux::model {

inline constexpr int UserPropertyCount = 4;

struct RuxTaskProperties {
    VARIANT_BOOL bitmappedTask = VARIANT_FALSE;
    VARIANT_BOOL filtered = VARIANT_FALSE;
    CComBSTR tabletData{L""};
    CComBSTR name;
    LONG priority = prNone;
    DATE startDate = 0;
    DATE endDate = 0;
    // Working time in days of 24 hours.
    double duration = 0;
    // The last non-zero duration, given back when the milestone flag is cleared.
    double durationBeforeMilestone = 0;
    LONG durationUnit = duDay;
    LONG percentComplete = 0;
    CComBSTR notes;
    CComBSTR link;
    CComBSTR linkName;
    CComBSTR linkArguments;
    std::array<CComBSTR, UserPropertyCount> userProperties;
};

} // namespace rux::model
