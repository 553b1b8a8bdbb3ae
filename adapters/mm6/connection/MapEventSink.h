#pragma once
// One of the adapter's two sinks for the map program's events. It lives inside
// the adapter and shares its life without counting references (the adapter
// unadvises it before it goes). Invoke looks the sink's number and the DISPID
// up in a table of the adapter's handlers; a DISPID not in the table is
// answered with S_OK and does nothing.

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"

namespace rux::mm6adapter {

// What the sinks call: the adapter's object and document event handlers.
class MapEventTarget {
public:
    virtual HRESULT DocObjectEvent(LONG kind, short phase, IDispatch* object, VARIANT* data) = 0;
    virtual HRESULT DocumentEvent(LONG kind, short phase, IDispatch* object, VARIANT* data) = 0;

protected:
    ~MapEventTarget() = default;
};

class MapEventSink : public IDispatch {
public:
    // number 1 takes the object events, 2 the document events.
    MapEventSink(MapEventTarget& target, int number) : target_(target), number_(number) {}
    MapEventSink(const MapEventSink&) = delete;
    MapEventSink& operator=(const MapEventSink&) = delete;
    virtual ~MapEventSink() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID lcid, DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;

private:
    MapEventTarget& target_;
    int number_;
};

} // namespace rux::mm6adapter
