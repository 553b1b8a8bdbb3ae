#pragma once
// What the zero-based collections of add-in objects share: the item at an
// index with a new reference, and numbering the items again after a change.

#include "platform/base/HResult.h"
#include "platform/com/activation/ComPtr.h"

#include <vector>

namespace rux::shell {

// E_POINTER for a null out-pointer, E_INVALIDARG for an index out of range.
template <class Interface, class Item>
HRESULT NumberedItem(const std::vector<CComPtr<Item>>& items, LONG index, Interface** item)
{
    if (item == nullptr)
        return E_POINTER;
    *item = nullptr;
    if (index < 0 || index >= static_cast<LONG>(items.size()))
        return E_INVALIDARG;
    *item = items[static_cast<size_t>(index)];
    (*item)->AddRef();
    return S_OK;
}

// Tells every item its position: 0, 1, 2, ...
template <class Item>
void Renumber(const std::vector<CComPtr<Item>>& items)
{
    for (size_t index = 0; index < items.size(); ++index)
        items[index]->SetIndex(static_cast<LONG>(index));
}

} // namespace rux::shell
