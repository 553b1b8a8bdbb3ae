#pragma once
// Undo unit of one user field (index 0 to 3) of a resource set to a text.
// The class name, and so its caption key, is spelt as the language files know it.

#include "chart/model/resources/resource/ResourcesRef.h"
#include "chart/model/undo/RuxUndoUnit.h"

namespace rux::model {

class ucModifyResourceUserPropery : public RuxUndoUnit {
public:
    ucModifyResourceUserPropery(ResourcesRef resources, LONG resourceId, LONG index, BSTR text);

    // E_POINTER for an index outside 0..3, from the field's getter.
    HRESULT Do() override;
    HRESULT Undo() override;

private:
    HRESULT Store(BSTR text);

    ResourcesRef resources_;
    LONG resourceId_;
    LONG index_;
    CComBSTR newText_;
    CComBSTR oldText_;
};

} // namespace rux::model
