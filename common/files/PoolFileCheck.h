#pragma once
// Whether a path names a resource-pool file: a regular file of bounded size
// whose XML root holds only what a pool file holds (calendars, the pool's
// documents, the unassigned resource and the resources). A path read from a
// document is checked before the program reads it as a pool or lets a save
// write it.

#include "platform/xml/XmlDocument.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace rux::common {

// A pool holds an employment line per task of its documents: room for a million.
inline constexpr std::size_t kPoolFileCeiling = std::size_t(256) << 20;

enum class PoolFileKind {
    Pool,
    Missing,  // cannot be opened
    NotAFile, // a folder, a pipe, a device
    TooLarge, // past kPoolFileCeiling
    NotAPool, // not XML, or XML of another kind
};

struct PoolFileCheck {
    PoolFileKind kind = PoolFileKind::Missing;
    std::wstring reason; // for the trace log; empty for a pool file
};

// The loaded document's shape: the root and at least one child element, every
// child one of the pool's own elements.
bool HasPoolFileShape(const rux::xml::XmlDocument& document);

// Loads the file into document (bounded, regular files only) and checks its
// shape; the document is to be used only when the result is a pool file.
PoolFileCheck LoadPoolFile(rux::xml::XmlDocument& document, const std::filesystem::path& file);
PoolFileCheck CheckPoolFile(const std::filesystem::path& file);

} // namespace rux::common
