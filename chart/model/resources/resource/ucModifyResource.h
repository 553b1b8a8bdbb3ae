#pragma once
// Undo unit of one property of a resource set to a new value: a text (name,
// unit, e-mail, group, code), the cost (VT_R8), the load (VT_I4) or the
// calendar, named by its GUID text (an empty text: no calendar). A bit outside
// those changes nothing, but is still announced.

#include "chart/model/resources/resource/ResourcesRef.h"
#include "chart/model/undo/RuxUndoUnit.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::model {

class RuxResource;

class ucModifyResource : public RuxUndoUnit {
public:
    ucModifyResource(ResourcesRef resources, LONG resourceId, LONG propertyBit, const VARIANT& newValue);

    // E_INVALIDARG for a missing resource or a value of the wrong type; E_FAIL for a calendar GUID not found.
    HRESULT Do() override;
    HRESULT Undo() override;

private:
    // Stores value into the property; the value it replaces goes to previous when given.
    HRESULT Apply(RuxResource& resource, const VARIANT& value, CComVariant* previous);
    HRESULT ApplyCalendar(RuxResource& resource, BSTR guid, CComVariant* previous);

    ResourcesRef resources_;
    LONG resourceId_;
    LONG bit_;
    CComVariant newValue_;
    CComVariant oldValue_;
};

} // namespace rux::model
