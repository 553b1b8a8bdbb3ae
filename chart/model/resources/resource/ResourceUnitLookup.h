#pragma once
// How resource undo units find their resource again by ID on every Do and Undo.

#include "chart/model/resources/resource/ResourcesRef.h"
#include "platform/base/WinTypes.h"

namespace rux::model {

class RuxResource;

// The resource with that ID in the referenced collection; null when it or the collection is gone.
RuxResource* FindResourceForUnit(const ResourcesRef& resources, LONG resourceId);

} // namespace rux::model
