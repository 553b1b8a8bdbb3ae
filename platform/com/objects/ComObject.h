#pragma once
// Implementing objects. An object derives from ComObject<I1, I2, ...> (or from
// ComEmbeddedObject<...> when it lives inside another object) and implements
// the interfaces' members; reference counting and QueryInterface come from here.
//
// QueryInterface answers each listed interface with the matching sub-object,
// IUnknown with the first one (the object's identity) and IDispatch with the
// first listed interface derived from it; FindOtherInterface answers the rest.
// A dual interface is listed with its dispatch implementation, for example
// ComObject<DispatchImpl<ITask>, ISupportErrorInfo>.

#include "platform/com/activation/ComPtr.h"
#include "platform/com/interfaces/DispatchInterface.h"
#include "platform/com/objects/ComModule.h"

#include <atomic>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

template <class... Interfaces>
class ComInterfaceTable : public Interfaces... {
    static_assert(sizeof...(Interfaces) > 0, "an object implements at least one interface");
    using Identity = std::tuple_element_t<0, std::tuple<Interfaces...>>;

public:
    virtual ~ComInterfaceTable() = default;

protected:
    // The interface pointer that answers riid, or null.
    void* FindInterface(REFIID riid) noexcept
    {
        void* found = nullptr;
        ((found == nullptr && riid == Interfaces::iid ? (found = static_cast<Interfaces*>(this)) : nullptr), ...);
        if (found == nullptr && riid == IID_IUnknown)
            found = static_cast<IUnknown*>(static_cast<Identity*>(this));
        if (found == nullptr && riid == IID_IDispatch)
            found = FindDispatch<Interfaces...>();
        return found != nullptr ? found : FindOtherInterface(riid);
    }

    // Interfaces the list cannot name, such as a base interface answered by a derived one.
    virtual void* FindOtherInterface(REFIID) noexcept { return nullptr; }

    HRESULT QueryTable(REFIID riid, void** object) noexcept
    {
        if (object == nullptr)
            return E_POINTER;
        *object = FindInterface(riid);
        if (*object == nullptr)
            return E_NOINTERFACE;
        static_cast<IUnknown*>(*object)->AddRef();
        return S_OK;
    }

private:
    template <class First, class... Rest>
    void* FindDispatch() noexcept
    {
        if constexpr (std::is_base_of_v<IDispatch, First>)
            return static_cast<IDispatch*>(static_cast<First*>(this));
        else if constexpr (sizeof...(Rest) > 0)
            return FindDispatch<Rest...>();
        else
            return nullptr;
    }
};

// A heap object that deletes itself when its last reference goes, without a
// lock on its module. Class objects use it: the module keeps them cached, and
// only objects and LockServer keep the module loaded.
template <class... Interfaces>
class UnlockedComObject : public ComInterfaceTable<Interfaces...> {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override { return this->QueryTable(riid, object); }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        ULONG left = --references_;
        if (left == 0) {
            // A destructor that hands out and drops its own pointer must not free twice.
            references_ = DestroyingCount;
            delete this;
        }
        return left;
    }

protected:
    UnlockedComObject() = default;
    UnlockedComObject(const UnlockedComObject&) = delete;
    UnlockedComObject& operator=(const UnlockedComObject&) = delete;

private:
    static constexpr ULONG DestroyingCount = 1u << 30;
    std::atomic<ULONG> references_{0};
};

// The usual heap object: counted, self-deleting, holding a lock on its module.
template <class... Interfaces>
class ComObject : public UnlockedComObject<Interfaces...> {
protected:
    ComObject() noexcept { CurrentModule().Lock(); }
    ~ComObject() override { CurrentModule().Unlock(); }
};

// An object that lives inside another (a member of it) and shares its life:
// AddRef and Release go to the owner, QueryInterface answers its own interfaces.
template <class... Interfaces>
class ComEmbeddedObject : public ComInterfaceTable<Interfaces...> {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override { return this->QueryTable(riid, object); }
    ULONG AddRef() override { return owner_->AddRef(); }
    ULONG Release() override { return owner_->Release(); }

protected:
    explicit ComEmbeddedObject(IUnknown* owner) noexcept : owner_(owner) {}
    ComEmbeddedObject(const ComEmbeddedObject&) = delete;
    ComEmbeddedObject& operator=(const ComEmbeddedObject&) = delete;
    IUnknown* Owner() const noexcept { return owner_; }

private:
    IUnknown* owner_;
};

// Creates an object and hands back the first reference to it; null when out of memory.
template <class T, class... Arguments>
CComPtr<T> MakeComObject(Arguments&&... arguments)
{
    return CComPtr<T>(new (std::nothrow) T(std::forward<Arguments>(arguments)...));
}

// Creates an object, runs its `HRESULT FinalConstruct()` when it has one (set-up
// that can fail) and asks it for riid; the object is gone again on any failure.
template <class T, class... Arguments>
HRESULT CreateComObject(REFIID riid, void** object, Arguments&&... arguments)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    CComPtr<T> created = MakeComObject<T>(std::forward<Arguments>(arguments)...);
    if (!created)
        return E_OUTOFMEMORY;
    if constexpr (requires(T & t) { t.FinalConstruct(); })
        if (HRESULT hr = created->FinalConstruct(); FAILED(hr))
            return hr;
    return created->QueryInterface(riid, object);
}
