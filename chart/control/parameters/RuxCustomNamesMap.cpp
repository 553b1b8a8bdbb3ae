/*
 * Keeps names and values as its own strings, copied from BSTRs on the way in and to new BSTRs on
 * the way out. Lookups by name and by index read the same ordered map, so adding a name can shift
 * the index of others.
 */
#include "chart/control/parameters/RuxCustomNamesMap.h"

#include "chart/control/parameters/MapKeys.h"

#include "platform/oleaut/text/ComBstr.h"

namespace rux::control {

HRESULT RuxCustomNamesMap::SetParameter(BSTR bsParameterName, BSTR bsValue)
{
    std::wstring name = TextFromBstr(bsParameterName);
    if (name.empty())
        return S_FALSE;
    names_.insert_or_assign(std::move(name), TextFromBstr(bsValue));
    return S_OK;
}

HRESULT RuxCustomNamesMap::GetParameter(BSTR bsParameterName, BSTR* pbsValue)
{
    if (pbsValue == nullptr)
        return E_POINTER;
    // A null name reads as empty, which SetParameter refuses to store, so it gives S_FALSE.
    const auto found = names_.find(TextFromBstr(bsParameterName));
    if (found == names_.end())
        return S_FALSE;
    return CopyToBstr(found->second, pbsValue);
}

HRESULT RuxCustomNamesMap::get_CustomNamesCount(LONG* pnCount)
{
    if (pnCount == nullptr)
        return E_POINTER;
    *pnCount = LONG(names_.size());
    return S_OK;
}

HRESULT RuxCustomNamesMap::GetParameterByIndex(LONG nIndex, BSTR* pbsParameter, BSTR* pbsValue)
{
    const auto entry = EntryAt(names_, nIndex);
    if (entry == names_.end())
        return E_FAIL;
    // Both copies are made before either output is written: if the second allocation fails,
    // CComBSTR frees the first and the caller's variables stay unchanged.
    CComBSTR name, value;
    if (pbsParameter != nullptr)
        if (HRESULT hr = CopyToBstr(entry->first, &name); FAILED(hr))
            return hr;
    if (pbsValue != nullptr)
        if (HRESULT hr = CopyToBstr(entry->second, &value); FAILED(hr))
            return hr;
    if (pbsParameter != nullptr)
        *pbsParameter = name.Detach();
    if (pbsValue != nullptr)
        *pbsValue = value.Detach();
    return S_OK;
}

HRESULT RuxCustomNamesMap::ClearCustomNamesMap()
{
    names_.clear();
    return S_OK;
}

} // namespace rux::control
