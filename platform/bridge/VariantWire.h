#pragma once
// VARIANTs as the bridge's messages carry them: the type tag, then the value.
// A by-reference VARIANT is written as its type with VT_BYREF and the value it
// points at. Texts that are valid Unicode cross as UTF-8, any other BSTR (an
// odd byte count, a lone surrogate) as its bytes, so both arrive unchanged.
// Object references are written and read by the connection's marshaller.

#include "platform/bridge/WireReader.h"
#include "platform/bridge/WireWriter.h"
#include "platform/oleaut/variant/Dispatch.h"

namespace bridge {

// An object as a message names it: the bus name of the process that owns it
// and the id that process gave it.
struct ObjectReference {
    std::string owner;
    uint64_t id = 0;
};

void WriteObjectReference(WireWriter& writer, const ObjectReference* reference);
// False for a null reference or a bad one (the reader has failed then).
bool ReadObjectReference(WireReader& reader, ObjectReference& reference);

class ObjectMarshaller {
public:
    virtual ~ObjectMarshaller() = default;
    // Writes a reference to object (which may be null) for the message's receiver;
    // asDispatch: object is the IDispatch of the interface the caller passed.
    virtual HRESULT WriteObject(WireWriter& writer, IUnknown* object, bool asDispatch) = 0;
    // Reads a reference: the object with a reference for the caller, or null
    // for a null reference; a bad reference fails the reader.
    virtual IUnknown* ReadObject(WireReader& reader) = 0;
};

// Bounds on what a message may ask the receiver to build.
inline constexpr size_t kMaxTextBytes = 64u << 20;
inline constexpr uint32_t kMaxArrayElements = 16u << 20;
inline constexpr int kMaxNesting = 8;

// DISP_E_BADVARTYPE for a type that does not cross.
HRESULT WriteVariant(WireWriter& writer, const VARIANT& value, ObjectMarshaller& marshaller);
// Reads into *value (which holds nothing yet). The value read never has
// VT_BYREF; *sentAs is the type as the sender passed it (VT_BYREF | VT_VARIANT
// for a reference to a VARIANT). On a bad message the reader has failed and
// *value is VT_EMPTY.
void ReadVariant(WireReader& reader, VARIANT* value, ObjectMarshaller& marshaller, VARTYPE* sentAs = nullptr);

// The bytes a value of vt takes where a by-reference VARIANT points (pointers
// for texts, objects and arrays); 0 for a type that does not cross.
size_t ValueSize(VARTYPE vt);
// Whether a value of vt owns what it points at (texts, objects, arrays).
bool IsOwningType(VARTYPE vt);

void WriteBstr(WireWriter& writer, BSTR text);
// Null for a null BSTR; a bad one fails the reader.
BSTR ReadBstr(WireReader& reader);

} // namespace bridge
