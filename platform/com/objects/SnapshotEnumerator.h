#pragma once
// An enumerator (Next, Skip, Reset, Clone) over a copy of a collection taken
// when it was made: later changes of the collection do not disturb it. Clones
// share the copy. Copy says how an item is handed out and taken back:
//   static HRESULT Out(const Stored& stored, Item* item);  // item gets its own reference
//   static void Clear(Item* item);                         // undoes Out

#include "platform/com/objects/ComObject.h"

#include <memory>
#include <vector>

template <class Interface, class Item, class Stored, class Copy>
class SnapshotEnumerator : public ComObject<Interface> {
public:
    using Items = std::vector<Stored>;

    explicit SnapshotEnumerator(std::shared_ptr<const Items> items, std::size_t position = 0)
        : items_(std::move(items)), position_(position)
    {
    }

    // S_FALSE when fewer than count items were left.
    HRESULT Next(ULONG count, Item* items, ULONG* fetched) override
    {
        if (fetched != nullptr)
            *fetched = 0;
        if (items == nullptr || (fetched == nullptr && count != 1))
            return E_POINTER;
        ULONG handed = 0;
        while (handed < count && position_ + handed < items_->size()) {
            if (HRESULT hr = Copy::Out((*items_)[position_ + handed], &items[handed]); FAILED(hr)) {
                while (handed > 0)
                    Copy::Clear(&items[--handed]);
                return hr;
            }
            ++handed;
        }
        position_ += handed;
        if (fetched != nullptr)
            *fetched = handed;
        return handed == count ? S_OK : S_FALSE;
    }

    HRESULT Skip(ULONG count) override
    {
        std::size_t left = items_->size() - position_;
        position_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }

    HRESULT Reset() override
    {
        position_ = 0;
        return S_OK;
    }

    HRESULT Clone(Interface** copy) override
    {
        if (copy == nullptr)
            return E_POINTER;
        return CreateComObject<SnapshotEnumerator>(uuidof<Interface>(), reinterpret_cast<void**>(copy), items_,
                                                   position_);
    }

    static HRESULT Create(Items items, Interface** enumerator)
    {
        if (enumerator == nullptr)
            return E_POINTER;
        auto shared = std::make_shared<const Items>(std::move(items));
        return CreateComObject<SnapshotEnumerator>(uuidof<Interface>(), reinterpret_cast<void**>(enumerator),
                                                   std::move(shared), std::size_t(0));
    }

private:
    std::shared_ptr<const Items> items_;
    std::size_t position_;
};

// Hands out interface pointers, each with a reference of its own.
template <class T>
struct InterfaceCopy {
    static HRESULT Out(const CComPtr<T>& stored, T** item) { return stored.CopyTo(item); }
    static void Clear(T** item)
    {
        if (*item != nullptr)
            (*item)->Release();
        *item = nullptr;
    }
};
