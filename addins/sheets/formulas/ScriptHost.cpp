#include "addins/sheets/formulas/ScriptHost.h"

namespace rux::formulas {

HRESULT CreateScriptHost(HWND, CComPtr<IScriptControl>*)
{
    return E_NOTIMPL;
}

} // namespace rux::formulas
