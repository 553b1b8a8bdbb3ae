#pragma once
// The texts of the version-1 import's error reports: those of the XML
// document adapter's table that the import uses, by the same numbers.

#include <string>

namespace rux::heirloom {

enum HeirloomStringId : unsigned {
    sHeirloomName = 100,
    sLoadFailed = 105,
    sLineColumn = 109,
    sInvalidTaskId = 110,
    sMissingTaskId = 111,
    sInvalidResourceId = 112,
    sMissingResourceId = 113,
    sTooDeep = 114,
    sLinkRefused = 115,
    sTextTooLong = 116,
    sDocumentTooLarge = 117,
};

// The source every error report names, as the XML document adapter's do.
inline constexpr const wchar_t* kErrorSource = L"RuxXmlAdapter";

std::wstring HeirloomString(HeirloomStringId id);

} // namespace rux::heirloom
