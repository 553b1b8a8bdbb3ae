/*
 * Formats only the date part through VarBstrFromDate; a failed conversion or a null result gives
 * an empty string.
 */
#include "chart/control/ganttpane/timescale/ShortDateText.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/OleDate.h"

#include <cmath>

namespace rux::control {

std::wstring ShortDateText(DATE date)
{
    CComBSTR text;
    if (FAILED(VarBstrFromDate(std::floor(date), 0, VAR_DATEVALUEONLY, &text)) || !text.m_str)
        return {};
    return text.m_str;
}

} // namespace rux::control
