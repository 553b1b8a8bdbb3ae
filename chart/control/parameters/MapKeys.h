#pragma once
// Names and texts of the chart control's maps, taken from BSTRs by their full
// length; a null BSTR is the empty text. Results are new BSTRs for the caller.

#include "platform/base/HResult.h"

#include <iterator>
#include <map>
#include <string>

namespace rux::control {

std::wstring TextFromBstr(BSTR text);
// E_OUTOFMEMORY, target untouched, when the copy cannot be made.
HRESULT CopyToBstr(const std::wstring& text, BSTR* target);

// The entry at a place in key order, or end() when the place is outside the map.
template <class Map>
typename Map::const_iterator EntryAt(const Map& map, LONG index)
{
    if (index < 0 || std::size_t(index) >= map.size())
        return map.end();
    return std::next(map.begin(), index);
}

} // namespace rux::control
