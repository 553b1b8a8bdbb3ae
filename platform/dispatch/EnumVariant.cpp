/*
 * Builds an enumerator over its own copies of a list of VARIANTs, each held by an OwnedVariant
 * that clears it, and copies them once more for the caller through VariantCopyOut.
 */
#include "platform/dispatch/EnumVariant.h"

#include "platform/com/objects/SnapshotEnumerator.h"

namespace {

// A VARIANT that owns its value.
class OwnedVariant {
public:
    // VariantClear and VariantCopy read the target's type first, so it must be VT_EMPTY from the
    // start.
    OwnedVariant() { VariantInit(&value_); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
    // Takes the value bitwise, then empties the source so that only one of the two clears it.
    OwnedVariant(OwnedVariant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
    ~OwnedVariant() { VariantClear(&value_); }

    HRESULT CopyFrom(const VARIANT& source) { return VariantCopy(&value_, &source); }
    const VARIANT& Value() const { return value_; }

private:
    VARIANT value_;
};

struct VariantCopyOut {
    static HRESULT Out(const OwnedVariant& stored, VARIANT* item)
    {
        // The caller's slot may hold garbage, which VariantCopy would otherwise try to clear.
        VariantInit(item);
        return VariantCopy(item, &stored.Value());
    }
    static void Clear(VARIANT* item) { VariantClear(item); }
};

using VariantEnumerator = SnapshotEnumerator<IEnumVARIANT, VARIANT, OwnedVariant, VariantCopyOut>;

} // namespace

HRESULT CreateEnumVariant(const std::vector<VARIANT>& items, IEnumVARIANT** enumerator)
{
    if (enumerator == nullptr)
        return E_POINTER;
    *enumerator = nullptr;
    // An early return on a failed copy destroys this vector, which clears the copies already made.
    VariantEnumerator::Items copies(items.size());
    for (std::size_t index = 0; index < items.size(); ++index)
        if (HRESULT hr = copies[index].CopyFrom(items[index]); FAILED(hr))
            return hr;
    return VariantEnumerator::Create(std::move(copies), enumerator);
}
