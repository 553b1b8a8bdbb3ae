#pragma once
// Undo unit of a task's hyperlink: its caption, target and arguments together.

#include "chart/model/undo/RuxUndoUnit.h"

namespace rux::model {

class ucModifyTaskLink : public RuxUndoUnit {
public:
    ucModifyTaskLink(LONG taskId, BSTR linkName, BSTR link, BSTR linkArguments);

    HRESULT Do() override;
    HRESULT Undo() override;

private:
    struct LinkTexts {
        CComBSTR name;
        CComBSTR target;
        CComBSTR arguments;
    };
    HRESULT Store(const LinkTexts& texts);

    LONG taskId_;
    LinkTexts new_;
    LinkTexts old_;
};

} // namespace rux::model
