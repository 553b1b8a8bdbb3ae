#pragma once
// How the resource objects turn failures and missing objects into results.

#include "platform/base/HResult.h"

#include <new>

namespace rux::model {

// The operation's result; E_OUTOFMEMORY when it runs out of memory, E_FAIL for any other exception.
template <class Operation>
HRESULT GuardedCall(Operation&& operation)
{
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// Hands out object with a reference of the caller's own; null and E_FAIL when there is none.
template <class T>
HRESULT HandOutHeld(T* object, T** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = object;
    if (object == nullptr)
        return E_FAIL;
    object->AddRef();
    return S_OK;
}

} // namespace rux::model
