#pragma once
// Calls a member of an object through IDispatch::Invoke, as event sources and
// late-bound callers do.

#include "platform/oleaut/variant/Dispatch.h"

// `arguments` holds `count` arguments last first (arguments[0] is the last one);
// they are only lent to the callee. A property put or putref passes the last
// argument as the named argument DISPID_PROPERTYPUT. `result` may be null.
// E_POINTER for a null target.
HRESULT DispatchCall(IDispatch* target, DISPID dispid, WORD flags, VARIANT* arguments, UINT count, VARIANT* result);

// The parameters DispatchCall passes: a put names its last argument DISPID_PROPERTYPUT through putId.
DISPPARAMS DispatchParams(WORD flags, VARIANT* arguments, UINT count, DISPID* putId);
// An Invoke's answer as DispatchCall gives it: an exception's own code, its texts freed.
HRESULT DispatchResult(HRESULT hr, EXCEPINFO& exception);
