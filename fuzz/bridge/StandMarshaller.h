#pragma once
// What the bridge's fuzz targets read object references into: stand-in
// objects, so that nothing reaches another process.

#include "platform/bridge/VariantWire.h"
#include "platform/com/objects/ComObject.h"

namespace bridge {

class Stand final : public UnlockedComObject<IDispatch> {
public:
    HRESULT GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

// References read become stand-in objects that remember where they came from.
class StandMarshaller final : public ObjectMarshaller {
public:
    HRESULT WriteObject(WireWriter& writer, IUnknown* object, bool) override
    {
        const ObjectReference reference{":1.7", 1};
        WriteObjectReference(writer, object != nullptr ? &reference : nullptr);
        return S_OK;
    }
    IUnknown* ReadObject(WireReader& reader) override
    {
        ObjectReference reference;
        if (!ReadObjectReference(reader, reference))
            return nullptr;
        return static_cast<IDispatch*>(MakeComObject<Stand>().Detach());
    }
};

} // namespace bridge
