#pragma once
// A parsed expression: the tree the evaluator walks. Parsing checks the
// syntax and the bounds (length, nesting, size); names are resolved only when
// the tree is evaluated.

#include "platform/script/ExpressionTokens.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rux::script {

// The bounds of one expression.
inline constexpr std::size_t kMaxExpressionLength = 65536;
inline constexpr int kMaxExpressionDepth = 64;
inline constexpr std::size_t kMaxExpressionNodes = 4096;

struct ExpressionNode {
    enum class Kind { Literal, Name, Negate, Binary, Call } kind = Kind::Literal;
    ScriptValue value;                                     // of a literal
    std::wstring name;                                     // a name or function as written, or an operator sign
    std::vector<std::unique_ptr<ExpressionNode>> operands; // operands or arguments
};

// Raises ScriptError for a syntax error or an expression over the bounds.
std::unique_ptr<ExpressionNode> ParseExpression(std::wstring_view text);

} // namespace rux::script
