#pragma once
// Undo unit of one task property (a RuxTaskProperty bit) set to a VARIANT of
// the type the bit requires. A bit without a stored property only announces itself.

#include "chart/model/undo/RuxUndoUnit.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::model {

class RuxTask;

class ucModifyTask : public RuxUndoUnit {
public:
    ucModifyTask(LONG taskId, LONG propertyBit, const VARIANT& newValue);
    // Takes the new value over instead of copying it.
    ucModifyTask(LONG taskId, LONG propertyBit, CComVariant&& newValue) noexcept;

    HRESULT Do() override;
    // As Do, without reading the old value that only Undo uses.
    HRESULT DoOnce() override;
    HRESULT Undo() override;

private:
    // Checks the value's type, writes it and announces the change; with `old`
    // given, the value it replaces is stored there before the announcement.
    HRESULT Perform(CComVariant* old);
    static VARTYPE RequiredType(LONG bit) noexcept;
    HRESULT Read(RuxTask& task, CComVariant& value) const;
    HRESULT Write(RuxTask& task, const CComVariant& value) const;

    LONG taskId_;
    LONG bit_;
    CComVariant newValue_;
    CComVariant oldValue_;
};

} // namespace rux::model
