#pragma once
// Finds the attributes of one kind of element by a fixed list of names, in one
// pass over the element's attributes. A name the parser numbered is matched
// against the list once per parse, so reading an element compares no text.

#include "platform/xml/SaxHandlers.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rux::xmladapter {

class AttributeSlots {
public:
    explicit AttributeSlots(std::span<const std::wstring_view> names);

    // Takes the values of the listed names from the element's attributes; for a
    // name given twice the first counts. The values stay valid while the element is read.
    void Read(const rux::xml::SaxAttributes& attributes);
    // The value of the name at that position of the list, or null when the element has none.
    const std::wstring* Value(std::size_t slot) const { return values_[slot]; }
    // The value, or the empty text when the element has none.
    const std::wstring& Text(std::size_t slot) const;
    // A new parse numbers the names anew.
    void ForgetNames() { slotOfName_.clear(); }

private:
    int SlotOf(const rux::xml::SaxAttributes::Attribute& attribute);
    int Match(std::wstring_view qName) const;

    static constexpr int kUnknown = -2;
    static constexpr int kNone = -1;
    std::vector<std::wstring_view> names_;
    std::vector<int> slotOfName_;
    std::vector<const std::wstring*> values_;
};

} // namespace rux::xmladapter
