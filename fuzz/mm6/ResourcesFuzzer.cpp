// The resource attributes of a map ("Resources" and "ResourcesInf", cut apart
// at a byte 0), of a topic ("TaskResources") and a topic's resource text, as
// any map may carry them: read without trusting a count or a length, every
// entry read is whole, and lists written from what was read read back alike.

#include "adapters/mm6/map/ResourceTexts.h"
#include "fuzz/mm6/FuzzText.h"

#include <cstdlib>
#include <map>

using namespace rux::mm6adapter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [resources, information] = FuzzTextPair(data, size);
    const std::vector<StoredResource> stored = ReadStoredResources(resources, information);
    std::map<std::wstring, std::wstring, std::less<>> names; // normalised -> as stored
    for (const StoredResource& resource : stored) {
        if (resource.name.empty())
            std::abort();
        names.emplace(NormalisedResourceName(resource.name), resource.name);
    }
    for (const TaskResourceLink& link : ReadTaskResources(resources))
        if (link.units < 0)
            std::abort();
    SplitResourceNames(resources, [&](std::wstring_view normalised) -> std::optional<std::wstring> {
        const auto found = names.find(normalised);
        return found == names.end() ? std::nullopt : std::optional<std::wstring>(found->second);
    });
    // Names without separators written again read back as they were.
    std::wstring list;
    std::vector<std::wstring> plain;
    for (const StoredResource& resource : stored)
        if (resource.name.find_first_of(L",;") == std::wstring::npos) {
            AppendResourceEntry(list, resource.id >= 0 ? resource.id : 0, resource.name);
            plain.push_back(resource.name);
        }
    const std::vector<StoredResource> again = ReadStoredResources(list, L"");
    if (again.size() != plain.size())
        std::abort();
    for (std::size_t n = 0; n < plain.size(); ++n)
        if (again[n].name != plain[n])
            std::abort();
    return 0;
}
