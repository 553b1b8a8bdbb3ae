#include "XmlText.h"

#include <cstring>

namespace rux::xml {

namespace {

// The parser hands out valid UTF-8 only, so decoding needs no error recovery
// beyond not reading past the end.
std::wstring DecodeUtf8(const unsigned char* text, std::size_t length)
{
    std::wstring result;
    result.reserve(length);
    for (std::size_t i = 0; i < length;) {
        const unsigned char lead = text[i];
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        if (i + std::size_t(extra) >= length)
            break;
        for (int k = 1; k <= extra; ++k)
            code = (code << 6) | (text[i + std::size_t(k)] & 0x3F);
        result.push_back(wchar_t(code));
        i += std::size_t(extra) + 1;
    }
    return result;
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code >= 0xD800 && (code <= 0xDFFF || code > 0x10FFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

std::wstring WideFromXmlText(const unsigned char* text)
{
    return text ? DecodeUtf8(text, std::strlen(reinterpret_cast<const char*>(text))) : std::wstring();
}

std::wstring WideFromXmlText(const unsigned char* text, std::size_t length)
{
    return text ? DecodeUtf8(text, length) : std::wstring();
}

std::string XmlTextFromWide(std::wstring_view text)
{
    std::string result;
    result.reserve(text.size());
    for (wchar_t c : text)
        AppendUtf8(result, char32_t(c));
    return result;
}

} // namespace rux::xml
