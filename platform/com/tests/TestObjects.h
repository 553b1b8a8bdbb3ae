/*
 * Gives tests small interfaces and one object to query, count and watch die. AlphaBeta answers
 * through IAlpha and IBeta but does not implement IGamma, and IID_Unrelated is the id of no
 * interface declared here, so both serve for queries that should find nothing. The value and the
 * callback are fixed at construction; the callback runs from the destructor.
 */
#pragma once
// Small interfaces and objects the runtime tests build on.

#include "platform/com/objects/ComObject.h"

#include <functional>

struct IAlpha : IUnknown {
    static constexpr IID iid = MakeGuid("369D66CA-03F1-49D4-8A11-0DD42B296DC5");
    virtual HRESULT Value(LONG* value) = 0;
};

// A dual interface: answers IDispatch too.
struct IBeta : IDispatch {
    static constexpr IID iid = MakeGuid("5EF9C965-2CEB-4079-A6FA-767F41517BB4");
    virtual HRESULT Twice(LONG value, LONG* result) = 0;
};

struct IGamma : IUnknown {
    static constexpr IID iid = MakeGuid("BC75C60F-8AB0-4B52-AEB8-0A9E7F036B87");
    virtual HRESULT Name(const wchar_t** name) = 0;
};

inline constexpr IID IID_Unrelated = MakeGuid("BFBE78EE-1AFE-4F29-955C-3EEB89B83456");

// Dispatch members the tests do not call.
template <class Base>
class NoDispatch : public Base {
public:
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

// An object that reports its destruction.
class AlphaBeta : public ComObject<IAlpha, NoDispatch<IBeta>> {
public:
    explicit AlphaBeta(LONG value = 0, std::function<void()> onDestroy = {})
        : value_(value), onDestroy_(std::move(onDestroy))
    {
    }
    ~AlphaBeta() override
    {
        // The callback is optional, and calling an empty std::function would throw out of a
        // destructor.
        if (onDestroy_)
            onDestroy_();
    }

    HRESULT Value(LONG* value) override
    {
        *value = value_;
        return S_OK;
    }
    HRESULT Twice(LONG value, LONG* result) override
    {
        *result = 2 * value;
        return S_OK;
    }

private:
    LONG value_;
    std::function<void()> onDestroy_;
};

inline ULONG ReferenceCount(IUnknown* object)
{
    // Release returns the count left after its own decrement, so the pair reports the count as it
    // stood: 2 goes to 3 and back to 2. The caller must hold a reference.
    object->AddRef();
    return object->Release();
}
