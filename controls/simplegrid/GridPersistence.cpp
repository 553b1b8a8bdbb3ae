// The control's stored properties: loaded and saved through its own dispatch
// interface, as the property puts and gets would be called by a container.

#include "controls/simplegrid/PropertyStream.h"
#include "controls/simplegrid/RuxSimpleGridControl.h"

#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::simplegrid {

HRESULT RuxSimpleGridControl::GetClassID(CLSID* clsid)
{
    if (clsid == nullptr)
        return E_POINTER;
    *clsid = CLSID_RuxSimpleGridControl;
    return S_OK;
}

// The answer lies in the success code: S_OK means there are changes to save, S_FALSE that there
// are none.
HRESULT RuxSimpleGridControl::IsDirty()
{
    return dirty_ ? S_OK : S_FALSE;
}

// Starts a new control in place of Load. It sets only the extent, so the stored properties keep
// the values they already have.
HRESULT RuxSimpleGridControl::InitNew()
{
    extent_ = SIZE{LONG(DefaultExtent), LONG(DefaultExtent)};
    dirty_ = false;
    return S_OK;
}

HRESULT RuxSimpleGridControl::Load(IStream* stream)
{
    DWORD version = 0;
    if (HRESULT hr = ReadDword(stream, &version); FAILED(hr))
        return hr;
    // Equal and lower versions are read with this same layout; only a higher one is refused.
    if (version > GridStreamVersion)
        return E_FAIL;
    DWORD cx = 0;
    DWORD cy = 0;
    // Both halves go into locals first, so a stream that ends between them leaves extent_
    // unchanged.
    if (FAILED(ReadDword(stream, &cx)) || FAILED(ReadDword(stream, &cy)))
        return E_FAIL;
    extent_ = SIZE{LONG(cx), LONG(cy)};
    for (DISPID id : StoredPropertyIds) {
        CComVariant value;
        if (FAILED(ReadStoredValue(stream, &value)))
            return E_FAIL;
        // The put methods apply their own checks, so a stored column count of -1 fails here and
        // ends the load.
        if (FAILED(DispatchCall(static_cast<ISimpleGridControl*>(this), id, DISPATCH_PROPERTYPUT, &value, 1, nullptr)))
            return E_FAIL;
    }
    // Cleared last, because the puts above set dirty_ when a value changes.
    dirty_ = false;
    return S_OK;
}

HRESULT RuxSimpleGridControl::Save(IStream* stream, BOOL clearDirty)
{
    if (stream == nullptr)
        return E_POINTER;
    for (DWORD field : {GridStreamVersion, DWORD(extent_.cx), DWORD(extent_.cy)})
        if (HRESULT hr = WriteDword(stream, field); FAILED(hr))
            return hr;
    for (DISPID id : StoredPropertyIds) {
        CComVariant value;
        if (FAILED(DispatchCall(static_cast<ISimpleGridControl*>(this), id, DISPATCH_PROPERTYGET, nullptr, 0, &value)))
            return E_FAIL;
        if (HRESULT hr = WriteStoredValue(stream, value); FAILED(hr))
            return hr;
    }
    // Reached only when every write succeeded, so a failed save leaves the control dirty.
    if (clearDirty)
        dirty_ = false;
    return S_OK;
}

// Border and Editable take four bytes each and ColCount six: 26 with the header, within the bound
// of 30.
HRESULT RuxSimpleGridControl::GetSizeMax(ULARGE_INTEGER* size)
{
    if (size == nullptr)
        return E_POINTER;
    // Version and extent, then three variants of at most a type and four bytes.
    size->QuadPart = 12 + 3 * 6;
    return S_OK;
}

} // namespace rux::simplegrid
