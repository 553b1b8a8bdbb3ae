#pragma once
// Text conversions between the parser's UTF-8 and the program's wide strings.

#include <string>
#include <string_view>

namespace rux::xml {

std::wstring WideFromXmlText(const unsigned char* text);
std::wstring WideFromXmlText(const unsigned char* text, std::size_t length);
// The same into an existing string, reusing its storage.
void AssignWideFromXmlText(std::wstring& out, const unsigned char* text, std::size_t length);
// Code points no encoding can carry (lone surrogates, beyond U+10FFFF) become U+FFFD.
std::string XmlTextFromWide(std::wstring_view text);
std::wstring WithEncodableCodePoints(std::wstring_view text);

} // namespace rux::xml
