#pragma once
// Undo unit of a link's new type. The caller has checked the type.

#include "chart/model/undo/RuxUndoUnit.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

class RuxTaskDependency;

class ucModifyTaskDependencyType : public RuxUndoUnit {
public:
    ucModifyTaskDependencyType(LONG sourceId, LONG dependentId, LONG newType);

    HRESULT Do() override;
    HRESULT Undo() override;

private:
    HRESULT Store(LONG type, bool keepOld);

    LONG sourceId_;
    LONG dependentId_;
    LONG oldType_ = dtFinishToStart;
    LONG newType_;
};

} // namespace rux::model
