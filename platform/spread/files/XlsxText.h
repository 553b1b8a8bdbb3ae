#pragma once
// Text and numbers as the XML parts of an .xlsx package hold them, and back.

#include <string>
#include <string_view>

namespace rux::spread {

// Appends text as UTF-8 XML character data with &, < and > escaped. Characters
// XML cannot carry (control characters but tab and line feed, carriage return,
// U+FFFE and U+FFFF) become the package's "_xHHHH_" escape, and an underscore
// that would start such an escape becomes "_x005F_". Lone surrogates and values
// beyond U+10FFFF become U+FFFD. Attribute values also escape quotes, tabs and
// line feeds.
void AppendXmlText(std::string& out, std::wstring_view text, bool attribute = false);

// Appends the shortest text that reads back as the same number.
void AppendNumber(std::string& out, double value);

// Undoes the "_xHHHH_" escapes of a text read from a package.
std::wstring DecodeXlsxEscapes(std::wstring_view text);

} // namespace rux::spread
