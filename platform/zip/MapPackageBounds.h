#pragma once
// The bounds every reader of a map package (.mmap) reads it within, whatever
// sizes its zip header declares: the map text, each attached file or ink
// entry, and all entries together as a multiple of the package's own size.
// The map program, the documents it opens for others and the map import read
// within the same bounds, so a map one of them refuses the others refuse too.

#include <cstdint>

namespace rux::zip {

class ZipReader;

// "Document.xml": a map of a million topics with room for long names.
inline constexpr std::uint64_t kMaxMapTextBytes = std::uint64_t(512) << 20;
// One attached file or ink entry.
inline constexpr std::uint64_t kMaxMapEntryBytes = std::uint64_t(1) << 30;
// What a package may inflate to, as a multiple of its own size, and at least.
inline constexpr std::uint64_t kMaxMapInflationRatio = 256;
inline constexpr std::uint64_t kSmallMapAllowance = std::uint64_t(16) << 20;
// What a package may inflate to at most, whatever its size.
inline constexpr std::uint64_t kMaxMapPackageBytes = std::uint64_t(4) << 30;

// What all entries of a package of archiveSize bytes may inflate to together.
std::uint64_t MapPackageTotalBound(std::uint64_t archiveSize);

// Sets the bounds of an opened package: each entry within kMaxMapEntryBytes,
// all reads together within MapPackageTotalBound.
void BoundMapPackage(ZipReader& package);

} // namespace rux::zip
