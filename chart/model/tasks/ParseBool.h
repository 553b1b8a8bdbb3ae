#pragma once
// Boolean values of template documents: "1" or "true" and "0" or "false",
// exactly as written.

#include "platform/com/WinTypes.h"
#include "platform/oleaut/Bstr.h"

// True when the text was understood; flag is then VARIANT_TRUE or VARIANT_FALSE, else left as it was.
bool ParseBool(BSTR text, VARIANT_BOOL& flag);
