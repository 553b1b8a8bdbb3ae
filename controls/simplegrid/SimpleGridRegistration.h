#pragma once
// The registry keys that make the grid creatable and known as a control: its
// AppID, its ProgIDs, its class key with the control's marks, and its type
// library. Unregistering removes them again, leaving the CLSID and AppID roots.

#include "platform/base/HResult.h"
#include "platform/com/interfaces/Guid.h"

#include <string>

namespace rux::simplegrid {

inline constexpr CLSID AppId_RuxSimpleGrid = MakeGuid("1AF9BBB4-21CE-45B6-8734-9F56BF57FC2B");
inline constexpr const wchar_t* SimpleGridProgId = L"RuxGanttChart2.SimpleGrid.1";
inline constexpr const wchar_t* SimpleGridVersionIndependentProgId = L"RuxGanttChart2.SimpleGrid";
// OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
// OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST
inline constexpr const wchar_t* SimpleGridMiscStatus = L"131473";

// The first failing step's result; STRSAFE_E_INSUFFICIENT_BUFFER for a module path of 260 characters or more.
HRESULT RegisterSimpleGrid(const std::wstring& modulePath);
HRESULT UnregisterSimpleGrid();

} // namespace rux::simplegrid
