/*
 * Implements arrays whose descriptor and element data are two separate heap blocks. The element
 * type sits in a small header in front of the descriptor, and it decides how elements are copied,
 * stored and released. Bounds are kept rightmost dimension first, the reverse of the order callers
 * use, so functions taking dimensions or indices turn the order round. Fresh data is zeroed, which
 * makes an unwritten element valid to release. A lock count guards the array: destruction is
 * refused until each lock has been undone.
 */
#include "platform/oleaut/variant/SafeArray.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/VarTypeInfo.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The element type is kept in a header in front of the descriptor.
constexpr std::size_t kHeaderSize = 16;

std::size_t DescriptorSize(UINT dims)
{
    // rgsabound is declared with one entry but continues past the struct for cDims entries. With
    // 8-byte pointers it starts at offset 24, so two dimensions need 24 + 2 * 8 = 40 bytes.
    return offsetof(SAFEARRAY, rgsabound) + std::size_t(dims) * sizeof(SAFEARRAYBOUND);
}

unsigned char* BlockOf(SAFEARRAY* psa)
{
    // This is the address calloc returned and the one free needs. It holds only for descriptors
    // made by AllocateDescriptor, since others have no header in front.
    return reinterpret_cast<unsigned char*>(psa) - kHeaderSize;
}

SAFEARRAYBOUND* Bounds(SAFEARRAY* psa)
{
    return psa->rgsabound;
}

USHORT FeaturesFor(VARTYPE vt)
{
    // The flags describe the array to readers of the descriptor; the functions here go by the type
    // in the header instead.
    switch (vt) {
    case VT_BSTR: return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_UNKNOWN: return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH: return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_VARIANT: return FADF_HAVEVARTYPE | FADF_VARIANT;
    default: return FADF_HAVEVARTYPE;
    }
}

VARTYPE ElementType(SAFEARRAY* psa)
{
    VARTYPE vt;
    std::memcpy(&vt, BlockOf(psa), sizeof vt);
    return vt;
}

// Total number of elements, or nothing when it does not fit in memory.
bool CountElements(SAFEARRAY* psa, std::size_t* count)
{
    std::size_t total = 1;
    for (UINT i = 0; i < psa->cDims; ++i) {
        const ULONG n = Bounds(psa)[i].cElements;
        // Dividing the limit avoids an overflow in the test itself, and it includes the element
        // size so that the byte count fits too. An empty dimension skips the division by zero and
        // makes the total 0. Bounds of 3 and 4 give 1, 3, then 12.
        if (n != 0 && total > std::numeric_limits<std::size_t>::max() / psa->cbElements / n)
            return false;
        total *= n;
    }
    *count = total;
    return true;
}

SAFEARRAY* AllocateDescriptor(VARTYPE vt, UINT dims)
{
    // Zeroed memory means no locks and a null pvData, so a descriptor without data can already be
    // destroyed.
    auto* block = static_cast<unsigned char*>(std::calloc(1, kHeaderSize + DescriptorSize(dims)));
    if (!block)
        return nullptr;
    std::memcpy(block, &vt, sizeof vt);
    auto* psa = reinterpret_cast<SAFEARRAY*>(block + kHeaderSize);
    psa->cDims = USHORT(dims);
    psa->fFeatures = FeaturesFor(vt);
    psa->cbElements = ULONG(rux::ValueSize(vt));
    return psa;
}

HRESULT AllocateData(SAFEARRAY* psa)
{
    std::size_t count = 0;
    if (!CountElements(psa, &count))
        return E_OUTOFMEMORY;
    // An array without elements is valid and keeps a null pvData.
    if (count == 0)
        return S_OK;
    // All-zero elements are null BSTRs, null interfaces or VT_EMPTY variants, so they can be
    // released or replaced before anyone has written them.
    psa->pvData = std::calloc(count, psa->cbElements);
    return psa->pvData ? S_OK : E_OUTOFMEMORY;
}

void FreeDescriptor(SAFEARRAY* psa)
{
    std::free(BlockOf(psa));
}

void ReleaseElement(VARTYPE vt, void* element)
{
    // The slot keeps its stale value afterwards, so the caller must overwrite it or free the
    // storage.
    switch (vt) {
    case VT_BSTR: SysFreeString(*static_cast<BSTR*>(element)); break;
    case VT_VARIANT: VariantClear(static_cast<VARIANT*>(element)); break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
        if (auto* unknown = *static_cast<IUnknown**>(element))
            unknown->Release();
        break;
    default: break;
    }
}

// Copies an element value into uninitialised storage.
HRESULT CopyElement(VARTYPE vt, const void* source, void* target, std::size_t size)
{
    switch (vt) {
    case VT_BSTR: return rux::CopyBstr(*static_cast<const BSTR*>(source), static_cast<BSTR*>(target));
    case VT_VARIANT:
        // VariantCopy clears its destination first and would otherwise act on whatever tag the raw
        // storage happens to contain.
        VariantInit(static_cast<VARIANT*>(target));
        return VariantCopy(static_cast<VARIANT*>(target), static_cast<const VARIANT*>(source));
    case VT_UNKNOWN:
    case VT_DISPATCH:
        *static_cast<IUnknown**>(target) = rux::AddedReference(*static_cast<IUnknown* const*>(source));
        return S_OK;
    default: std::memcpy(target, source, size); return S_OK;
    }
}

void ReleaseData(SAFEARRAY* psa)
{
    std::size_t count = 0;
    // The count was already accepted when the data was allocated, and the bounds must not change
    // after that or the wrong number of elements would be released.
    if (psa->pvData && CountElements(psa, &count)) {
        auto* element = static_cast<unsigned char*>(psa->pvData);
        for (std::size_t i = 0; i < count; ++i, element += psa->cbElements)
            ReleaseElement(ElementType(psa), element);
    }
    std::free(psa->pvData);
    psa->pvData = nullptr;
}

// The leftmost index varies fastest; rgIndices[0] belongs to the leftmost
// dimension, which is stored last in rgsabound.
HRESULT ElementAddress(SAFEARRAY* psa, const LONG* indices, void** address)
{
    std::size_t offset = 0;
    std::size_t stride = 1;
    for (UINT i = 0; i < psa->cDims; ++i) {
        // With 2 columns from 0 stored last and 3 rows from 1 stored first, indices {1, 3} give
        // positions 1 and 2, so the offset is 1 + 2 * 2 = 5, the last of six elements.
        const SAFEARRAYBOUND& bound = Bounds(psa)[psa->cDims - 1 - i];
        // Widening keeps the subtraction from overflowing for a large index and a negative lower
        // bound. In an empty dimension every index is rejected, so a null pvData is never used.
        const long long position = static_cast<long long>(indices[i]) - bound.lLbound;
        if (position < 0 || position >= static_cast<long long>(bound.cElements))
            return DISP_E_BADINDEX;
        offset += std::size_t(position) * stride;
        stride *= bound.cElements;
    }
    *address = static_cast<unsigned char*>(psa->pvData) + offset * psa->cbElements;
    return S_OK;
}

HRESULT StoreElement(VARTYPE vt, void* element, void* pv, std::size_t size)
{
    switch (vt) {
    case VT_BSTR: {
        BSTR copy = nullptr;
        // Copying before releasing keeps the old text if memory runs out, and also works when pv
        // is the very BSTR held in the element.
        if (HRESULT hr = rux::CopyBstr(static_cast<BSTR>(pv), &copy); FAILED(hr))
            return hr;
        ReleaseElement(vt, element);
        *static_cast<BSTR*>(element) = copy;
        return S_OK;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
        // The new reference is taken first: if the element already holds this object, releasing it
        // first could destroy it.
        IUnknown* added = rux::AddedReference(static_cast<IUnknown*>(pv));
        ReleaseElement(vt, element);
        *static_cast<IUnknown**>(element) = added;
        return S_OK;
    }
    case VT_VARIANT: {
        if (!pv)
            return E_INVALIDARG;
        VARIANT copy;
        // pv may point into what the element owns, so the copy is finished before the release. Its
        // bits then move into the slot together with their ownership.
        if (HRESULT hr = CopyElement(vt, pv, &copy, size); FAILED(hr))
            return hr;
        ReleaseElement(vt, element);
        *static_cast<VARIANT*>(element) = copy;
        return S_OK;
    }
    default:
        if (!pv)
            return E_INVALIDARG;
        std::memcpy(element, pv, size);
        return S_OK;
    }
}

} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound)
{
    // cDims is stored in a USHORT, so larger counts would be cut off. A zero size also turns away
    // tags carrying VT_ARRAY or VT_BYREF.
    if (cDims == 0 || cDims > std::numeric_limits<USHORT>::max() || !rgsabound || rux::ValueSize(vt) == 0)
        return nullptr;
    SAFEARRAY* psa = AllocateDescriptor(vt, cDims);
    if (!psa)
        return nullptr;
    // Bounds passed as {2, 3}, leftmost first, are stored as {3, 2}.
    for (UINT i = 0; i < cDims; ++i)
        Bounds(psa)[i] = rgsabound[cDims - 1 - i];
    if (FAILED(AllocateData(psa))) {
        FreeDescriptor(psa);
        return nullptr;
    }
    return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    // The struct has the count before the lower bound, the reverse of the parameters.
    const SAFEARRAYBOUND bound{cElements, lLbound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (!psa)
        return S_OK;
    // Nothing has been freed at this point, so the caller can unlock and try again.
    if (psa->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    ReleaseData(psa);
    FreeDescriptor(psa);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa)
{
    return psa ? psa->cDims : 0;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound)
{
    if (!psa || !plLbound)
        return E_INVALIDARG;
    // Dimension 1 is the leftmost and lies at index cDims - 1.
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    *plLbound = Bounds(psa)[psa->cDims - nDim].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound)
{
    if (!psa || !plUbound)
        return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    // The upper bound is inclusive: 3 elements from 1 end at 3, and an empty dimension answers one
    // less than its lower bound.
    const SAFEARRAYBOUND& bound = Bounds(psa)[psa->cDims - nDim];
    *plUbound = LONG(static_cast<long long>(bound.lLbound) + bound.cElements - 1);
    return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt)
{
    if (!psa || !pvt)
        return E_INVALIDARG;
    *pvt = ElementType(psa);
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* rgIndices, void* pv)
{
    if (!psa || !rgIndices || !pv)
        return E_INVALIDARG;
    void* element = nullptr;
    if (HRESULT hr = ElementAddress(psa, rgIndices, &element); FAILED(hr))
        return hr;
    // Copying may run an object's AddRef; the lock makes SafeArrayDestroy refuse the array
    // meanwhile.
    SafeArrayLock(psa);
    const HRESULT hr = CopyElement(ElementType(psa), element, pv, psa->cbElements);
    SafeArrayUnlock(psa);
    return hr;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* rgIndices, void* pv)
{
    if (!psa || !rgIndices)
        return E_INVALIDARG;
    void* element = nullptr;
    if (HRESULT hr = ElementAddress(psa, rgIndices, &element); FAILED(hr))
        return hr;
    // Replacing an interface may run its Release, which can reach other code, so the array is held
    // against destruction here too.
    SafeArrayLock(psa);
    const HRESULT hr = StoreElement(ElementType(psa), element, pv, psa->cbElements);
    SafeArrayUnlock(psa);
    return hr;
}

HRESULT SafeArrayLock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    // Wrapping to 0 would make a locked array look free to destroy.
    if (psa->cLocks == std::numeric_limits<ULONG>::max())
        return E_UNEXPECTED;
    ++psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (!psa || !ppvData)
        return E_INVALIDARG;
    // Each successful call needs a matching SafeArrayUnaccessData, or the array can no longer be
    // destroyed.
    if (HRESULT hr = SafeArrayLock(psa); FAILED(hr))
        return hr;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa)
{
    return SafeArrayUnlock(psa);
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut)
{
    if (!ppsaOut)
        return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (!psa)
        return S_OK;
    const VARTYPE vt = ElementType(psa);
    SAFEARRAY* copy = AllocateDescriptor(vt, psa->cDims);
    if (!copy)
        return E_OUTOFMEMORY;
    // Both sides use the stored order, so nothing is reversed. The bounds must be in place before
    // AllocateData, which counts the elements from them.
    std::memcpy(Bounds(copy), Bounds(psa), std::size_t(psa->cDims) * sizeof(SAFEARRAYBOUND));
    HRESULT hr = AllocateData(copy);
    std::size_t count = 0;
    CountElements(psa, &count);
    for (std::size_t i = 0; SUCCEEDED(hr) && i < count; ++i) {
        const std::size_t offset = i * psa->cbElements;
        hr = CopyElement(vt, static_cast<unsigned char*>(psa->pvData) + offset,
                         static_cast<unsigned char*>(copy->pvData) + offset, psa->cbElements);
    }
    if (FAILED(hr)) {
        // Elements not reached are still zero, so this releases just the copies already made. The
        // copy has its own lock count of 0, even if the source is locked, so it is not refused.
        SafeArrayDestroy(copy);
        return hr;
    }
    *ppsaOut = copy;
    return S_OK;
}
