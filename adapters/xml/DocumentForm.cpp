/*
 * Decides by a name's last three characters alone: "Plan.XML" and "planxml" both count as plain
 * XML, "xm" does not.
 */
#include "adapters/xml/DocumentForm.h"

#include <cwctype>

namespace rux::xmladapter {

bool IsPlainXmlName(std::wstring_view fileName)
{
    if (fileName.size() < 3)
        return false;
    const std::wstring_view tail = fileName.substr(fileName.size() - 3);
    return std::towlower(tail[0]) == L'x' && std::towlower(tail[1]) == L'm' && std::towlower(tail[2]) == L'l';
}

} // namespace rux::xmladapter
