#pragma once
// Resource notifications from the resource collection to the chart control;
// synchronous, not reference counted.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

class IResourcesSink {
public:
    // A resource entered the collection.
    virtual void OnResourceAdd(IResource* resource) = 0;
    // A resource is leaving the collection.
    virtual void OnResourceDelete(IResource* resource) = 0;
    // Every resource was removed at once.
    virtual void OnResourcesCleared() = 0;
    // Properties of a resource changed; mask holds RuxResourceProperty bits.
    virtual void OnResourceModify(IResource* resource, LONG mask) = 0;

protected:
    ~IResourcesSink() = default;
};

} // namespace rux::model
