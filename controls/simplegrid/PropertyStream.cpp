/*
 * Turns numbers and small variants into little-endian bytes on a COM stream and back, so the
 * stored form does not depend on the machine's byte order. Reads go through ReadExact and writes
 * through WriteLittleEndian, and both treat a short transfer as a failure. The variant functions
 * put a two-byte type before the value, and that type decides how many bytes follow.
 */
#include "controls/simplegrid/PropertyStream.h"

#include <cstring>

namespace rux::simplegrid {

namespace {

// Bytes 10 07 00 00 give 0x710. The bits are gathered in the unsigned type and the sign comes back
// with the final cast: FF FF read as SHORT is -1.
template <class Value>
Value FromLittleEndian(const std::uint8_t* bytes)
{
    std::make_unsigned_t<Value> value = 0;
    for (std::size_t index = 0; index < sizeof(Value); ++index)
        value |= std::make_unsigned_t<Value>(bytes[index]) << (8 * index);
    return Value(value);
}

template <class Value>
HRESULT WriteLittleEndian(ISequentialStream* stream, Value value)
{
    std::uint8_t bytes[sizeof(Value)];
    const auto bits = std::make_unsigned_t<Value>(value);
    for (std::size_t index = 0; index < sizeof(Value); ++index)
        bytes[index] = std::uint8_t(bits >> (8 * index));
    ULONG written = 0;
    const HRESULT hr = stream->Write(bytes, ULONG(sizeof(Value)), &written);
    if (FAILED(hr))
        return hr;
    return written == sizeof(Value) ? S_OK : E_FAIL;
}

} // namespace

HRESULT ReadExact(ISequentialStream* stream, void* buffer, ULONG count)
{
    if (stream == nullptr)
        return E_POINTER;
    ULONG read = 0;
    const HRESULT hr = stream->Read(buffer, count, &read);
    if (FAILED(hr))
        return hr;
    // A stream may report success for fewer bytes, so the count has to be compared as well.
    return read == count ? S_OK : E_FAIL;
}

HRESULT ReadDword(ISequentialStream* stream, DWORD* value)
{
    std::uint8_t bytes[4];
    const HRESULT hr = ReadExact(stream, bytes, 4);
    if (SUCCEEDED(hr))
        *value = FromLittleEndian<DWORD>(bytes);
    return hr;
}

HRESULT WriteDword(ISequentialStream* stream, DWORD value)
{
    return WriteLittleEndian(stream, value);
}

HRESULT ReadStoredValue(ISequentialStream* stream, VARIANT* value)
{
    std::uint8_t typeBytes[2];
    if (HRESULT hr = ReadExact(stream, typeBytes, 2); FAILED(hr))
        return E_FAIL;
    const VARTYPE type = FromLittleEndian<VARTYPE>(typeBytes);
    std::uint8_t bytes[4];
    switch (type) {
    case VT_BOOL:
    case VT_I2:
        if (FAILED(ReadExact(stream, bytes, 2)))
            return E_FAIL;
        // Only the type and the value are set, so the caller must pass an empty variant. VT_BOOL
        // can use iVal because its value shares the same two bytes of the union.
        value->vt = type;
        value->iVal = FromLittleEndian<SHORT>(bytes);
        return S_OK;
    case VT_I4:
        if (FAILED(ReadExact(stream, bytes, 4)))
            return E_FAIL;
        value->vt = VT_I4;
        value->lVal = FromLittleEndian<LONG>(bytes);
        return S_OK;
    default: return E_FAIL;
    }
}

HRESULT WriteStoredValue(ISequentialStream* stream, const VARIANT& value)
{
    switch (value.vt) {
    case VT_BOOL:
    case VT_I2:
        if (HRESULT hr = WriteLittleEndian<VARTYPE>(stream, value.vt); FAILED(hr))
            return hr;
        return WriteLittleEndian<SHORT>(stream, value.iVal);
    case VT_I4:
        if (HRESULT hr = WriteLittleEndian<VARTYPE>(stream, value.vt); FAILED(hr))
            return hr;
        return WriteLittleEndian<LONG>(stream, value.lVal);
    // Other types are refused before any byte is written.
    default: return E_FAIL;
    }
}

} // namespace rux::simplegrid
