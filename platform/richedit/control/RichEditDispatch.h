#pragma once
// The control's dispatch table: every member by dispatch id, with the name it
// answers to in GetIDsOfNames, its parameter counts and the handler that serves it.

#include "platform/oleaut/variant/Dispatch.h"

namespace rux::richedit {

class RichEditControl;
class RichEditCall;

using RichEditHandler = HRESULT (*)(RichEditControl& control, RichEditCall& call);

struct RichEditMemberEntry {
    DISPID id;
    const wchar_t* name;
    UINT required; // parameters the caller must give (a put's value counted)
    UINT count;    // parameters in all
    RichEditHandler handler;
};

const RichEditMemberEntry* FindRichEditMember(DISPID id);
const RichEditMemberEntry* FindRichEditMemberByName(const wchar_t* name);
// Every member, for tests and descriptions.
const RichEditMemberEntry* RichEditMembers(std::size_t* count);

} // namespace rux::richedit
