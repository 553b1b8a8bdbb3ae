#pragma once
// IDispatch for objects that implement a dual interface: names, type
// information and Invoke come from the interface's generated description and
// thunk. The object still provides IUnknown:
//
//   class Task : public DispatchImpl<ITask> { ... QueryInterface, AddRef, Release, ITask members ... };

#include "platform/dispatch/DispatchTraits.h"
#include "platform/dispatch/TypeInfo.h"

// The members of IDispatch that only describe: type information and names,
// taken from the generated description of Described. Base is the interface
// the object implements (the dual interface itself, or IDispatch for a sink).
template <class Base, class Described>
class DispatchDescriptionMembers : public Base {
public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }

    HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        if (info == nullptr)
            return E_POINTER;
        *info = nullptr;
        if (index != 0)
            return DISP_E_BADINDEX;
        return CreateTypeInfo(DispatchTraits<Described>::Description(), info);
    }

    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID, DISPID* dispIds) override
    {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        return DispatchTraits<Described>::Description().IdsOfNames(names, nameCount, dispIds);
    }
};

template <class Interface>
class DispatchImpl : public DispatchDescriptionMembers<Interface, Interface> {
public:
    HRESULT Invoke(DISPID dispId, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override
    {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        return DispatchTraits<Interface>::Invoke(this, dispId, flags, params, result, exception, argError);
    }
};
