/*
 * Decides in stages whether a path names a resource pool: the bytes are read under the size
 * ceiling, parsed, and the tree's top two levels compared with the known element names. The first
 * stage that fails sets the kind and a reason that starts with the path, and the later ones do not
 * run.
 */
#include "common/files/PoolFileCheck.h"

#include "platform/files/WholeFile.h"

#include <array>
#include <string_view>
#include <vector>

namespace rux::common {

namespace {

constexpr std::array<std::wstring_view, 4> kPoolElements = {L"Calendars", L"Document", L"UnassignedResource",
                                                            L"Resource"};

bool IsPoolElement(const std::wstring& name)
{
    for (std::wstring_view known : kPoolElements)
        if (name == known)
            return true;
    return false;
}

// Missing also takes every read error without a case of its own; the reason text keeps the
// reader's wording for it.
PoolFileKind KindOf(rux::files::WholeFileError error)
{
    switch (error) {
    case rux::files::WholeFileError::NotRegular: return PoolFileKind::NotAFile;
    case rux::files::WholeFileError::TooLarge: return PoolFileKind::TooLarge;
    default: return PoolFileKind::Missing;
    }
}

} // namespace

bool HasPoolFileShape(const rux::xml::XmlDocument& document)
{
    const rux::xml::XmlNode root = document.DocumentElement();
    // Local names are compared, so a namespace prefix makes no difference, but upper and lower
    // case do.
    if (!root || root.LocalName() != L"Root")
        return false;
    const std::vector<rux::xml::XmlNode> children = root.ChildElements();
    // Without this test a bare root would pass, as the loop below finds nothing foreign in it.
    if (children.empty())
        return false;
    for (const rux::xml::XmlNode& child : children)
        if (!IsPoolElement(child.LocalName()))
            return false;
    return true;
}

PoolFileCheck LoadPoolFile(rux::xml::XmlDocument& document, const std::filesystem::path& file)
{
    std::vector<std::uint8_t> bytes;
    if (const rux::files::WholeFileRead read = rux::files::ReadWholeFile(file, bytes, kPoolFileCeiling); !read)
        return {KindOf(read.error), file.wstring() + L": " + rux::files::WholeFileErrorText(read.error)};
    if (!document.LoadBytes(bytes)) {
        const auto& error = document.LastError();
        return {PoolFileKind::NotAPool,
                file.wstring() + L": " + error.message + L" (line " + std::to_wstring(error.line) + L")"};
    }
    if (!HasPoolFileShape(document))
        return {PoolFileKind::NotAPool, file.wstring() + L": not a resource-pool file"};
    return {PoolFileKind::Pool, {}};
}

PoolFileCheck CheckPoolFile(const std::filesystem::path& file)
{
    // The parsed tree is dropped on return; only the verdict is kept.
    rux::xml::XmlDocument document;
    return LoadPoolFile(document, file);
}

} // namespace rux::common
