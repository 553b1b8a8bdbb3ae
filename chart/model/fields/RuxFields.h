#pragma once
// The field list: the task and resource values the sheets can show, each with
// a variable name, a caption and a text in the user's language. It starts with
// the 28 standard fields and only grows through Add.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"

#include <vector>

namespace rux::model {

class RuxFields : public ComObject<DispatchImpl<IFields>> {
public:
    // A new list holding the standard fields; a failure while building it is returned.
    static HRESULT Create(IFields** fields);

    // Builds the standard fields; run by creation.
    HRESULT FinalConstruct();

    HRESULT get__NewEnum(IUnknown** enumerator) override;
    HRESULT Item(LONG index, IField** field) override;
    HRESULT get_Count(LONG* count) override;
    // Appends a field whose texts are the translated string-table entries of
    // the numbers (text number 0: no text); a failing put adds nothing.
    HRESULT Add(LONG variableNumber, LONG captionNumber, LONG textNumber, RuxFieldType type) override;
    // The first field whose variable equals the text exactly (case counts); E_FAIL when none.
    HRESULT FindFieldByString(BSTR variable, IField** field) override;
    // FindFieldByString with the translated string-table entry of the number.
    HRESULT FindFieldByID(LONG variableNumber, IField** field) override;

private:
    std::vector<CComPtr<IField>> fields_;
};

} // namespace rux::model
