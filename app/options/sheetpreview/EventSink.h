#pragma once
// An event sink that hands each event of a control, by dispatch id and with
// its arguments, to a function. It connects to one connection point of the
// control and disconnects when asked or when destroyed by its owner.

#include "platform/com/activation/ComPtr.h"
#include "platform/com/objects/ComObject.h"
#include "platform/oleaut/variant/Dispatch.h"

#include <functional>

namespace rux::options {

class EventSink : public ComObject<IDispatch> {
public:
    // Arguments first to last, as the event declares them (Invoke has them last first).
    using Handler = std::function<void(DISPID event, VARIANT* arguments, UINT count)>;

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // Connects to the source's connection point of that interface; false when it has none.
    bool Connect(IUnknown* source, REFIID events);
    void Disconnect();

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    Handler handler_;
    IID events_{};
    CComPtr<IUnknown> source_;
    DWORD cookie_ = 0;
};

} // namespace rux::options
