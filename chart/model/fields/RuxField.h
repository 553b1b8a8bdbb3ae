#pragma once
// One entry of the field list: a value of a task or resource that the sheets
// show, with its variable name, caption, explanatory text and editing type.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"

namespace rux::model {

class RuxField : public ComObject<DispatchImpl<IField>> {
public:
    // A new field: empty texts, type ftStatic. E_OUTOFMEMORY when it cannot be made.
    static HRESULT Create(IField** field);

    HRESULT get_Variable(BSTR* variable) override;
    HRESULT put_Variable(BSTR variable) override;
    HRESULT get_Caption(BSTR* caption) override;
    HRESULT put_Caption(BSTR caption) override;
    HRESULT get_Text(BSTR* text) override;
    HRESULT put_Text(BSTR text) override;
    HRESULT get_Type(RuxFieldType* type) override;
    // E_INVALIDARG for a value outside ftDate..ftPriority; the old type stays.
    HRESULT put_Type(RuxFieldType type) override;

private:
    static HRESULT CopyOut(const CComBSTR& stored, BSTR* out);
    static HRESULT CopyIn(BSTR given, CComBSTR& stored);

    CComBSTR variable_;
    CComBSTR caption_;
    CComBSTR text_;
    RuxFieldType type_ = ftStatic;
};

} // namespace rux::model
