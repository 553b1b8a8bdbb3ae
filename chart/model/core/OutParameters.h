#pragma once
// Writing the out parameters of the model's COM members.

#include "platform/base/HResult.h"

namespace rux::model {

// Writes value to out; E_POINTER for a null out pointer.
template <class T>
HRESULT WriteOut(T value, T* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = value;
    return S_OK;
}

// Hands out an interface with a reference of the caller's own (null stays null).
template <class T>
HRESULT HandOutCounted(T* object, T** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = object;
    if (object != nullptr)
        object->AddRef();
    return S_OK;
}

} // namespace rux::model
