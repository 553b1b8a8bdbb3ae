#pragma once
// A new BSTR for a helper's result. Running out of memory is not a result the
// helpers report: it raises std::bad_alloc, which the caller's command handling
// receives.

#include "platform/oleaut/text/ComBstr.h"

#include <new>
#include <string_view>

namespace rux::common {

inline CComBSTR NewBstr(std::wstring_view text)
{
    CComBSTR result(text);
    if (!result)
        throw std::bad_alloc();
    return result;
}

} // namespace rux::common
