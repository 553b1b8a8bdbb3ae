#pragma once
// Names of the map format: the four schema namespaces of 2003 a map file
// declares, the namespace of the elements only this program writes, and the
// small value types the map model hands out.

#include "platform/base/WinTypes.h"

#include <string>
#include <string_view>

namespace rux::mindmap {

inline constexpr std::wstring_view kApplicationNamespace = L"http://schemas.mindjet.com/MindManager/Application/2003";
inline constexpr std::wstring_view kCoreNamespace = L"http://schemas.mindjet.com/MindManager/Core/2003";
inline constexpr std::wstring_view kPrimitiveNamespace = L"http://schemas.mindjet.com/MindManager/Primitive/2003";
inline constexpr std::wstring_view kDeltaNamespace = L"http://schemas.mindjet.com/MindManager/Delta/2003";
inline constexpr std::wstring_view kSchemaInstanceNamespace = L"http://www.w3.org/2001/XMLSchema-instance";
// Ours: what the 2003 schema has no element for.
inline constexpr std::wstring_view kStandinNamespace = L"urn:ruxgantt:mindmap-standin:1";
inline constexpr std::wstring_view kStandinPrefix = L"rm";

// The package entry holding the map, found without regard to case.
inline constexpr std::string_view kDocumentEntry = "Document.xml";
// The prefix of attachment references inside the map.
inline constexpr std::wstring_view kArchiveUriPrefix = L"mmarch://";

enum class TopicColor { Text, Fill, Line };
enum class TopicFlag { Collapsed, Filtered };

struct Hyperlink {
    std::wstring address;
    std::wstring title;
    std::wstring arguments;
    bool absolute = false;
    bool operator==(const Hyperlink&) const = default;
};

} // namespace rux::mindmap
