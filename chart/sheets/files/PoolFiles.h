#pragma once
// Resource-pool files: the control's calendars, the documents that share the
// pool, the unassigned resource and the resources with their employments.
// The control's pool-file services (ResourcesPoolOwner) call these.
//
// A file that does not load changes nothing, the pool's document list
// included; only a regular file of bounded size with a pool file's elements
// loads (a path may name any file: a device, a parameters file, a document). Employments already held for the same document and task are
// updated in place, so reading a pool twice does not count work twice.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

namespace rux::sheets {

// Writes the pool file. E_FAIL when it cannot be written (the old file stays
// whole); the failure of a model call that the file cannot do without.
HRESULT SaveResourcesPoolXml(IGanttChartControl* control, BSTR fileName, IResources* resources);
// Forgets the pool's documents, reads the file, then drops the documents
// whose files no longer open. E_FAIL, changing nothing, for a file that does not load.
HRESULT LoadResourcesPoolXml(IGanttChartControl* control, BSTR fileName, IResources* resources);
// Reads the file into what is there. E_FAIL, changing nothing, for a file that does not load.
HRESULT MergeResourcesPoolXml(IGanttChartControl* control, BSTR fileName, IResources* resources);

} // namespace rux::sheets
