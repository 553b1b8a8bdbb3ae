#pragma once
// The control's dispatch table: every member by dispatch id, with the name it
// answers to in GetIDsOfNames and the handler that serves it. Ids that callers
// use without naming them keep a plain stored value under a descriptive name.

#include "platform/oleaut/variant/Dispatch.h"

namespace rux::spread {

class SpreadControl;
class SpreadCall;
struct SpreadMember;

using SpreadHandler = HRESULT (*)(SpreadControl& control, SpreadCall& call, const SpreadMember& member);

struct SpreadMember {
    DISPID id;
    const wchar_t* name;
    SpreadHandler handler;
    int detail; // what a shared handler works on (a style setting, a value type)
};

// The member with that id, null when the control has none.
const SpreadMember* FindSpreadMember(DISPID id);
// The member with that name, ignoring case; null when none.
const SpreadMember* FindSpreadMemberByName(const wchar_t* name);

} // namespace rux::spread
