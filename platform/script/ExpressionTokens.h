#pragma once
// Splitting an expression into tokens: numbers, "texts" (quotes doubled),
// #dates#, names and the operator signs. Names and keywords are compared
// without regard to case.

#include "platform/script/ScriptValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace rux::script {

struct ExpressionToken {
    enum class Kind { Literal, Name, Operator, End } kind = Kind::End;
    ScriptValue value; // of a literal
    std::wstring text; // a name as written, or an operator sign ("<=", "Mod" as "MOD")
};

// Raises ScriptError for a malformed literal or a character the language has no use for.
std::vector<ExpressionToken> TokenizeExpression(std::wstring_view text);

} // namespace rux::script
