/*
 * Reads the arguments of a late-bound call as numbers or text, and hands values back through
 * by-reference variables and the result slot.
 */
#include "platform/richedit/control/RichEditCall.h"

#include "platform/oleaut/text/Bstr.h"

namespace rux::richedit {

LONG RichEditCall::Long(UINT position, LONG fallback) const
{
    ArgumentValue argument;
    // The fallback also answers for an argument that cannot be converted to a number.
    return SUCCEEDED(arguments_.Read(position, VT_I4, argument)) ? argument.value.lVal : fallback;
}

std::wstring RichEditCall::Text(UINT position) const
{
    ArgumentValue argument;
    if (FAILED(arguments_.Read(position, VT_BSTR, argument)) || argument.value.bstrVal == nullptr)
        return {};
    // The stored length is used, so text with embedded null characters is not cut short.
    return std::wstring(argument.value.bstrVal, SysStringLen(argument.value.bstrVal));
}

HRESULT RichEditCall::Out(UINT position, CComVariant value) const
{
    ByRefArgument argument(VT_VARIANT);
    HRESULT hr = arguments_.ReadByRef(position, false, argument);
    if (FAILED(hr))
        return hr;
    value.Detach(&argument.value);
    return argument.WriteBack();
}

void RichEditCall::Return(CComVariant value)
{
    // Detach hands the content over, so value's destructor does not free it; without a result slot
    // the destructor does.
    if (result_ != nullptr)
        value.Detach(result_);
}

} // namespace rux::richedit
