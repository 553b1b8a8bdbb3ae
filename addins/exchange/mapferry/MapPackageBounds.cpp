/*
 * Limits what an opened package may unpack to, per entry and in total: 10 MiB allows 2560 MiB,
 * while 1 KiB still gets 16 MiB.
 */
#include "addins/exchange/mapferry/MapPackageBounds.h"

#include "platform/zip/ZipReader.h"

#include <algorithm>

namespace rux::mapferry {

void BoundMapPackage(rux::zip::ZipReader& package)
{
    const std::uint64_t size = package.ArchiveSize();
    // Comparing by division keeps the product from overflowing; above 16 MiB the 4 GiB cap
    // applies.
    const std::uint64_t ratioBound = size > kMaxMapPackageBytes / kMaxMapInflationRatio ? kMaxMapPackageBytes
                                                                                        : size * kMaxMapInflationRatio;
    package.SetMaxEntrySize(kMaxMapEntryBytes);
    package.SetMaxTotalSize(std::clamp(ratioBound, kSmallMapAllowance, kMaxMapPackageBytes));
}

} // namespace rux::mapferry
