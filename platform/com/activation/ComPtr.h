#pragma once
// Smart pointers that hold one reference on an interface: CComPtr<T> for a
// pointer of the right type, CComQIPtr<T> for one obtained by QueryInterface.

#include "platform/com/activation/Activation.h"
#include "platform/com/interfaces/Unknown.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

template <class T>
class CComPtr {
public:
    CComPtr() noexcept = default;
    CComPtr(T* pointer) noexcept : p(pointer) { AddRefIfAny(); }
    CComPtr(const CComPtr& other) noexcept : p(other.p) { AddRefIfAny(); }
    CComPtr(CComPtr&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
    ~CComPtr() { Release(); }

    CComPtr& operator=(T* pointer) noexcept
    {
        if (pointer != p) {
            if (pointer)
                pointer->AddRef();
            Attach(pointer);
        }
        return *this;
    }
    CComPtr& operator=(const CComPtr& other) noexcept { return *this = other.p; }
    CComPtr& operator=(CComPtr&& other) noexcept
    {
        if (this != std::addressof(other))
            Attach(std::exchange(other.p, nullptr));
        return *this;
    }

    operator T*() const noexcept { return p; }
    T& operator*() const noexcept { return *p; }
    T* operator->() const noexcept
    {
        assert(p != nullptr);
        return p;
    }
    // For out-parameters: the pointer must be empty, or its reference would leak.
    T** operator&() noexcept
    {
        assert(p == nullptr);
        return &p;
    }
    bool operator!() const noexcept { return p == nullptr; }
    bool operator==(T* other) const noexcept { return p == other; }
    bool operator<(T* other) const noexcept { return p < other; }

    // Takes over a reference the caller owns.
    void Attach(T* pointer) noexcept
    {
        T* old = std::exchange(p, pointer);
        if (old)
            old->Release();
    }
    // Hands the reference over to the caller.
    T* Detach() noexcept { return std::exchange(p, nullptr); }
    // Clears the member before releasing, so a release that re-enters sees it empty.
    void Release() noexcept
    {
        if (T* old = std::exchange(p, nullptr))
            old->Release();
    }
    // Gives the caller a reference of its own.
    HRESULT CopyTo(T** target) const noexcept
    {
        if (target == nullptr)
            return E_POINTER;
        *target = p;
        if (p)
            p->AddRef();
        return S_OK;
    }
    template <class Q>
    HRESULT QueryInterface(Q** target) const noexcept
    {
        if (target == nullptr)
            return E_POINTER;
        *target = nullptr;
        if (p == nullptr)
            return E_POINTER;
        return p->QueryInterface(uuidof<Q>(), reinterpret_cast<void**>(target));
    }
    // True when both pointers reach the same object (compared by IUnknown identity).
    bool IsEqualObject(IUnknown* other) const noexcept
    {
        if (p == nullptr || other == nullptr)
            return p == nullptr && other == nullptr;
        CComPtr<IUnknown> mine, theirs;
        p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&mine.p));
        other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&theirs.p));
        return mine.p == theirs.p;
    }

    HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer = nullptr, CLSCTX context = CLSCTX_ALL) noexcept
    {
        assert(p == nullptr);
        return ::CoCreateInstance(clsid, outer, context, uuidof<T>(), reinterpret_cast<void**>(&p));
    }
    HRESULT CoCreateInstance(LPCOLESTR progId, IUnknown* outer = nullptr, CLSCTX context = CLSCTX_ALL) noexcept
    {
        CLSID clsid;
        HRESULT hr = CLSIDFromProgID(progId, &clsid);
        return FAILED(hr) ? hr : CoCreateInstance(clsid, outer, context);
    }

    T* p = nullptr;

private:
    void AddRefIfAny() noexcept
    {
        if (p)
            p->AddRef();
    }
};

// Construction from a pointer of another interface (or from IUnknown) asks the
// object for T; CComQIPtr<IUnknown> always asks, so it holds the object's identity.
template <class T>
class CComQIPtr : public CComPtr<T> {
public:
    CComQIPtr() noexcept = default;
    CComQIPtr(std::nullptr_t) noexcept {}
    CComQIPtr(const CComQIPtr& other) noexcept : CComPtr<T>(other.p) {}
    CComQIPtr(T* pointer) noexcept requires(!std::is_same_v<T, IUnknown>) : CComPtr<T>(pointer) {}
    CComQIPtr(IUnknown* pointer) noexcept { QueryFrom(pointer); }
    template <class Other>
    requires(!std::is_same_v<Other, T> && !std::is_same_v<Other, IUnknown>) CComQIPtr(Other* pointer)
    noexcept { QueryFrom(pointer); }

    CComQIPtr& operator=(const CComQIPtr& other) noexcept
    {
        CComPtr<T>::operator=(other.p);
        return *this;
    }
    CComQIPtr& operator=(T* pointer) noexcept requires(!std::is_same_v<T, IUnknown>)
    {
        CComPtr<T>::operator=(pointer);
        return *this;
    }
    CComQIPtr& operator=(IUnknown* pointer) noexcept
    {
        Requery(pointer);
        return *this;
    }
    template <class Other>
    requires(!std::is_same_v<Other, T> && !std::is_same_v<Other, IUnknown>) CComQIPtr&
    operator=(Other* pointer) noexcept
    {
        Requery(pointer);
        return *this;
    }

private:
    template <class Other>
    void QueryFrom(Other* pointer) noexcept
    {
        if (pointer)
            pointer->QueryInterface(uuidof<T>(), reinterpret_cast<void**>(&this->p));
    }
    // The old reference goes only after the new one is taken: the source may live through it.
    template <class Other>
    void Requery(Other* pointer) noexcept
    {
        CComPtr<T> previous(std::move(*this));
        QueryFrom(pointer);
    }
};
