/*
 * Registers the add-in in two parts, as a COM server and under the map program's add-ins key, and
 * removes both again.
 */
#include "peers/mm5addin/Mm5AddinRegistration.h"

#include "addins/skeleton/AddinRegistration.h"
#include "peers/mm5addin/Mm5AddinIdentity.h"

namespace rux::mm5addin {

HRESULT RegisterMm5Addin(const std::wstring& modulePath)
{
    const auto& identity = Mm5AddinIdentity();
    // The loader key comes second, so a failed server registration does not leave the map program
    // pointed at it.
    if (HRESULT hr = rux::addin::RegisterAddinServer(identity, modulePath); FAILED(hr))
        return hr;
    return rux::addin::WriteLoaderKey(kMapAddinsKey, kAddinProgId,
                                      {{L"FriendlyName", identity.friendlyName},
                                       {L"Description", identity.description},
                                       {L"CommandLineSafe", DWORD(0)},
                                       {L"LoadBehavior", identity.loadBehavior}});
}

HRESULT UnregisterMm5Addin()
{
    // Both removals run even if the first fails. The loader key's error is returned in preference
    // to the server's.
    const HRESULT key = rux::addin::RemoveLoaderKey(kMapAddinsKey, kAddinProgId);
    const HRESULT server = rux::addin::UnregisterAddinServer(Mm5AddinIdentity());
    return FAILED(key) ? key : server;
}

} // namespace rux::mm5addin
