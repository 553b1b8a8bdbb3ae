#pragma once
// The class object of a class served by another process: each
// CreateInstance asks that process for a new object. A server found running
// may be ending (or a single-use one taken): then a new one is started once.

#include "platform/com/interfaces/Unknown.h"

#include <string>

namespace bridge {

class BridgeEndpoint;

class RemoteClassFactory final : public IClassFactory {
public:
    RemoteClassFactory(BridgeEndpoint& endpoint, std::string owner, REFCLSID clsid, bool mayRestart);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    BridgeEndpoint& endpoint_;
    std::string owner_;
    CLSID clsid_;
    HRESULT Create(REFIID riid, void** object);

    bool mayRestart_;
    ULONG references_ = 1;
};

} // namespace bridge
