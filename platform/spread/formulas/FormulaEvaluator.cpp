/*
 * Walks a formula tree for one cell and reduces it to a single value. Evaluate enters through
 * Value, which bounds the depth, and NodeValue picks the work for the node's kind; operators,
 * names and calls return to Value for their operands. Errors travel as ordinary values, so each
 * step looks for them before it uses an operand. Cells, name definitions and custom functions come
 * from the context, while built-in functions receive the evaluator itself and call back into it.
 * The values of names are kept as long as the evaluator lives.
 */
#include "platform/spread/formulas/FormulaEvaluator.h"

#include "platform/oleaut/text/ShownNumbers.h"
#include "platform/spread/formulas/FormulaFunctions.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <optional>

namespace rux::spread {

namespace {

// Levels of formula and name trees one evaluation may descend; within what the stack holds.
constexpr int kMaxEvaluationDepth = 3000;

// Gives -1, 0 or 1 by the codes of the upper-cased characters, not by a language's sorting rules.
// When one text begins the other, the shorter comes first: "ab" against "ABC" agrees for two
// characters, then gives -1.
int CompareTextsIgnoringCase(const std::wstring& left, const std::wstring& right)
{
    std::size_t length = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < length; ++i) {
        wint_t a = std::towupper(left[i]);
        wint_t b = std::towupper(right[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

// Order of kinds when values of different kinds are compared: numbers, texts, truth values.
int KindRank(const CellValue& value)
{
    // Empty and error values would also rank 0, but Compare replaces the first and returns the
    // second before it asks for a rank.
    switch (value.kind) {
    case CellValue::Kind::Text: return 1;
    case CellValue::Kind::Boolean: return 2;
    default: return 0;
    }
}

} // namespace

// The context is held by reference and must outlive the evaluator. The sheet serves references
// that name none; the column and row are only passed on to custom functions.
FormulaEvaluator::FormulaEvaluator(FormulaContext& context, int sheet, std::int32_t col, std::int32_t row)
    : context_(context), sheet_(sheet), col_(col), row_(row)
{
}

CellValue FormulaEvaluator::Evaluate(const FormulaNode& node)
{
    // An empty value becomes 0 only at this outermost step. Within the tree it stays empty, so
    // that & can still read it as an empty text and Compare can match it to the other side.
    CellValue result = Value(node);
    return result.IsEmpty() ? CellValue::FromNumber(0.0) : result;
}

bool FormulaEvaluator::ToNumber(const CellValue& value, double* number, CellValue* error)
{
    // On success *error is left alone, and on failure *number is, so callers can start with an
    // empty error and return it as soon as this gives false.
    switch (value.kind) {
    case CellValue::Kind::Empty: *number = 0.0; return true;
    case CellValue::Kind::Number:
    case CellValue::Kind::Boolean: *number = value.number; return true;
    case CellValue::Kind::Error: *error = value; return false;
    case CellValue::Kind::Text: {
        // A text as the user typed it, with the user's decimal mark, blanks around it allowed.
        if (const std::optional<double> parsed = ReadTypedNumber(value.text)) {
            *number = *parsed;
            return true;
        }
        *error = CellValue::FromError(FormulaError::Value);
        return false;
    }
    }
    return false;
}

// An error turns into its visible text here, so a caller that should pass errors on must test for
// them first, as Binary does for &.
std::wstring FormulaEvaluator::ToText(const CellValue& value)
{
    switch (value.kind) {
    case CellValue::Kind::Empty: return {};
    case CellValue::Kind::Number: return GeneralNumberText(value.number);
    case CellValue::Kind::Text: return value.text;
    case CellValue::Kind::Boolean: return value.number != 0.0 ? L"TRUE" : L"FALSE";
    case CellValue::Kind::Error: return ErrorText(value.error);
    }
    return {};
}

CellValue FormulaEvaluator::Value(const FormulaNode& node)
{
    // Trees are bounded when parsed, but names can chain them: the whole walk is bounded too.
    if (depth_ >= kMaxEvaluationDepth)
        return CellValue::FromError(FormulaError::Number);
    // Counts the levels now open, not the nodes visited, hence the matching decrement. Recursion
    // has to come through Value, as a direct call of NodeValue would escape the bound.
    ++depth_;
    CellValue result = NodeValue(node);
    --depth_;
    return result;
}

CellValue FormulaEvaluator::NodeValue(const FormulaNode& node)
{
    switch (node.kind) {
    case FormulaNode::Kind::Number: return CellValue::FromNumber(node.number);
    case FormulaNode::Kind::Text: return CellValue::FromText(node.text);
    case FormulaNode::Kind::Boolean: return CellValue::FromBoolean(node.number != 0.0);
    case FormulaNode::Kind::Error: return CellValue::FromError(node.error);
    case FormulaNode::Kind::Reference: {
        int sheet = context_.ResolveSheet(node.first.sheet, sheet_);
        if (sheet < 0)
            return CellValue::FromError(FormulaError::Reference);
        return context_.ValueAt(sheet, node.first.col, node.first.row);
    }
    // A range has no single value; only ForEachValue can read one. A1:A3+1 therefore ends as a
    // Value error, which Arithmetic hands on from its left operand.
    case FormulaNode::Kind::Range: return CellValue::FromError(FormulaError::Value);
    case FormulaNode::Kind::Name: return NameValue(node);
    case FormulaNode::Kind::Unary: {
        CellValue operand = Value(*node.children[0]);
        double number = 0.0;
        CellValue error;
        if (!ToNumber(operand, &number, &error))
            return error;
        // A leading plus changes no sign but still converts: + before the text "5" gives the
        // number 5.
        return CellValue::FromNumber(node.text == L"-" ? -number : number);
    }
    case FormulaNode::Kind::Percent: {
        double number = 0.0;
        CellValue error;
        if (!ToNumber(Value(*node.children[0]), &number, &error))
            return error;
        return CellValue::FromNumber(number / 100.0);
    }
    case FormulaNode::Kind::Binary: return Binary(node);
    case FormulaNode::Kind::Call: return Call(node);
    }
    return CellValue::FromError(FormulaError::Value);
}

// Anything but a bare range is worked out and visited exactly once, even when it is empty.
// Failures reach visit as error values too, so the visitor has to check for them.
void FormulaEvaluator::ForEachValue(const FormulaNode& node, const std::function<void(const CellValue&)>& visit)
{
    if (node.kind != FormulaNode::Kind::Range) {
        visit(Value(node));
        return;
    }
    int sheet = context_.ResolveSheet(node.first.sheet, sheet_);
    if (sheet < 0) {
        visit(CellValue::FromError(FormulaError::Reference));
        return;
    }
    // Only the cells that exist are visited, however large the range.
    CellBlock block{std::min(node.first.col, node.last.col), std::min(node.first.row, node.last.row),
                    std::max(node.first.col, node.last.col), std::max(node.first.row, node.last.row)};
    // The corners were sorted above, so B3:A1 covers the same cells as A1:B3.
    context_.ForEachValueIn(sheet, block, visit);
}

CellValue FormulaEvaluator::Binary(const FormulaNode& node)
{
    // Both sides are worked out before the operator is looked at, and where both are errors the
    // left one is the result.
    CellValue left = Value(*node.children[0]);
    CellValue right = Value(*node.children[1]);
    const std::wstring& op = node.text;
    if (op == L"&") {
        if (left.IsError())
            return left;
        if (right.IsError())
            return right;
        return CellValue::FromText(ToText(left) + ToText(right));
    }
    if (op == L"=" || op == L"<>" || op == L"<" || op == L">" || op == L"<=" || op == L">=")
        return Compare(op, left, right);
    return Arithmetic(op, left, right);
}

CellValue FormulaEvaluator::Arithmetic(const std::wstring& op, const CellValue& left, const CellValue& right)
{
    double a = 0.0;
    double b = 0.0;
    CellValue error;
    // The right side is converted only if the left one succeeded, so error holds the leftmost
    // failure.
    if (!ToNumber(left, &a, &error) || !ToNumber(right, &b, &error))
        return error;
    if (op == L"+")
        return CellValue::FromNumber(a + b);
    if (op == L"-")
        return CellValue::FromNumber(a - b);
    if (op == L"*")
        return CellValue::FromNumber(a * b);
    // An empty cell reads as 0, so dividing by one gives this error as well.
    if (op == L"/")
        return b == 0.0 ? CellValue::FromError(FormulaError::DivideByZero) : CellValue::FromNumber(a / b);
    if (op == L"^") {
        // std::pow would answer 1 for 0^0; here it is a Number error.
        if (a == 0.0 && b == 0.0)
            return CellValue::FromError(FormulaError::Number);
        return CellValue::FromNumber(std::pow(a, b));
    }
    return CellValue::FromError(FormulaError::Value);
}

CellValue FormulaEvaluator::Compare(const std::wstring& op, const CellValue& left, const CellValue& right)
{
    if (left.IsError())
        return left;
    if (right.IsError())
        return right;
    // An empty cell compares as the empty text with texts and as 0 with anything else.
    CellValue a = left.IsEmpty() ? (right.IsText() ? CellValue::FromText(L"") : CellValue::FromNumber(0)) : left;
    // Tests the already replaced left side: with two empty cells a has become 0, so b becomes 0
    // too and they compare equal.
    CellValue b = right.IsEmpty() ? (a.IsText() ? CellValue::FromText(L"") : CellValue::FromNumber(0)) : right;
    int order = 0;
    // Values of different kinds are ordered by kind alone, without conversion: the text "1" is
    // greater than the number 5, since rank 1 stands above rank 0.
    if (KindRank(a) != KindRank(b))
        order = KindRank(a) < KindRank(b) ? -1 : 1;
    else if (a.IsText())
        order = CompareTextsIgnoringCase(a.text, b.text);
    else
        order = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    // The last branch stands for >=, as Binary lets only the six comparison operators through.
    bool result = op == L"="    ? order == 0
                  : op == L"<>" ? order != 0
                  : op == L"<"  ? order < 0
                  : op == L">"  ? order > 0
                  : op == L"<=" ? order <= 0
                                : order >= 0;
    return CellValue::FromBoolean(result);
}

CellValue FormulaEvaluator::NameValue(const FormulaNode& node)
{
    const FormulaNode* definition = context_.NameDefinition(node.text);
    if (definition == nullptr)
        return CellValue::FromError(FormulaError::Name);
    // Each name is worked out once per evaluation; a name met again while it is
    // being worked out is defined through itself.
    auto [entry, added] = names_.try_emplace(node.text);
    // An entry without a value is still being worked out. If a name is defined as itself plus 1,
    // the inner use finds the empty entry and gives Circular, which the addition returns as the
    // result of the whole name.
    if (!added)
        return entry->second ? *entry->second : CellValue::FromError(FormulaError::Circular);
    // The definition is worked out with this evaluator's own sheet, so a reference in it that
    // names no sheet points to the sheet of the calling formula.
    CellValue result = Value(*definition);
    // Errors are kept like other results, so a failing name is not worked out again.
    names_[node.text] = result;
    return result;
}

CellValue FormulaEvaluator::Call(const FormulaNode& node)
{
    // Built-in functions come first, so a custom function cannot replace one of the same name.
    // They receive the unevaluated tree, which lets IF leave a branch alone.
    if (std::optional<CellValue> builtin = CallBuiltinFunction(node, *this))
        return *builtin;
    std::wstring upper;
    for (wchar_t c : node.text)
        upper += static_cast<wchar_t>(std::towupper(c));
    if (!context_.IsCustomFunction(upper))
        return CellValue::FromError(FormulaError::Name);
    std::vector<CellValue> arguments;
    // Unlike the built-ins, a custom function gets all its arguments worked out beforehand; an
    // error among them is handed over as a value and does not stop the call.
    for (const auto& child : node.children)
        arguments.push_back(Value(*child));
    // The upper-case spelling served only for the lookup; the host receives the name as the
    // formula writes it.
    return context_.CallCustomFunction(node.text, arguments, sheet_, col_, row_);
}

} // namespace rux::spread
