#pragma once
// Undo unit of a resource added to the collection. The first Do hands the new
// resource to the caller and keeps the ID it received, so that a redo makes
// the resource again under that ID (with its name only: later changes are
// their own units).

#include "chart/model/resources/resource/ResourcesRef.h"
#include "chart/model/undo/RuxUndoUnit.h"

struct IResource;

namespace rux::model {

class ucAddResource : public RuxUndoUnit {
public:
    ucAddResource(ResourcesRef resources, LONG resourceId, BSTR name, IResource** result);

    HRESULT Do() override;
    HRESULT Undo() override;

private:
    ResourcesRef resources_;
    LONG resourceId_;
    CComBSTR name_;
    IResource** result_;
    bool firstRun_ = true;
};

} // namespace rux::model
