/*
 * Keeps named numbers in one public map, which a test fills directly or through SetParameter. The
 * getters read that same map, so a change shows at the next call.
 */
#pragma once
// A parameter map for tests, holding what the test puts in it.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <map>
#include <string>

namespace rux::common::tests {

class FakeParametersMap : public ComObject<DispatchImpl<IParametersMap>> {
public:
    std::map<std::wstring, double> values;

    HRESULT SetParameter(BSTR name, DOUBLE value) override
    {
        values[name ? name : L""] = value;
        return S_OK;
    }
    HRESULT GetParameter(BSTR name, DOUBLE* value) override
    {
        // A null name means the empty name, as in SetParameter. A missing name gives S_FALSE, a
        // success code, and leaves the output unwritten.
        const auto found = values.find(name ? name : L"");
        if (found == values.end())
            return S_FALSE;
        *value = found->second;
        return S_OK;
    }
    HRESULT get_ParametersCount(LONG* count) override
    {
        *count = LONG(values.size());
        return S_OK;
    }
    HRESULT GetParameterByIndex(LONG, BSTR*, DOUBLE*) override { return E_NOTIMPL; }
    HRESULT ClearParametersMap() override
    {
        values.clear();
        return S_OK;
    }
};

} // namespace rux::common::tests
