/*
 * Keeps the panes in a vector whose positions are the indexes the panes report, so Add and Delete
 * set those indexes too.
 */
#include "app/shell/addins/ParameterPanes.h"

#include "app/shell/addins/NumberedItems.h"

#include "platform/dispatch/EnumVariant.h"

namespace rux::shell {

HRESULT ParameterPanes::get__NewEnum(IUnknown** enumerator)
{
    return CreateDispatchEnumerator(panes_, enumerator);
}

HRESULT ParameterPanes::Item(LONG index, IParameterPane** pane)
{
    return NumberedItem(panes_, index, pane);
}

HRESULT ParameterPanes::get_Count(LONG* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = static_cast<LONG>(panes_.size());
    return S_OK;
}

HRESULT ParameterPanes::Add(LONG window, BSTR caption, IParameterPane** pane)
{
    if (pane == nullptr)
        return E_POINTER;
    *pane = nullptr;
    CComPtr<ParameterPane> created = MakeComObject<ParameterPane>(window, caption);
    if (!created)
        return E_OUTOFMEMORY;
    // The list takes its own reference; Detach below gives the first one to the caller.
    panes_.push_back(created);
    created->SetIndex(static_cast<LONG>(panes_.size()) - 1);
    *pane = created.Detach();
    return S_OK;
}

HRESULT ParameterPanes::Delete(LONG index)
{
    if (index < 0 || index >= static_cast<LONG>(panes_.size()))
        return E_INVALIDARG;
    panes_.erase(panes_.begin() + index);
    // Deleting 0 of three panes turns the old 1 and 2 into 0 and 1; without this ClickedApply
    // would carry stale indexes.
    Renumber(panes_);
    return S_OK;
}

} // namespace rux::shell
