/*
 * Keeps a list of sheets with the event sink advised on each, matching them by interface pointer.
 * Advise tests IsConnected first, so a sheet has at most one entry. Unadvise and UnadviseAll drop
 * an entry whatever its sink returns.
 */
#include "addins/sheets/frame/SheetConnections.h"

#include <algorithm>

namespace rux::sheets {

std::vector<SheetConnections::Entry>::iterator SheetConnections::Find(IGrid* sheet)
{
    return std::find_if(entries_.begin(), entries_.end(), [sheet](const Entry& entry) { return entry.sheet == sheet; });
}

bool SheetConnections::IsConnected(IGrid* sheet) const
{
    return std::any_of(entries_.begin(), entries_.end(), [sheet](const Entry& entry) { return entry.sheet == sheet; });
}

HRESULT SheetConnections::Advise(IGrid* sheet, _IGridEventsHandler& handler)
{
    if (sheet == nullptr)
        return E_POINTER;
    if (IsConnected(sheet))
        return S_FALSE;
    auto sink = std::make_unique<rux::addin::EventSink<_IGridEvents>>();
    // On failure the local sink is destroyed and the list is unchanged, so the call can be
    // repeated.
    if (HRESULT hr = sink->Advise(sheet, handler); FAILED(hr))
        return hr;
    entries_.push_back({CComPtr<IGrid>(sheet), std::move(sink)});
    return S_OK;
}

HRESULT SheetConnections::Unadvise(IGrid* sheet)
{
    const auto found = Find(sheet);
    if (found == entries_.end())
        return E_FAIL;
    // The sink stops taking events even when the sheet refuses, so the entry
    // goes either way and a later Advise connects the sheet anew.
    const HRESULT hr = found->sink->Unadvise();
    entries_.erase(found);
    return hr;
}

HRESULT SheetConnections::UnadviseAll()
{
    HRESULT first = S_OK;
    while (!entries_.empty()) {
        const HRESULT hr = entries_.back().sink->Unadvise();
        // The loop goes on after a failure: if the last of three entries fails, the other two are
        // still unadvised.
        if (FAILED(hr) && SUCCEEDED(first))
            first = hr;
        entries_.pop_back();
    }
    return first;
}

} // namespace rux::sheets
