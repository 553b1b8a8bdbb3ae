#pragma once
// The document's resources by trimmed name, so that a typed name finds its resource without a walk
// over all of them. Where two share a name the later one counts. Resources are kept by identifier;
// the index is gathered again when the number of resources changed behind it, when the view hears of
// a deletion or a renaming, when the resource it gives is gone or no longer carries the name, and
// when it gives none where the document knows the name.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <string>
#include <unordered_map>

namespace rux::taskscope {

class ResourceNameIndex {
public:
    // The resource named so (already trimmed), null when none is.
    CComPtr<IResource> Find(IResources* resources, const std::wstring& name);
    // A resource just added at the end under that (trimmed) name.
    void Added(IResources* resources, IResource* resource, const std::wstring& name);
    void Forget();

private:
    void Gather(IResources* resources, LONG count);
    // The resource kept under the name while it still carries it.
    CComPtr<IResource> Kept(IResources* resources, const std::wstring& name) const;

    std::unordered_map<std::wstring, LONG> byName_;
    LONG count_ = -1;
};

} // namespace rux::taskscope
