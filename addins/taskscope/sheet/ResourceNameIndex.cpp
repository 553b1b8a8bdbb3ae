/*
 * Answers name lookups from a map of trimmed names to identifiers, checking each hit against the
 * live resource before handing it out. Find gathers the map when the document's count differs from
 * the kept one, and again when a lookup fails but the map may be stale. Added extends the map by
 * one entry, and Forget sets a count that makes the next Find gather.
 */
#include "addins/taskscope/sheet/ResourceNameIndex.h"

#include "addins/taskscope/sheet/TypedText.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::taskscope {

namespace {

std::wstring TrimmedName(IResource* resource)
{
    CComBSTR name;
    if (resource == nullptr || FAILED(resource->get_Name(&name)) || name.m_str == nullptr)
        return {};
    return TrimText(std::wstring(name.m_str, name.Length()));
}

} // namespace

void ResourceNameIndex::Gather(IResources* resources, LONG count)
{
    byName_.clear();
    for (LONG at = 0; at < count; ++at) {
        CComPtr<IResource> resource;
        LONG id = 0;
        if (SUCCEEDED(resources->Item(at, &resource)) && resource && SUCCEEDED(resource->get_ID(&id)))
            byName_[TrimmedName(resource)] = id;
    }
    count_ = count;
}

CComPtr<IResource> ResourceNameIndex::Kept(IResources* resources, const std::wstring& name) const
{
    const auto at = byName_.find(name);
    CComPtr<IResource> resource;
    if (at == byName_.end() || FAILED(resources->ItemByID(at->second, &resource)) || TrimmedName(resource) != name)
        return nullptr;
    return resource;
}

CComPtr<IResource> ResourceNameIndex::Find(IResources* resources, const std::wstring& name)
{
    LONG count = 0;
    if (FAILED(resources->get_Count(&count)))
        return nullptr;
    if (count != count_)
        Gather(resources, count);
    if (CComPtr<IResource> found = Kept(resources, name))
        return found;
    // Gone, renamed or named so without the view being told: the names are read again. The
    // document's own lookup by name (letter case aside) tells of a resource that took this name.
    CComPtr<IResource> named;
    // A name still in the map has just failed its check, so the names are gathered at once; a name
    // not in it costs that walk only when the document's match carries exactly this trimmed name.
    if (byName_.count(name) == 0 &&
        (resources->ItemByName(CComBSTR(name.c_str()), &named) != S_OK || TrimmedName(named) != name))
        return nullptr;
    Gather(resources, count);
    return Kept(resources, name);
}

void ResourceNameIndex::Added(IResources* resources, IResource* resource, const std::wstring& name)
{
    LONG count = 0;
    // With 5 resources kept, a count of 6 fits this one addition; 7 means something else changed
    // too, so the index is dropped.
    if (count_ < 0 || FAILED(resources->get_Count(&count)) || count != count_ + 1) {
        Forget();
        return;
    }
    LONG id = 0;
    if (FAILED(resource->get_ID(&id))) {
        Forget();
        return;
    }
    byName_[name] = id;
    count_ = count;
}

void ResourceNameIndex::Forget()
{
    byName_.clear();
    count_ = -1;
}

} // namespace rux::taskscope
