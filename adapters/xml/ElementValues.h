#pragma once
// How the document reader takes values out of an element: attribute texts as
// the model wants them, IDs, collected text and attribute elements. Shared by
// the readers of the document's sections; inline, as they run for every task.

#include "common/text/LineBreaks.h"
#include "common/text/TextValues.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/xml/SaxHandlers.h"

#include <new>
#include <string>
#include <string_view>

namespace rux::xmladapter {

// The value, or the empty text for an absent attribute; valid while the element is read.
inline const std::wstring& AttributeText(const rux::xml::SaxAttributes& attributes, std::wstring_view name)
{
    static const std::wstring none;
    const std::wstring* value = attributes.ValueFromQName(name);
    return value == nullptr ? none : *value;
}

// A null text for an absent attribute, as the model tells "not given" from "empty".
inline CComBSTR AttributeBstr(const rux::xml::SaxAttributes& attributes, std::wstring_view name)
{
    const std::wstring* value = attributes.ValueFromQName(name);
    return value == nullptr ? CComBSTR() : CComBSTR(*value);
}

// An attributes element: its name and value set on the collection.
inline HRESULT ApplyAttribute(IAttributes* collection, const rux::xml::SaxAttributes& attributes)
{
    return collection->SetAttribute(AttributeBstr(attributes, L"name"), AttributeBstr(attributes, L"value"));
}

// An attribute's text as the model takes it: null when the attribute is absent (the
// model tells "not given" from "empty"), the reader's one empty text when it is
// empty, else a text of its own. The model copies what it keeps.
class TextArgument {
public:
    TextArgument(const std::wstring* value, BSTR empty)
        : owned_(value != nullptr && !value->empty()),
          text_(!owned_ ? (value == nullptr ? nullptr : empty) : SysAllocStringLen(value->data(), UINT(value->size())))
    {
        if (owned_ && text_ == nullptr)
            throw std::bad_alloc();
    }
    ~TextArgument()
    {
        if (owned_)
            SysFreeString(text_);
    }
    TextArgument(const TextArgument&) = delete;
    TextArgument& operator=(const TextArgument&) = delete;
    operator BSTR() const { return text_; }

private:
    bool owned_;
    BSTR text_;
};

inline std::wstring_view TrimWhitespace(std::wstring_view text)
{
    const wchar_t* blanks = L" \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::wstring_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Stored multi-line text: trimmed, then every line end as carriage return and
// line feed, whether the file had line feeds alone or both.
inline CComBSTR MultiLineText(const std::wstring& collected)
{
    return rux::common::CrLfFromLineFeeds(TrimWhitespace(collected));
}

// An ID attribute: an integer above 0.
enum class IdRead { Ok, Missing, Invalid };
inline IdRead ReadId(const std::wstring* text, long& id)
{
    if (text == nullptr)
        return IdRead::Missing;
    LONG value = 0;
    if (!rux::common::ParseInteger(text->c_str(), value) || value <= 0)
        return IdRead::Invalid;
    id = value;
    return IdRead::Ok;
}

} // namespace rux::xmladapter
