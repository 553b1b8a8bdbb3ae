#pragma once
// Undo unit of one user property (index 0 to 3) of a task set to a text.

#include "chart/model/undo/RuxUndoUnit.h"

namespace rux::model {

class ucModifyTaskUserProperty : public RuxUndoUnit {
public:
    ucModifyTaskUserProperty(LONG taskId, LONG index, BSTR text);

    HRESULT Do() override;
    HRESULT Undo() override;

private:
    HRESULT Store(BSTR text);

    LONG taskId_;
    LONG index_;
    CComBSTR newText_;
    CComBSTR oldText_;
};

} // namespace rux::model
