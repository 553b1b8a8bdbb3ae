// The dependency attributes of a topic ("TaskSuccessors", "TaskDependencies")
// as any map may carry them: every entry read is a Guid of 24 characters, and
// a removal leaves no entry of that Guid, whatever else the value holds.

#include "adapters/mm6/map/DependencyEntries.h"
#include "fuzz/mm6/FuzzText.h"

#include <cstdlib>

using namespace rux::mm6adapter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring value = FuzzText(data, size);
    const std::vector<DependencyEntry> entries = ReadDependencyEntries(value);
    for (const DependencyEntry& entry : entries)
        if (entry.guid.size() != kTopicGuidLength)
            std::abort();
    const std::wstring guid = entries.empty() ? std::wstring(kTopicGuidLength, L'A') : entries.front().guid;
    for (const DependencyEntry& entry : ReadDependencyEntries(RemoveDependencyEntry(value, guid)))
        if (entry.guid == guid)
            std::abort();
    const std::vector<DependencyEntry> replaced = ReadDependencyEntries(ReplaceDependencyEntry(value, guid, L"SS"));
    if (replaced.empty() || replaced.back() != DependencyEntry{guid, dtStartToStart})
        std::abort();
    return 0;
}
