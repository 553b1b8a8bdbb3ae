/*
 * Finds attributes by a linear, exact name search and appends entries, reusing old ones first.
 */
#include "platform/xml/SaxHandlers.h"

namespace rux::xml {

const std::wstring* SaxAttributes::ValueFromQName(std::wstring_view qName) const
{
    for (std::size_t index = 0; index < count_; ++index)
        if (attributes_[index].qName == qName)
            return &attributes_[index].value;
    return nullptr;
}

SaxAttributes::Attribute& SaxAttributes::Next()
{
    // Growing may move the entries, which invalidates references handed out earlier.
    if (count_ == attributes_.size())
        attributes_.emplace_back();
    return attributes_[count_++];
}

} // namespace rux::xml
