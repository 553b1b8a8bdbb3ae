#pragma once
// Texts of the model are copied byte for byte, so a BSTR that carries an odd
// number of bytes or embedded zeros keeps them; null stays null.

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cstring>

namespace rux::model {

inline CComBSTR CopyOfBstr(BSTR text)
{
    CComBSTR copy;
    if (text != nullptr)
        copy.Attach(SysAllocStringByteLen(reinterpret_cast<const char*>(text), SysStringByteLen(text)));
    return copy;
}

// Whether two texts hold the same bytes; null equals only null.
inline bool SameBytes(BSTR left, BSTR right)
{
    if (left == nullptr || right == nullptr)
        return left == right;
    const unsigned int length = SysStringByteLen(left);
    return length == SysStringByteLen(right) && std::memcmp(left, right, length) == 0;
}

} // namespace rux::model
