/*
 * Keeps resource IDs under upper-cased names, filled by one walk in the constructor. Find turns an
 * ID back into a resource through the collection, so a resource added later is found only once
 * Record has been called for it.
 */
#include "adapters/mm6/sync/ResourceNameIndex.h"

#include "platform/oleaut/text/ComBstr.h"

namespace rux::mm6adapter {

namespace {

// As the document compares names: only a to z are upper-cased.
std::wstring LatinUpper(std::wstring_view name)
{
    // Letters outside a to z stay as they are: "Café" becomes "CAFé".
    std::wstring upper(name);
    for (wchar_t& c : upper)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return upper;
}

} // namespace

ResourceNameIndex::ResourceNameIndex(IResources* resources) : resources_(resources)
{
    LONG count = 0;
    if (!resources_ || FAILED(resources_->get_Count(&count)))
        return;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<IResource> resource;
        if (SUCCEEDED(resources_->Item(index, &resource)) && resource)
            Record(resource);
    }
}

CComPtr<IResource> ResourceNameIndex::Find(std::wstring_view name) const
{
    CComPtr<IResource> resource;
    if (const auto found = ids_.find(LatinUpper(name)); found != ids_.end() && resources_)
        resources_->ItemByID(found->second, &resource);
    return resource;
}

void ResourceNameIndex::Record(IResource* resource)
{
    LONG id = 0;
    CComBSTR name;
    if (!resource || FAILED(resource->get_ID(&id)) || FAILED(resource->get_Name(&name)))
        return;
    // emplace leaves an existing entry untouched, which is what makes the first resource of a name
    // win.
    ids_.emplace(LatinUpper(std::wstring_view(name.m_str != nullptr ? name.m_str : L"", name.Length())), id);
}

} // namespace rux::mm6adapter
