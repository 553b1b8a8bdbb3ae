/*
 * Derives a map package's read limits from its own file size and sets them on a reader, which must
 * already be open.
 */
#include "platform/zip/MapPackageBounds.h"

#include "platform/zip/InflationBudget.h"
#include "platform/zip/ZipReader.h"

namespace rux::zip {

std::uint64_t MapPackageTotalBound(std::uint64_t archiveSize)
{
    // 1 MiB may inflate to 256 MiB; 10 KiB gets the 16 MiB allowance; from 16 MiB up the 4 GiB
    // ceiling holds.
    return InflationBudget(archiveSize, kMaxMapInflationRatio, kSmallMapAllowance, kMaxMapPackageBytes);
}

void BoundMapPackage(ZipReader& package)
{
    package.SetMaxEntrySize(kMaxMapEntryBytes);
    package.SetMaxTotalSize(MapPackageTotalBound(package.ArchiveSize()));
}

} // namespace rux::zip
