#pragma once
// The chart control's custom names map (ICustomNamesMap): names to texts in
// ordinal key order, empty at creation. The holder gives IUnknown, as for
// RuxParametersMap.

#include "chart/control/parameters/OrdinalKeyOrder.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/dispatch/DispatchImpl.h"

#include <map>
#include <string>

namespace rux::control {

class RuxCustomNamesMap : public DispatchImpl<ICustomNamesMap> {
public:
    // S_FALSE for a null or empty name; a null value is kept as an empty text.
    HRESULT SetParameter(BSTR bsParameterName, BSTR bsValue) override;
    // A new copy of the value; S_FALSE, nothing written, when the name is absent.
    HRESULT GetParameter(BSTR bsParameterName, BSTR* pbsValue) override;
    HRESULT get_CustomNamesCount(LONG* pnCount) override;
    // Copies of the name and the value at that place in key order, each only
    // when asked for. E_FAIL out of range.
    HRESULT GetParameterByIndex(LONG nIndex, BSTR* pbsParameter, BSTR* pbsValue) override;
    HRESULT ClearCustomNamesMap() override;

private:
    std::map<std::wstring, std::wstring, OrdinalKeyOrder> names_;
};

} // namespace rux::control
