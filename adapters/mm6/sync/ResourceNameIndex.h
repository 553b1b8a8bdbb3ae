#pragma once
// The Gantt document's resources by name, compared upper-cased as the
// document's ItemByName compares them (the first resource of a name wins). A
// rebuild looks a name up for every topic: it walks the collection once
// instead of searching it for each name.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/activation/ComPtr.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace rux::mm6adapter {

class ResourceNameIndex {
public:
    explicit ResourceNameIndex(IResources* resources);

    // The first resource of that name, or null.
    CComPtr<IResource> Find(std::wstring_view name) const;
    // A resource added to the document, under its name.
    void Record(IResource* resource);

private:
    CComPtr<IResources> resources_;
    std::unordered_map<std::wstring, LONG> ids_;
};

} // namespace rux::mm6adapter
