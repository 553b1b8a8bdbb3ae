#pragma once
// The chart control's parameter map (IParametersMap): names to numbers in
// ordinal key order. It holds among others the working hours per duration unit,
// which the constructor enters: "hourly" 1, "daily" 8, "weekly" 40,
// "monthly" 176 and "yearly" 2112.
//
// The class implements the interface's members; the object that holds it (the
// chart control, or a ComObject for a map of its own) gives IUnknown.

#include "chart/control/parameters/OrdinalKeyOrder.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/dispatch/DispatchImpl.h"

#include <map>
#include <string>

namespace rux::control {

class RuxParametersMap : public DispatchImpl<IParametersMap> {
public:
    RuxParametersMap();

    // S_FALSE, changing nothing, for a null or empty name; else inserts or replaces.
    HRESULT SetParameter(BSTR bsParameterName, DOUBLE fValue) override;
    // S_FALSE, value untouched, when the name is absent.
    HRESULT GetParameter(BSTR bsParameterName, DOUBLE* pfValue) override;
    HRESULT get_ParametersCount(LONG* pnCount) override;
    // The entry at that place in key order; the name only when asked for. E_FAIL out of range.
    HRESULT GetParameterByIndex(LONG nIndex, BSTR* pbsParameter, DOUBLE* pfValue) override;
    // Removes every entry, the hour entries included.
    HRESULT ClearParametersMap() override;

private:
    std::map<std::wstring, double, OrdinalKeyOrder> parameters_;
};

} // namespace rux::control
