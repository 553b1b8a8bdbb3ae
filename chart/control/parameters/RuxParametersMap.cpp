/*
 * Stores named numbers in an ordered map and hands them out by name or by position. Setting a
 * value or clearing the map changes the map first and then tells ModelContext, because the model
 * keeps hours it has read from a published map. A position is only a rank in key order, so it may
 * name another entry after an insertion or a clear.
 */
#include "chart/control/parameters/RuxParametersMap.h"

#include "chart/control/parameters/MapKeys.h"
#include "chart/model/core/ModelContext.h"
#include "platform/oleaut/text/Bstr.h"

using rux::model::ModelContext;

namespace rux::control {

RuxParametersMap::RuxParametersMap()
{
    parameters_ = {{L"hourly", 1}, {L"daily", 8}, {L"weekly", 40}, {L"monthly", 176}, {L"yearly", 2112}};
}

HRESULT RuxParametersMap::SetParameter(BSTR bsParameterName, DOUBLE fValue)
{
    std::wstring name = TextFromBstr(bsParameterName);
    if (name.empty())
        return S_FALSE;
    parameters_.insert_or_assign(std::move(name), fValue);
    ModelContext::NoteParametersChange();
    // Hours per unit price resources by the hour: a cost may have changed.
    ModelContext::NoteChange();
    return S_OK;
}

HRESULT RuxParametersMap::GetParameter(BSTR bsParameterName, DOUBLE* pfValue)
{
    if (pfValue == nullptr)
        return E_POINTER;
    // Looked up in place: the map's order takes a view, so no copy of the name is made.
    const std::wstring_view name = bsParameterName ? std::wstring_view(bsParameterName, SysStringLen(bsParameterName))
                                                   : std::wstring_view();
    // An absent name arrives here as an empty view, which SetParameter never stores, so it ends in
    // S_FALSE.
    const auto found = parameters_.find(name);
    if (found == parameters_.end())
        return S_FALSE;
    *pfValue = found->second;
    return S_OK;
}

HRESULT RuxParametersMap::get_ParametersCount(LONG* pnCount)
{
    if (pnCount == nullptr)
        return E_POINTER;
    *pnCount = LONG(parameters_.size());
    return S_OK;
}

HRESULT RuxParametersMap::GetParameterByIndex(LONG nIndex, BSTR* pbsParameter, DOUBLE* pfValue)
{
    // With the five defaults, place 0 is "daily" and 4 is "yearly"; 5 and -1 both give end().
    const auto entry = EntryAt(parameters_, nIndex);
    if (entry == parameters_.end())
        return E_FAIL;
    // Checked before the name is copied, so this failure leaves no string for the caller to free.
    if (pfValue == nullptr)
        return E_POINTER;
    if (pbsParameter != nullptr)
        if (HRESULT hr = CopyToBstr(entry->first, pbsParameter); FAILED(hr))
            return hr;
    *pfValue = entry->second;
    return S_OK;
}

HRESULT RuxParametersMap::ClearParametersMap()
{
    parameters_.clear();
    ModelContext::NoteParametersChange();
    ModelContext::NoteChange();
    return S_OK;
}

} // namespace rux::control
