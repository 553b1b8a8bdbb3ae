#pragma once
// Filling the attribute list of an element the document writer starts.

#include "platform/xml/SaxHandlers.h"

#include <string_view>

namespace rux::xmladapter {

// Fills the list's next entry in place: its strings keep their storage from element to element.
inline void AddAttribute(rux::xml::SaxAttributes& list, std::wstring_view name, std::wstring_view value)
{
    rux::xml::SaxAttributes::Attribute& attribute = list.Next();
    attribute.qName.assign(name);
    attribute.localName.assign(name);
    attribute.namespaceUri.clear();
    attribute.value.assign(value);
}

} // namespace rux::xmladapter
