#pragma once
// What the resource pool takes from the chart control that creates it: the
// control's resource collection and the pool-file services that read and
// write pool files into it. Not reference counted: the control withdraws
// itself from the pool before it dies.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

class ResourcesPoolOwner {
public:
    virtual ~ResourcesPoolOwner() = default;

    // The control's resource collection, not counted.
    virtual IResources* PoolResources() = 0;
    // Empties the pool's document map and reads the pool file into the resources,
    // their employments, the calendars and the map, then drops documents whose files are gone.
    virtual HRESULT LoadResourcesPoolXml(BSTR fileName, IResources* resources) = 0;
    // Reads a pool file the same way without emptying the document map first.
    virtual HRESULT MergeResourcesPoolXml(BSTR fileName, IResources* resources) = 0;
    // Writes the documents, the resources with their employments, the unassigned resource and the calendars.
    virtual HRESULT SaveResourcesPoolXml(BSTR fileName, IResources* resources) = 0;
};

} // namespace rux::model
