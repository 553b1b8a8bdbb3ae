#pragma once
// Undo unit of one attribute of a task set to a text. Undoing the first
// setting of a name leaves the name with an empty value.

#include "chart/model/undo/RuxUndoUnit.h"

namespace rux::model {

class ucModifyTaskAttr : public RuxUndoUnit {
public:
    ucModifyTaskAttr(LONG taskId, BSTR name, BSTR value);

    HRESULT Do() override;
    HRESULT Undo() override;

private:
    HRESULT Store(BSTR value);

    LONG taskId_;
    CComBSTR name_;
    CComBSTR newValue_;
    CComBSTR oldValue_;
};

} // namespace rux::model
