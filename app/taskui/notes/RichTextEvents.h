#pragma once
// The note editor's sink for the rich-text control's events: a dispatch object
// advised to the control's first connection point that hands each event to
// the editor by its DISPID (3 and 8 changes, -600 click, -601 double click,
// -604 key up, 1 a link clicked). Disconnected before the editor goes.

#include "platform/com/activation/ComPtr.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/oleaut/variant/Dispatch.h"

namespace rux::notes {

class IRichTextHostSink;

class RichTextEvents final : public IDispatch {
public:
    explicit RichTextEvents(IRichTextHostSink& sink) : sink_(&sink) {}

    // Advises the sink to the control's first connection point; false when it offers none.
    bool Connect(IUnknown* control);
    void Disconnect();
    // No event reaches the editor any more.
    void Detach() { sink_ = nullptr; }

    // Hands one event to the editor, as the control's Invoke does.
    HRESULT Fire(DISPID id, DISPPARAMS* params);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return Fire(id, params);
    }

private:
    IRichTextHostSink* sink_;
    CComPtr<IConnectionPoint> point_;
    IID eventIid_{};
    DWORD cookie_ = 0;
    ULONG references_ = 1;
};

} // namespace rux::notes
