#pragma once
// Undo unit of a removed link; it keeps the link's type so undo recreates it as it was.

#include "chart/model/undo/RuxUndoUnit.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

class ucTaskDependencyUnlink : public RuxUndoUnit {
public:
    ucTaskDependencyUnlink(LONG sourceId, LONG dependentId);

    HRESULT Do() override;
    HRESULT Undo() override;

private:
    LONG sourceId_;
    LONG dependentId_;
    LONG type_ = dtFinishToStart;
};

} // namespace rux::model
