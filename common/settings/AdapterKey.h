#pragma once
// A document adapter's key under the main program's Adapters key (machine
// hive): the program loads every adapter named there, by its ProgID.

#include "platform/base/HResult.h"

namespace rux::common {

// Makes the adapter's empty key anew; SELFREG_E_CLASS when it cannot be made.
HRESULT RegisterAdapterKey(const wchar_t* progId);
// Removes the adapter's key; a missing key is no error.
void UnregisterAdapterKey(const wchar_t* progId);

} // namespace rux::common
