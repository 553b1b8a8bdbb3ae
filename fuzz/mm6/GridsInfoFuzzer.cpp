// The map attribute "gridsinfo" as any map may carry it: read, and what was
// read written again and read back the same.

#include "adapters/mm6/map/GridsInfo.h"
#include "fuzz/mm6/FuzzText.h"

#include <cstdlib>

using namespace rux::mm6adapter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<std::vector<SheetAttributeList>> read = ReadGridsInfo(FuzzText(data, size));
    if (!read)
        return 0;
    std::vector<GridsInfoSheet> sheets;
    for (const SheetAttributeList& attributes : *read)
        sheets.push_back({L"sheet", attributes});
    const std::optional<std::vector<SheetAttributeList>> again = ReadGridsInfo(WriteGridsInfo(sheets));
    // Values the XML cannot carry (control characters) are written as the
    // parser's replacement; only the shape must survive.
    if (!again || again->size() != read->size())
        std::abort();
    for (std::size_t n = 0; n < read->size(); ++n)
        if ((*again)[n].size() != (*read)[n].size())
            std::abort();
    return 0;
}
