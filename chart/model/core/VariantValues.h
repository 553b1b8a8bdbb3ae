#pragma once
// VARIANTs that the model's undo units carry: flags and texts.

#include "chart/model/core/BstrCopy.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::model {

// VT_BOOL holding VARIANT_TRUE exactly when flag is VARIANT_TRUE (-1), else VARIANT_FALSE.
inline CComVariant FlagVariant(VARIANT_BOOL flag)
{
    CComVariant value;
    value.vt = VT_BOOL;
    value.boolVal = flag == VARIANT_TRUE ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

// VT_BSTR holding a byte copy of text (null stays null).
inline CComVariant TextVariant(BSTR text)
{
    CComVariant value;
    value.vt = VT_BSTR;
    value.bstrVal = CopyOfBstr(text).Detach();
    return value;
}

} // namespace rux::model
