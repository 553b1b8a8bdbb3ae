#pragma once
// The user sheets' evaluator object, created by class id through the registry
// and set up as the formula evaluation expects.

#include "platform/base/WinHandles.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/script/ScriptControlIdentity.h"

namespace rux::formulas {

// S_OK with the set-up object in *host (a reference for the caller; pass &ptr of an empty CComPtr). When the class cannot be created the user
// is told ("MSScript control isn't registered", owned by owner) and E_FAIL comes back.
HRESULT CreateScriptHost(HWND owner, IScriptControl** host);

} // namespace rux::formulas
