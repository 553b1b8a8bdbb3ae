/*
 * Resolves the collection first and the ID within it second, so a vanished collection gives null
 * without a search.
 */
#include "chart/model/resources/resource/ResourceUnitLookup.h"

#include "chart/model/resources/resource/RuxResources.h"

namespace rux::model {

RuxResource* FindResourceForUnit(const ResourcesRef& resources, LONG resourceId)
{
    RuxResources* collection = resources.Get();
    return collection != nullptr ? collection->FindByID(resourceId) : nullptr;
}

} // namespace rux::model
