#pragma once
// ITypeInfo over a generated dispatch description: the dispatch view of dual
// interfaces and dispinterfaces, the vtable view of the others.

#include "platform/dispatch/DispatchDescription.h"
#include "platform/dispatch/TypeInfo.h"

#include <atomic>

class TypeInfoImpl final : public ITypeInfo {
public:
    explicit TypeInfoImpl(const DispatchInterfaceDescription& description);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeAttr(TYPEATTR** attributes) override;
    HRESULT GetNames(MEMBERID memid, BSTR* names, UINT maxNames, UINT* nameCount) override;
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT nameCount, MEMBERID* memids) override;
    HRESULT GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile) override;
    void ReleaseTypeAttr(TYPEATTR* attributes) override;

private:
    ~TypeInfoImpl() = default;

    const DispatchInterfaceDescription& description;
    std::atomic<ULONG> references{1};
};
