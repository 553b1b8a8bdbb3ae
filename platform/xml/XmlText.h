#pragma once
// Text conversions between the parser's UTF-8 and the program's wide strings.

#include <string>
#include <string_view>

namespace rux::xml {

std::wstring WideFromXmlText(const unsigned char* text);
std::wstring WideFromXmlText(const unsigned char* text, std::size_t length);
std::string XmlTextFromWide(std::wstring_view text);

} // namespace rux::xml
