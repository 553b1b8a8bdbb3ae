/*
 * Turns an element's attributes into an array indexed by the position of each name in a fixed
 * list. Read refills the array with pointers into the element's attributes, which Value and Text
 * then hand out. The table from name numbers to slots lasts across elements and must be dropped by
 * ForgetNames before another parse.
 */
#include "adapters/xml/AttributeSlots.h"

#include <algorithm>

namespace rux::xmladapter {

AttributeSlots::AttributeSlots(std::span<const std::wstring_view> names)
    : names_(names.begin(), names.end()), values_(names.size(), nullptr)
{
}

void AttributeSlots::Read(const rux::xml::SaxAttributes& attributes)
{
    std::fill(values_.begin(), values_.end(), nullptr);
    for (int index = 0; index < attributes.Length(); ++index) {
        const rux::xml::SaxAttributes::Attribute& attribute = attributes.At(index);
        const int slot = SlotOf(attribute);
        if (slot != kNone && values_[std::size_t(slot)] == nullptr)
            values_[std::size_t(slot)] = &attribute.value;
    }
}

const std::wstring& AttributeSlots::Text(std::size_t slot) const
{
    static const std::wstring none;
    return values_[slot] == nullptr ? none : *values_[slot];
}

int AttributeSlots::SlotOf(const rux::xml::SaxAttributes::Attribute& attribute)
{
    if (attribute.nameId < 0)
        return Match(attribute.qName);
    const auto id = std::size_t(attribute.nameId);
    // The table grows on demand, new places being unknown. A name outside the list is stored as
    // kNone, so it too is searched for only once.
    if (id >= slotOfName_.size())
        slotOfName_.resize(id + 1, kUnknown);
    if (slotOfName_[id] == kUnknown)
        slotOfName_[id] = Match(attribute.qName);
    return slotOfName_[id];
}

int AttributeSlots::Match(std::wstring_view qName) const
{
    const auto found = std::find(names_.begin(), names_.end(), qName);
    return found == names_.end() ? kNone : int(found - names_.begin());
}

} // namespace rux::xmladapter
