#pragma once
// Undo unit of a new link from a source task to a dependent task.

#include "chart/model/undo/RuxUndoUnit.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

class ucTaskDependencyLink : public RuxUndoUnit {
public:
    ucTaskDependencyLink(LONG sourceId, LONG dependentId, LONG type);

    HRESULT Do() override;
    HRESULT Undo() override;

private:
    LONG sourceId_;
    LONG dependentId_;
    LONG type_;
};

} // namespace rux::model
