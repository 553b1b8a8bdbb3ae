/*
 * Small helpers through which chart files are built, read and saved with the XML library. Loading
 * and saving answer true or false and, when the caller passes an error string, describe a failure
 * in one line that begins with the file's path.
 */
#include "chart/sheets/files/XmlFileConventions.h"

#include "common/text/TextValues.h"
#include "platform/base/TextEncoding.h"

#include <cmath>
#include <cstdio>

using rux::common::ParseDouble;
using rux::common::ParseInteger;

namespace rux::sheets {

using rux::xml::XmlDocument;
using rux::xml::XmlNode;

XmlNode CreateChildElement(XmlNode parent, std::wstring_view name)
{
    return parent.AppendElement(name, kParametersNamespace);
}

std::wstring IntegerText(long value)
{
    return std::to_wstring(value);
}

long ReadIntegerText(const std::wstring& text)
{
    LONG value = 0;
    ParseInteger(text.c_str(), value);
    return value;
}

double ReadRealText(const std::wstring& text)
{
    DOUBLE value = 0;
    ParseDouble(text.c_str(), value);
    // An infinite or NaN result counts as 0, so callers get only finite numbers.
    return std::isfinite(value) ? value : 0;
}

bool LoadXmlFile(XmlDocument& document, const std::filesystem::path& file, std::size_t ceiling, std::wstring* error)
{
    if (document.LoadFile(file, ceiling))
        return true;
    if (error != nullptr) {
        const auto& last = document.LastError();
        *error = file.wstring() + L": " + last.message;
        if (last.line > 0)
            *error += L" (line " + std::to_wstring(last.line) + L", column " + std::to_wstring(last.column) + L")";
    }
    return false;
}

bool SaveXmlFile(const XmlDocument& document, const std::filesystem::path& file, std::wstring* error)
{
    std::string reason;
    if (document.SaveFile(file, &reason))
        return true;
    // The reason arrives as UTF-8; if it does not convert, a fixed text stands in.
    if (error != nullptr)
        *error = file.wstring() + L": " + rux::WideFromUtf8(reason).value_or(L"cannot be written");
    return false;
}

XmlNode RootElement(const XmlDocument& document)
{
    return document.DocumentElement();
}

} // namespace rux::sheets
