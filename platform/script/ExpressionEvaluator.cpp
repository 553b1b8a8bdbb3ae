/*
 * Computes the value of an expression by walking its tree from the leaves up: operands are
 * evaluated first and their values handed to the operator and function helpers. Text is parsed
 * into a tree that lives for just that evaluation. Errors leave the recursion as exceptions, so
 * there is no partial result. The clock is the only state and is fixed at construction.
 */
#include "platform/script/ExpressionEvaluator.h"

#include "platform/script/ScriptFunctions.h"
#include "platform/script/ScriptOperators.h"

#include "platform/oleaut/text/OleDate.h"

namespace rux::script {

double LocalNow()
{
    return LocalNowAsOleDate();
}

// Calling an empty std::function throws, so a missing clock is replaced here once and needs no
// check later.
ExpressionEvaluator::ExpressionEvaluator(Clock clock) : clock_(clock ? std::move(clock) : Clock(&LocalNow)) {}

ScriptValue ExpressionEvaluator::Evaluate(std::wstring_view text) const
{
    return Evaluate(*ParseExpression(text));
}

ScriptValue ExpressionEvaluator::Evaluate(const ExpressionNode& node) const
{
    switch (node.kind) {
    case ExpressionNode::Kind::Literal: return node.value;
    case ExpressionNode::Kind::Name: return Name(node);
    case ExpressionNode::Kind::Negate: return Negate(Evaluate(*node.operands[0]));
    case ExpressionNode::Kind::Binary:
        // Both operands are evaluated whatever the operator, so an error in either one surfaces.
        return ApplyBinary(node.name, Evaluate(*node.operands[0]), Evaluate(*node.operands[1]));
    case ExpressionNode::Kind::Call: return Call(node);
    }
    throw ScriptErrors::SyntaxError();
}

ScriptValue ExpressionEvaluator::Name(const ExpressionNode& node) const
{
    const std::wstring upper = UpperName(node.name);
    if (upper == L"TRUE" || upper == L"FALSE")
        return ScriptValue::Boolean(upper == L"TRUE");
    // A function without parentheses is called without arguments (Date, or a count error).
    if (IsScriptFunction(upper))
        return CallScriptFunction(upper, {}, clock_());
    return {}; // Empty, and so is any name the language does not know
}

ScriptValue ExpressionEvaluator::Call(const ExpressionNode& node) const
{
    if (!IsScriptFunction(node.name))
        throw ScriptErrors::TypeMismatch(node.name);
    std::vector<ScriptValue> arguments;
    arguments.reserve(node.operands.size());
    for (const auto& operand : node.operands)
        arguments.push_back(Evaluate(*operand));
    // Only Date gets the real time; other functions are passed 0. A new function that depends on
    // the time must be added to this test.
    const bool needsClock = UpperName(node.name) == L"DATE";
    return CallScriptFunction(node.name, arguments, needsClock ? clock_() : 0);
}

} // namespace rux::script
