#pragma once
// Finding the adapter that offers a document type by its extension, as the
// autosave copy and the copy kept during an open both need the "rux2" type.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <string_view>
#include <vector>

namespace rux::shell {

// The first adapter, in load order, with a document type of that extension
// (compared exactly), and that type's index; null when none offers it.
IGanttAdapter* FindAdapterOf(const std::vector<CComPtr<IGanttAdapter>>& adapters, std::wstring_view extension,
                             LONG& typeIndex);

} // namespace rux::shell
