#pragma once
// The bounds a map package is read within, whatever sizes its zip header
// declares: the map text, each attached file or ink entry, and all entries
// together as a multiple of the package's own size.

#include <cstdint>

namespace rux::zip {
class ZipReader;
}

namespace rux::mapferry {

// "Document.xml": a map of a million topics with room for long names.
inline constexpr std::uint64_t kMaxMapTextBytes = std::uint64_t(1) << 30;
// One attached file or ink entry.
inline constexpr std::uint64_t kMaxMapEntryBytes = std::uint64_t(1) << 30;
// What a package may inflate to, as a multiple of its own size, and at least.
inline constexpr std::uint64_t kMaxMapInflationRatio = 256;
inline constexpr std::uint64_t kSmallMapAllowance = std::uint64_t(16) << 20;
// What a package may inflate to at most, whatever its size.
inline constexpr std::uint64_t kMaxMapPackageBytes = std::uint64_t(4) << 30;

// Sets the bounds of an opened package.
void BoundMapPackage(rux::zip::ZipReader& package);

} // namespace rux::mapferry
