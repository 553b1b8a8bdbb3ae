#pragma once
// Late-bound calls into the project program by dispatch id. A failure keeps
// the program's own description of it, for telling the user why an export
// ended early.

#include "platform/oleaut/variant/ComVariant.h"
#include "platform/oleaut/variant/Dispatch.h"

#include <initializer_list>
#include <string>

namespace rux::planferry {

// A VARIANT for an optional argument left out.
VARIANT OmittedArgument();

// Calls the member with the arguments in the order of the member's
// parameters (first first). On failure `why` gets the program's description,
// or a text naming the member and the code.
HRESULT CallProject(IDispatch* target, DISPID dispid, WORD flags, std::initializer_list<VARIANT> arguments,
                    CComVariant* result, std::wstring& why);

} // namespace rux::planferry
