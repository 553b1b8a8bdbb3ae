#pragma once
// Reads the resources and allocations sections of the document: each resource
// (one of the same name already in the document, from its pool, is reused as
// it is) with its attributes, and each allocation of a resource to a task,
// through the file's resource IDs mapped to the document's.

#include "adapters/xml/AttributeSlots.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/xml/SaxHandlers.h"

#include <map>
#include <string>

namespace rux::xmladapter {

class ResourceSectionReader {
public:
    // emptyText is the reader's one empty text; errorText receives why a read failed.
    ResourceSectionReader(IDocumentData* document, BSTR emptyText, std::wstring& errorText);

    // Forgets what an earlier document left.
    void Reset();
    // How many loads outside the percent range were read as the default.
    unsigned ReplacedValues() const { return replacedValues_; }
    // A resource element: the resource found by name or added, and made the current one.
    HRESULT ReadResource(const rux::xml::SaxAttributes& attributes);
    // An attributes element in the resources section: set on the current resource, if any.
    void ReadAttribute(const rux::xml::SaxAttributes& attributes);
    // An allocation element: the resource assigned to the task with the load as its units;
    // taskId receives the task's ID.
    HRESULT ReadAllocation(const rux::xml::SaxAttributes& attributes, long& taskId);

private:
    HRESULT Fail(unsigned stringId);
    HRESULT FindResourceByName(IResources* resources, const std::wstring& folded, CComPtr<IResource>& found);

    IDocumentData* document_;
    BSTR emptyText_;
    std::wstring& errorText_;

    // The file's resource IDs and the IDs their resources have in the document.
    std::map<long, long> resourceIds_;
    CComPtr<IResource> currentResource_;
    // The document's resources by name as the model compares names (letters a to z
    // without regard to case), first of each name: a lookup per resource element
    // stays cheap in documents of many resources.
    std::map<std::wstring, long> resourceNames_;
    bool resourceNamesRead_ = false;
    unsigned replacedValues_ = 0;
    std::wstring foldedName_;
    AttributeSlots resourceAttributes_, allocationAttributes_;
};

} // namespace rux::xmladapter
