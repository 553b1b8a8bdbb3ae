/*
 * Encodes and decodes VARIANTs as a 16-bit type tag followed by the value. WriteVariant and
 * ReadVariant deal with the outer by-reference layer, then recurse through the value, array and
 * plain-variant helpers with a depth that bounds the nesting. The two directions mirror each
 * other, so a change to what one writes needs the same change in what the other reads. Write
 * errors come back as an HRESULT; read errors stay in the reader, and ReadVariant then clears
 * whatever was built.
 */
#include "platform/bridge/VariantWire.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/SafeArray.h"
#include "platform/oleaut/variant/VarTypeInfo.h"

#include <cstring>
#include <vector>

namespace bridge {

namespace {

constexpr UINT kMaxDimensions = 8;

// The bytes of a value of a fixed-size type; 0 for the others.
size_t ScalarSize(VARTYPE vt)
{
    // These hold pointers or a nested VARIANT, whose raw bytes mean nothing in another process, so
    // they are kept off the byte-copy path.
    if (vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH || vt == VT_VARIANT)
        return 0;
    return rux::ValueSize(vt);
}

bool IsObjectType(VARTYPE vt)
{
    return vt == VT_UNKNOWN || vt == VT_DISPATCH;
}

// Element types an array may have.
bool IsElementType(VARTYPE vt)
{
    return ScalarSize(vt) != 0 || vt == VT_BSTR || vt == VT_VARIANT || IsObjectType(vt);
}

// Decides which tags may cross. A bare VT_VARIANT is accepted by reference or as an array element,
// while VT_EMPTY and VT_NULL have no value to point at and are refused with VT_BYREF.
bool IsKnownType(VARTYPE vt)
{
    const VARTYPE base = vt & ~(VT_BYREF | VT_ARRAY);
    if ((vt & VT_ARRAY) != 0)
        return IsElementType(base);
    if (base == VT_VARIANT)
        return (vt & VT_BYREF) != 0;
    if (base == VT_EMPTY || base == VT_NULL)
        return (vt & VT_BYREF) == 0;
    return IsElementType(base);
}

// Sends the low byte first: a VT_I2 of 0x1234 goes out as 34 12. The size must be at most 8, the
// width of bits, and the copy into its low bytes relies on a little-endian host.
void WriteScalar(WireWriter& writer, const void* value, size_t size)
{
    uint64_t bits = 0;
    std::memcpy(&bits, value, size);
    for (size_t i = 0; i < size; ++i)
        writer.U8(uint8_t(bits >> (8 * i)));
}

void ReadScalar(WireReader& reader, void* value, size_t size)
{
    uint64_t bits = 0;
    for (size_t i = 0; i < size; ++i)
        bits |= uint64_t(reader.U8()) << (8 * i);
    std::memcpy(value, &bits, size);
}

HRESULT WriteValue(WireWriter& writer, VARTYPE vt, const void* value, ObjectMarshaller& marshaller, int depth);
void ReadValue(WireReader& reader, VARTYPE vt, void* value, ObjectMarshaller& marshaller, int depth);

// Reads what WritePlainVariant wrote. A tag with VT_BYREF fails the reader, since a nested value
// is sent without references.
void ReadPlainVariant(WireReader& reader, VARIANT* value, ObjectMarshaller& marshaller, int depth)
{
    VariantInit(value);
    const uint16_t tag = reader.U16();
    if (reader.Failed())
        return;
    if ((tag & VT_BYREF) != 0 || !IsKnownType(tag)) {
        reader.Fail("type " + std::to_string(tag) + " does not cross as a value");
        return;
    }
    if (tag != VT_EMPTY && tag != VT_NULL)
        ReadValue(reader, tag, &value->llVal, marshaller, depth);
    // Set last, and also after a failed read, so that clearing the value releases any part already
    // built.
    value->vt = tag;
}

// A value held in a VARIANT, never by reference: the tag, then the value.
HRESULT WritePlainVariant(WireWriter& writer, const VARIANT& v, ObjectMarshaller& marshaller, int depth)
{
    // From depth 0 an array of VARIANTs adds two per level, one for the array and one for its
    // element. The elements of a fourth nested array are at depth 8 and pass; those of a fifth
    // would be at 10 and are refused.
    if (depth > kMaxNesting || (v.vt & VT_BYREF) != 0 || !IsKnownType(v.vt))
        return DISP_E_BADVARTYPE;
    writer.U16(v.vt);
    if (v.vt == VT_EMPTY || v.vt == VT_NULL)
        return S_OK;
    return WriteValue(writer, v.vt, &v.llVal, marshaller, depth);
}

HRESULT WriteArray(WireWriter& writer, SAFEARRAY* array, VARTYPE element, ObjectMarshaller& marshaller, int depth)
{
    // Zero dimensions stand for a null array, which is why a real array with none is refused
    // below.
    if (array == nullptr) {
        writer.U16(0);
        return S_OK;
    }
    // The array's own element type must agree with the VARIANT's tag, because the receiver decodes
    // the elements by that tag.
    VARTYPE stored = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(array, &stored)) || stored != element || !IsElementType(element))
        return DISP_E_BADVARTYPE;
    const UINT dims = SafeArrayGetDim(array);
    if (dims == 0 || dims > kMaxDimensions)
        return DISP_E_BADVARTYPE;
    writer.U16(uint16_t(dims));
    size_t total = 1;
    for (UINT d = 1; d <= dims; ++d) {
        LONG lower = 0, upper = 0;
        SafeArrayGetLBound(array, d, &lower);
        SafeArrayGetUBound(array, d, &upper);
        // Widened to 64 bits so that the subtraction cannot overflow. Bounds 1 to 3 give 3
        // elements, and an empty dimension with bounds 0 to -1 gives 0.
        const uint32_t count = uint32_t(int64_t(upper) - lower + 1);
        writer.U32(count);
        writer.I32(lower);
        total *= count;
    }
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        return DISP_E_ARRAYISLOCKED;
    // Elements go out in memory order, which the receiver fills in the same way. An error ends the
    // loop but not the function, so the array is still unlocked.
    HRESULT hr = S_OK;
    for (size_t i = 0; i < total && SUCCEEDED(hr); ++i)
        hr = WriteValue(writer, element, static_cast<const char*>(data) + i * array->cbElements, marshaller, depth);
    SafeArrayUnaccessData(array);
    return hr;
}

HRESULT WriteValue(WireWriter& writer, VARTYPE vt, const void* value, ObjectMarshaller& marshaller, int depth)
{
    if ((vt & VT_ARRAY) != 0)
        return WriteArray(writer, *static_cast<SAFEARRAY* const*>(value), vt & ~VT_ARRAY, marshaller, depth + 1);
    if (const size_t size = ScalarSize(vt)) {
        WriteScalar(writer, value, size);
        return S_OK;
    }
    switch (vt) {
    case VT_BSTR: WriteBstr(writer, *static_cast<const BSTR*>(value)); return S_OK;
    case VT_UNKNOWN:
    case VT_DISPATCH: return marshaller.WriteObject(writer, *static_cast<IUnknown* const*>(value), vt == VT_DISPATCH);
    case VT_VARIANT: return WritePlainVariant(writer, *static_cast<const VARIANT*>(value), marshaller, depth + 1);
    default: return DISP_E_BADVARTYPE;
    }
}

// Stores an owned reference, or null. For VT_DISPATCH the pointer must be the IDispatch itself, so
// the reference to the original object is exchanged for the queried one.
void ReadObject(WireReader& reader, VARTYPE vt, void* value, ObjectMarshaller& marshaller)
{
    IUnknown* object = marshaller.ReadObject(reader);
    if (object != nullptr && vt == VT_DISPATCH) {
        IDispatch* dispatch = nullptr;
        if (FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
            reader.Fail("an object passed as VT_DISPATCH has no IDispatch");
        object->Release();
        object = dispatch;
    }
    *static_cast<IUnknown**>(value) = object;
}

SAFEARRAY* ReadArray(WireReader& reader, VARTYPE element, ObjectMarshaller& marshaller, int depth)
{
    const uint16_t dims = reader.U16();
    if (reader.Failed() || dims == 0)
        return nullptr;
    if (dims > kMaxDimensions || !IsElementType(element)) {
        reader.Fail("an array of " + std::to_string(dims) + " dimensions of type " + std::to_string(element) +
                    " does not cross");
        return nullptr;
    }
    std::vector<SAFEARRAYBOUND> bounds(dims);
    uint64_t total = 1;
    for (SAFEARRAYBOUND& bound : bounds) {
        bound.cElements = reader.U32();
        bound.lLbound = reader.I32();
        // Checked after each dimension, before anything is allocated. The total so far is at most
        // 2^24 and a count is below 2^32, so the product stays below 2^56 and cannot wrap.
        total *= bound.cElements;
        // Every element takes at least one byte of the message.
        if (total > kMaxArrayElements || total > reader.Left()) {
            reader.Fail("an array of more elements than the message holds or than " +
                        std::to_string(kMaxArrayElements));
            return nullptr;
        }
    }
    if (reader.Failed())
        return nullptr;
    // The bounds are in the order they were sent, dimension 1 first, as SafeArrayCreate expects
    // them.
    SAFEARRAY* array = SafeArrayCreate(element, dims, bounds.data());
    if (array == nullptr) {
        reader.Fail("no memory for an array of " + std::to_string(total) + " elements");
        return nullptr;
    }
    char* data = static_cast<char*>(array->pvData);
    // After a failure the partly filled array is still returned; the caller stores it, so that
    // clearing the outer VARIANT destroys it.
    for (uint64_t i = 0; i < total && !reader.Failed(); ++i)
        ReadValue(reader, element, data + i * array->cbElements, marshaller, depth);
    return array;
}

void ReadValue(WireReader& reader, VARTYPE vt, void* value, ObjectMarshaller& marshaller, int depth)
{
    // The sender's bytes decide how deep this recursion goes, so the limit protects the stack.
    if (depth > kMaxNesting) {
        reader.Fail("values nested deeper than " + std::to_string(kMaxNesting));
        return;
    }
    if ((vt & VT_ARRAY) != 0) {
        *static_cast<SAFEARRAY**>(value) = ReadArray(reader, vt & ~VT_ARRAY, marshaller, depth + 1);
        return;
    }
    if (const size_t size = ScalarSize(vt)) {
        ReadScalar(reader, value, size);
        return;
    }
    switch (vt) {
    case VT_BSTR: *static_cast<BSTR*>(value) = ReadBstr(reader); return;
    case VT_UNKNOWN:
    case VT_DISPATCH: ReadObject(reader, vt, value, marshaller); return;
    case VT_VARIANT: ReadPlainVariant(reader, static_cast<VARIANT*>(value), marshaller, depth + 1); return;
    default: reader.Fail("type " + std::to_string(vt) + " does not cross"); return;
    }
}

} // namespace

// VT_VARIANT gives 0 here, as it is neither an owning type nor a scalar.
size_t ValueSize(VARTYPE vt)
{
    if (IsOwningType(vt))
        return sizeof(void*);
    return ScalarSize(vt);
}

// A VT_VARIANT gives false although its content may own something; an array counts when its
// element type can cross.
bool IsOwningType(VARTYPE vt)
{
    return (vt & VT_ARRAY) != 0 ? IsElementType(vt & ~VT_ARRAY) : vt == VT_BSTR || IsObjectType(vt);
}

// A reference is sent as its target: VT_BYREF | VT_I4 (0x4003) pointing at 7 becomes 03 40 07 00
// 00 00. On failure the writer may already hold the tag and part of the value.
HRESULT WriteVariant(WireWriter& writer, const VARIANT& value, ObjectMarshaller& marshaller)
{
    if ((value.vt & VT_BYREF) == 0)
        return WritePlainVariant(writer, value, marshaller, 0);
    if (value.byref == nullptr)
        return E_POINTER;
    const VARTYPE base = value.vt & ~VT_BYREF;
    if (!IsKnownType(value.vt))
        return DISP_E_BADVARTYPE;
    writer.U16(value.vt);
    // A referenced VARIANT carries its own tag after the outer one, and starts at depth 1 on both
    // sides.
    if (base == VT_VARIANT)
        return WritePlainVariant(writer, *value.pvarVal, marshaller, 1);
    return WriteValue(writer, base, value.byref, marshaller, 0);
}

void ReadVariant(WireReader& reader, VARIANT* value, ObjectMarshaller& marshaller, VARTYPE* sentAs)
{
    VariantInit(value);
    const uint16_t tag = reader.U16();
    if (reader.Failed())
        return;
    if (!IsKnownType(tag)) {
        reader.Fail("type " + std::to_string(tag) + " does not cross");
        return;
    }
    // Set before the value is read, so it is filled in even when the value itself turns out bad.
    if (sentAs != nullptr)
        *sentAs = tag;
    const VARTYPE vt = tag & ~VT_BYREF;
    if (vt == VT_VARIANT) {
        ReadPlainVariant(reader, value, marshaller, 1);
    } else {
        if (vt != VT_EMPTY && vt != VT_NULL)
            ReadValue(reader, vt, &value->llVal, marshaller, 0);
        value->vt = vt;
    }
    if (reader.Failed())
        VariantClear(value);
}

} // namespace bridge
