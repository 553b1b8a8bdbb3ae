/*
 * Turns an OLE date into the text of its day alone, and into an empty string when the conversion
 * fails.
 */
#include "chart/control/ganttpane/ShortDateText.h"

#include "platform/oleaut/ComBstr.h"
#include "platform/oleaut/OleDate.h"

#include <cmath>

namespace rux::control {

std::wstring ShortDateText(DATE date)
{
    CComBSTR text;
    // floor drops the time of day: 45000.75 becomes 45000.0.
    if (FAILED(VarBstrFromDate(std::floor(date), 0, VAR_DATEVALUEONLY, &text)) || !text.m_str)
        return {};
    return text.m_str;
}

} // namespace rux::control
