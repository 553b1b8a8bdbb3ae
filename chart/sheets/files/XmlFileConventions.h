#pragma once
// What the chart library's own XML files share: every element below the root
// lives in the namespace "Parameters", values are attributes, numbers are
// written in the C locale, and a file is loaded whole or not at all.

#include "platform/xml/XmlDocument.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rux::sheets {

inline constexpr std::wstring_view kParametersNamespace = L"Parameters";

// Appends an element of that name in the "Parameters" namespace.
rux::xml::XmlNode CreateChildElement(rux::xml::XmlNode parent, std::wstring_view name);

// Decimal digits, a minus sign for negatives.
std::wstring IntegerText(long value);
// The leading decimal number of the text, 0 when there is none.
long ReadIntegerText(const std::wstring& text);
// The leading C-locale real number of the text, 0 when there is none.
double ReadRealText(const std::wstring& text);

// Loads the file when it is a regular file of at most ceiling bytes; on
// failure the document is empty and error says why.
bool LoadXmlFile(rux::xml::XmlDocument& document, const std::filesystem::path& file, std::size_t ceiling,
                 std::wstring* error);

// Ceilings of the library's own files: the parameters and a calendar hold kilobytes.
inline constexpr std::size_t kParametersFileCeiling = std::size_t(16) << 20;
inline constexpr std::size_t kCalendarFileCeiling = std::size_t(16) << 20;
// Writes the document through a temporary file beside the target, so a failed
// save leaves the old file whole.
bool SaveXmlFile(const rux::xml::XmlDocument& document, const std::filesystem::path& file, std::wstring* error);

// The root element of a loaded file, or a null node.
rux::xml::XmlNode RootElement(const rux::xml::XmlDocument& document);

} // namespace rux::sheets
