/*
 * Ties the adapter to an application object handed in from outside and unties it again. Connecting
 * begins with a full disconnect, so a repeated connect starts without the previous objects, maps
 * and subscriptions. Both calls keep all they hold in the shared AdapterState.
 */
#include "adapters/mm6/host/HostConnection.h"

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/connection/MindMapConnection.h"

#include "interfaces/MindMap/RuxMindMapLibProxies.h"

namespace rux::mm6adapter {

HRESULT ConnectToHostApp(AdapterState& state, IUnknown* hostApp)
{
    DisconnectFromHostApp(state);
    state.hostMode = true;
    if (hostApp == nullptr)
        return E_POINTER;
    // A host in another process hands out its map objects as typed proxies.
    RegisterRuxMindMapLibProxies();
    HRESULT hr = hostApp->QueryInterface(IMindMapApplication::iid, reinterpret_cast<void**>(&state.mmApplication));
    if (FAILED(hr))
        return hr;
    // Success may still leave no active map; the events are subscribed even then, and S_OK is
    // returned.
    hr = state.mmApplication->get_ActiveDocument(&state.mmDocument);
    if (FAILED(hr))
        return hr;
    AdviseMmEvents(state);
    if (state.mmDocument) {
        UpdateDocumentDataThread(state);
        if (state.documentData)
            state.documentData->DocumentLoaded();
    }
    return S_OK;
}

HRESULT DisconnectFromHostApp(AdapterState& state)
{
    // Runs while the state still holds its event sources, which are released below.
    UnadviseMmEvents(state);
    state.mmApplication.Release();
    state.mmDocument.Release();
    state.objectEventSource.Release();
    state.documentEventSource.Release();
    state.hostMode = false;
    state.ClearMaps();
    return S_OK;
}

} // namespace rux::mm6adapter
