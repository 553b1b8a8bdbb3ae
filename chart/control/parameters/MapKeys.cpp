/*
 * Copies between BSTRs and wide strings by explicit length, so embedded null characters survive
 * and a null BSTR reads as empty text.
 */
#include "chart/control/parameters/MapKeys.h"

#include "platform/oleaut/text/Bstr.h"

namespace rux::control {

std::wstring TextFromBstr(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

HRESULT CopyToBstr(const std::wstring& text, BSTR* target)
{
    BSTR copy = SysAllocStringLen(text.data(), UINT(text.size()));
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    *target = copy;
    return S_OK;
}

} // namespace rux::control
