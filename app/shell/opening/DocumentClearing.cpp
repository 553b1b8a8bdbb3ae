#include "app/shell/opening/DocumentClearing.h"

#include "app/shell/host/DocumentSite.h"

namespace rux::shell {

void DeleteDocumentResources(DocumentSite& site)
{
    CComPtr<IResources> resources;
    if (SUCCEEDED(site.Document().get_Resources(&resources)) && resources)
        resources->DeleteAll();
}

void ClearForReading(DocumentSite& site)
{
    site.Document().DeleteContents(VARIANT_FALSE);
    DeleteDocumentResources(site);
}

} // namespace rux::shell
