/*
 * Keeps named numbers in memory and registers itself with ModelContext, so that model code under
 * test reads its hours as it would from the chart control. A changed value must move
 * ModelContext's counts as well, because ModelContext answers from what it read before until they
 * move.
 */
#pragma once
// A parameter map for model tests holding the working hours per unit that the
// chart control keeps: "hourly" 1, "daily" 8, "weekly" 40, "monthly" 176 and
// "yearly" 2112. Published for the life of the object.

#include "chart/model/core/ModelContext.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/Bstr.h"

#include <map>
#include <string>

namespace rux::model {

class HoursParametersMap : public ComObject<DispatchImpl<IParametersMap>> {
public:
    // ModelContext stores a bare pointer, so the caller must hold the result for as long as the
    // hours are needed; releasing the last reference withdraws the map.
    static CComPtr<HoursParametersMap> Publish()
    {
        CComPtr<HoursParametersMap> map(new HoursParametersMap);
        ModelContext::PublishParametersMap(map);
        return map;
    }
    // Leaves the slot alone when a map published later already stands in it.
    ~HoursParametersMap() override { ModelContext::WithdrawParametersMap(this); }

    HRESULT SetParameter(BSTR name, DOUBLE value) override
    {
        if (name == nullptr || SysStringLen(name) == 0)
            return S_FALSE;
        values_[std::wstring(name, SysStringLen(name))] = value;
        // Without this, WorkingHoursPerUnit and HoursPerCostUnit would go on giving the hours they
        // kept.
        ModelContext::NoteParametersChange();
        ModelContext::NoteChange();
        return S_OK;
    }
    HRESULT GetParameter(BSTR name, DOUBLE* value) override
    {
        auto found = values_.find(name != nullptr ? std::wstring(name, SysStringLen(name)) : std::wstring());
        // S_FALSE is a success code and value stays unwritten, so HoursPerCostUnit returns the 0
        // it began with.
        if (found == values_.end())
            return S_FALSE;
        *value = found->second;
        return S_OK;
    }
    HRESULT get_ParametersCount(LONG* count) override
    {
        *count = static_cast<LONG>(values_.size());
        return S_OK;
    }
    HRESULT GetParameterByIndex(LONG, BSTR*, DOUBLE*) override { return E_NOTIMPL; }
    HRESULT ClearParametersMap() override
    {
        values_.clear();
        ModelContext::NoteParametersChange();
        ModelContext::NoteChange();
        return S_OK;
    }

private:
    HoursParametersMap() : values_{{L"hourly", 1}, {L"daily", 8}, {L"weekly", 40}, {L"monthly", 176}, {L"yearly", 2112}}
    {
    }

    std::map<std::wstring, double> values_;
};

} // namespace rux::model
