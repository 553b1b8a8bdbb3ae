/*
 * Creates the script control in process, applies four settings and hands the reference to the
 * caller. On each failure past the null check, *host stays null.
 */
#include "addins/sheets/formulas/ScriptHost.h"

#include "platform/com/activation/Activation.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"

namespace rux::formulas {

HRESULT CreateScriptHost(HWND owner, IScriptControl** host)
{
    if (host == nullptr)
        return E_POINTER;
    *host = nullptr;
    CComPtr<IScriptControl> created;
    const HRESULT hr = CoCreateInstance(CLSID_ScriptControl, nullptr, CLSCTX_INPROC_SERVER, IScriptControl::iid,
                                        reinterpret_cast<void**>(&created));
    // Shows the box before returning and replaces the code of CoCreateInstance by E_FAIL, so
    // callers can't tell one cause of a failed creation from another.
    if (FAILED(hr) || created == nullptr) {
        MessageBoxW(owner, L"MSScript control isn't registered", L"RuxGantt Pro", MB_ICONERROR | MB_OK);
        return E_FAIL;
    }
    // The evaluator keeps these settings and is bound by none of them: it runs no code.
    created->put_Language(CComBSTR(L"VBScript"));
    created->put_AllowUI(VARIANT_TRUE);
    created->put_Timeout(100000);
    created->put_UseSafeSubset(VARIANT_FALSE);
    *host = created.Detach();
    return S_OK;
}

} // namespace rux::formulas
