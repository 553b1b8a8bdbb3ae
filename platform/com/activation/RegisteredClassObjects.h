#pragma once
// The class objects the running program made known with CoRegisterClassObject.

#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ComPtr.h"

#include <mutex>
#include <vector>

class RegisteredClassObjects {
public:
    static RegisteredClassObjects& Instance();

    HRESULT Register(REFCLSID clsid, IUnknown* classObject, CLSCTX context, DWORD* cookie);
    HRESULT Revoke(DWORD cookie);
    // The earliest registration of clsid for one of the contexts; null when none.
    CComPtr<IUnknown> Find(REFCLSID clsid, CLSCTX context);

private:
    struct Entry {
        CLSID clsid;
        CComPtr<IUnknown> classObject;
        CLSCTX context;
        DWORD cookie;
    };

    std::mutex mutex_;
    std::vector<Entry> entries_;
    DWORD lastCookie_ = 0;
};
