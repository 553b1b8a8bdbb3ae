#include "platform/xml/XmlText.h"

#include "platform/base/TextEncoding.h"

#include <cstring>

namespace rux::xml {

namespace {

bool IsEncodable(wchar_t c)
{
    const char32_t code = char32_t(c);
    return code < 0xD800 || (code > 0xDFFF && code <= 0x10FFFF);
}

} // namespace

std::wstring WideFromXmlText(const unsigned char* text)
{
    return text ? WideFromXmlText(text, std::strlen(reinterpret_cast<const char*>(text))) : std::wstring();
}

std::wstring WideFromXmlText(const unsigned char* text, std::size_t length)
{
    // The parser hands out valid UTF-8 only.
    return text ? WideFromUtf8(std::string_view(reinterpret_cast<const char*>(text), length)).value_or(std::wstring())
                : std::wstring();
}

void AssignWideFromXmlText(std::wstring& out, const unsigned char* text, std::size_t length)
{
    // The parser hands out valid UTF-8 only.
    if (text == nullptr)
        out.clear();
    else
        AssignWideFromUtf8(out, std::string_view(reinterpret_cast<const char*>(text), length));
}

std::wstring WithEncodableCodePoints(std::wstring_view text)
{
    std::wstring result(text);
    for (wchar_t& c : result)
        if (!IsEncodable(c))
            c = wchar_t(0xFFFD);
    return result;
}

std::string XmlTextFromWide(std::wstring_view text)
{
    // ASCII is its own UTF-8: most names and values are, and are copied as they are.
    std::string ascii(text.size(), '\0');
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (char32_t(text[at]) >= 0x80)
            return Utf8FromWide(WithEncodableCodePoints(text)).value_or(std::string());
        ascii[at] = char(text[at]);
    }
    return ascii;
}

} // namespace rux::xml
