#pragma once
// What the variant layer knows about each type tag: whether a VARIANT may
// carry it and how many bytes one value of it takes.

#include "platform/oleaut/variant/Variant.h"

#include <cstddef>

namespace rux {

// Bytes of one value of a base type (no VT_ARRAY or VT_BYREF); 0 for types
// without a value of their own (EMPTY, NULL) and for unknown types.
std::size_t ValueSize(VARTYPE baseType);

// True for a tag a VARIANT may carry: a value type, or a value type or
// VT_VARIANT with VT_ARRAY and/or VT_BYREF.
bool IsValidVariantType(VARTYPE vt);

// A copy keeping the byte length; null for null. E_OUTOFMEMORY when it cannot be made.
HRESULT CopyBstr(BSTR text, BSTR* copy);

IUnknown* AddedReference(IUnknown* unknown);

} // namespace rux
