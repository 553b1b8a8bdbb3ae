#include "SaxHandlers.h"

namespace rux::xml {

const std::wstring* SaxAttributes::ValueFromQName(std::wstring_view qName) const
{
    for (const Attribute& attribute : attributes_)
        if (attribute.qName == qName)
            return &attribute.value;
    return nullptr;
}

} // namespace rux::xml
