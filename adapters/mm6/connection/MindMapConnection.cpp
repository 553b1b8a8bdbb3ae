/*
 * Creates the map program, subscribes to its events and connects the adapter's two sinks to them.
 * An event reaches a sink in two stages: a subscription chosen by a mask is taken from the
 * program, then the sink is advised on that subscription's connection point. The subscriptions and
 * cookies lie in the shared state, where UnadviseMmEvents finds them again to undo both stages.
 * The sinks and the host mode must be set in the state before the events are advised.
 */
#include "adapters/mm6/connection/MindMapConnection.h"

#include "adapters/mm6/object/Mm6AdapterStrings.h"

#include "platform/com/activation/Activation.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/ErrorInfo.h"

namespace rux::mm6adapter {

namespace {

constexpr const wchar_t* kMapProgramProgId = L"MindManager.Application.6";
constexpr LONG kObjectEventsMask = 1 | 2 | 4; // added, deleted, modified
constexpr LONG kDocumentEventsMask = 32 | 64; // without a host
// Host mode keeps bit 32, leaves out 64 and adds 128 and 256.
constexpr LONG kHostDocumentEventsMask = 32 | 128 | 256;

// One pointer for the whole process, without a reference of its own. Whoever sets it must set it
// back to null before the document goes.
IDocumentData* connectedDocument = nullptr;

HRESULT Subscribe(IMindMapEventRegistration* registration, LONG mask, CComPtr<IMindMapSubscription>& source)
{
    // A subscription left from an earlier call is released first, so the new pointer is not stored
    // over one still held.
    source.Release();
    return registration->Subscribe(mask, -1, -1, nullptr, &source);
}

HRESULT Advise(IMindMapSubscription* source, IDispatch* sink, DWORD& cookie)
{
    // Tested before the connection point is looked up, so a sink that was not set fails here and
    // the cookie stays unchanged.
    if (sink == nullptr)
        return E_POINTER;
    CComPtr<IConnectionPointContainer> container;
    HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    CComPtr<IConnectionPoint> point;
    if (SUCCEEDED(hr))
        hr = container->FindConnectionPoint(_IMindMapEvents::iid, &point);
    if (SUCCEEDED(hr))
        hr = point->Advise(sink, &cookie);
    return hr;
}

// Undoes Advise and Subscribe in reverse order. The cookie is cleared and the subscription
// released even when the connection point can no longer be reached, so a second call does nothing.
void Unadvise(CComPtr<IMindMapSubscription>& source, DWORD& cookie)
{
    if (!source)
        return;
    // A cookie of 0 means the sink was not connected, as when advising stopped after the
    // subscription; then only the subscription is released.
    if (cookie != 0) {
        CComPtr<IConnectionPointContainer> container;
        CComPtr<IConnectionPoint> point;
        if (SUCCEEDED(source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) &&
            SUCCEEDED(container->FindConnectionPoint(_IMindMapEvents::iid, &point)))
            point->Unadvise(cookie);
        cookie = 0;
    }
    source.Release();
}

} // namespace

HRESULT LaunchMindManager(AdapterState& state)
{
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(kMapProgramProgId, &clsid);
    if (SUCCEEDED(hr)) {
        // A program held from before is let go first, so the out pointer receives the new one into
        // an empty holder.
        state.mmApplication.Release();
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IMindMapApplication::iid,
                              reinterpret_cast<void**>(&state.mmApplication));
    }
    if (FAILED(hr)) {
        state.mmApplication.Release();
        return ReportError(sLaunchFailed, hr);
    }
    // The result is not passed on: S_OK from here says that the map program was created, not that
    // its events are connected.
    AdviseMmEvents(state);
    return S_OK;
}

HRESULT FetchActiveMap(AdapterState& state)
{
    // A map already held is kept even if the user has since activated another one; mmDocument must
    // be emptied before the active map is taken anew.
    if (state.mmDocument)
        return S_OK;
    if (!state.mmApplication)
        return E_FAIL;
    return state.mmApplication->get_ActiveDocument(&state.mmDocument);
}

// Both subscriptions are made before either sink is advised. After a failure the steps already
// done stay in the state, and UnadviseMmEvents can take them back.
HRESULT AdviseMmEvents(AdapterState& state)
{
    if (!state.mmApplication)
        return E_FAIL;
    CComPtr<IMindMapEventRegistration> registration;
    HRESULT hr = state.mmApplication->get_EventRegistration(&registration);
    if (SUCCEEDED(hr))
        hr = Subscribe(registration, kObjectEventsMask, state.objectEventSource);
    if (SUCCEEDED(hr))
        hr = Subscribe(registration, state.hostMode ? kHostDocumentEventsMask : kDocumentEventsMask,
                       state.documentEventSource);
    if (SUCCEEDED(hr))
        hr = Advise(state.objectEventSource, state.objectSink, state.objectCookie);
    if (SUCCEEDED(hr))
        hr = Advise(state.documentEventSource, state.documentSink, state.documentCookie);
    if (FAILED(hr))
        return hr;
    // What the program does with this switch is its business; it is set once after advising.
    state.objectEventSource->put_Deferred(VARIANT_FALSE);
    state.documentEventSource->put_Deferred(VARIANT_FALSE);
    return S_OK;
}

HRESULT UnadviseMmEvents(AdapterState& state)
{
    Unadvise(state.objectEventSource, state.objectCookie);
    Unadvise(state.documentEventSource, state.documentCookie);
    return S_OK;
}

HRESULT ReportError(unsigned stringId, HRESULT result)
{
    // The leading :: picks the global function. Without it the name would be looked up in this
    // namespace first and find this two-parameter function.
    return ::ReportError(result, AdapterString(sAdapterName).c_str(), AdapterString(stringId).c_str(),
                         IGanttAdapter::iid);
}

void SetConnectedDocument(IDocumentData* document)
{
    connectedDocument = document;
}

IDocumentData* ConnectedDocument()
{
    return connectedDocument;
}

} // namespace rux::mm6adapter
