#include "platform/zip/MapPackageBounds.h"

#include "platform/zip/ZipReader.h"

#include <algorithm>

namespace rux::zip {

std::uint64_t MapPackageTotalBound(std::uint64_t archiveSize)
{
    const std::uint64_t ratioBound = archiveSize > kMaxMapPackageBytes / kMaxMapInflationRatio
                                         ? kMaxMapPackageBytes
                                         : archiveSize * kMaxMapInflationRatio;
    return std::clamp(ratioBound, kSmallMapAllowance, kMaxMapPackageBytes);
}

void BoundMapPackage(ZipReader& package)
{
    package.SetMaxEntrySize(kMaxMapEntryBytes);
    package.SetMaxTotalSize(MapPackageTotalBound(package.ArchiveSize()));
}

} // namespace rux::zip
