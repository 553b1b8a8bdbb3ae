/*
 * Turns an expression's tokens into a tree by recursive descent, one function for each strength of
 * binding. Control runs from the loosest binary level down through signs and powers to literals,
 * names and parentheses, which start again at the loosest level. The functions share one position
 * in the token list, and each leaves it behind what it has read. Limits on text length, node count
 * and nesting depth bound the work, and passing one of them throws.
 */
#include "platform/script/ExpressionTree.h"

#include <cwctype>

namespace rux::script {

namespace {

using NodePtr = std::unique_ptr<ExpressionNode>;

// Binary operators from the loosest to the tightest binding; each level is left-associative.
const std::vector<std::vector<std::wstring>>& BinaryLevels()
{
    static const std::vector<std::vector<std::wstring>> levels = {
        {L"=", L"<>", L"<", L">", L"<=", L">="}, {L"&"}, {L"+", L"-"}, {L"MOD"}, {L"\\"}, {L"*", L"/"},
    };
    return levels;
}

class Parser {
public:
    explicit Parser(std::vector<ExpressionToken> tokens) : tokens_(std::move(tokens)) {}

    NodePtr ParseWhole()
    {
        NodePtr node = Binary(0);
        // Tokens left over after a complete expression are an error, as in "1 2" or "1)".
        if (Current().kind != ExpressionToken::Kind::End)
            throw ScriptErrors::SyntaxError();
        return node;
    }

private:
    // The position stays within the list because the End token matches no sign or operand and so
    // is never passed.
    const ExpressionToken& Current() const { return tokens_[position_]; }

    bool IsOperator(std::wstring_view sign) const
    {
        return Current().kind == ExpressionToken::Kind::Operator && Current().text == sign;
    }

    void Expect(std::wstring_view sign)
    {
        if (!IsOperator(sign))
            throw ScriptErrors::SyntaxError();
        ++position_;
    }

    NodePtr Make(ExpressionNode::Kind kind)
    {
        // Depth alone does not bound a long chain such as 1+1+1, which grows in a loop, so nodes
        // are counted as well.
        if (++nodes_ > kMaxExpressionNodes)
            throw ScriptErrors::TooComplex();
        auto node = std::make_unique<ExpressionNode>();
        node->kind = kind;
        return node;
    }

    // Guards each descent that nesting can repeat: parentheses, arguments, signs.
    struct Descent {
        explicit Descent(int& depth) : depth_(depth)
        {
            if (++depth_ > kMaxExpressionDepth)
                throw ScriptErrors::TooComplex();
        }
        // Leaving the scope gives the level back, so the limit applies to nesting and not to the
        // total number of parentheses.
        ~Descent() { --depth_; }
        int& depth_;
    };

    NodePtr Binary(std::size_t level)
    {
        if (level == BinaryLevels().size())
            return Unary();
        NodePtr left = Binary(level + 1);
        while (Current().kind == ExpressionToken::Kind::Operator && IsLevelSign(level, Current().text)) {
            NodePtr node = Make(ExpressionNode::Kind::Binary);
            node->name = Current().text;
            ++position_;
            node->operands.push_back(std::move(left));
            // Reading the right operand one level tighter leaves further signs of this level to
            // the loop, which groups them from the left: 8-3-2 becomes (8-3)-2, which is 3.
            node->operands.push_back(Binary(level + 1));
            left = std::move(node);
        }
        return left;
    }

    static bool IsLevelSign(std::size_t level, const std::wstring& sign)
    {
        for (const std::wstring& s : BinaryLevels()[level])
            if (s == sign)
                return true;
        return false;
    }

    // A sign binds looser than "^": -2^2 is -(2^2).
    NodePtr Unary()
    {
        if (IsOperator(L"-") || IsOperator(L"+")) {
            Descent descent(depth_);
            const bool negate = IsOperator(L"-");
            ++position_;
            NodePtr operand = Unary();
            // A plus sign leaves no node, so it does not check that its operand is a number.
            if (!negate)
                return operand;
            NodePtr node = Make(ExpressionNode::Kind::Negate);
            node->operands.push_back(std::move(operand));
            return node;
        }
        return Power();
    }

    NodePtr Power()
    {
        NodePtr left = Primary();
        // Powers group from the left as well: 2^3^2 is (2^3)^2, which is 64.
        while (IsOperator(L"^")) {
            ++position_;
            NodePtr node = Make(ExpressionNode::Kind::Binary);
            node->name = L"^";
            node->operands.push_back(std::move(left));
            node->operands.push_back(Exponent());
            left = std::move(node);
        }
        return left;
    }

    // The right operand of "^" may carry its own sign: 2^-2.
    NodePtr Exponent()
    {
        if (IsOperator(L"-") || IsOperator(L"+")) {
            Descent descent(depth_);
            const bool negate = IsOperator(L"-");
            ++position_;
            NodePtr operand = Exponent();
            if (!negate)
                return operand;
            NodePtr node = Make(ExpressionNode::Kind::Negate);
            node->operands.push_back(std::move(operand));
            return node;
        }
        // Returning a primary rather than a power leaves a following "^" to the loop in Power, so
        // 2^-2^2 is (2^-2)^2.
        return Primary();
    }

    NodePtr Primary()
    {
        // The reference stays valid while the position moves, as the token list does not change
        // during parsing.
        const ExpressionToken& token = Current();
        if (token.kind == ExpressionToken::Kind::Literal) {
            NodePtr node = Make(ExpressionNode::Kind::Literal);
            node->value = token.value;
            ++position_;
            return node;
        }
        if (token.kind == ExpressionToken::Kind::Name)
            return NameOrCall();
        if (IsOperator(L"(")) {
            Descent descent(depth_);
            ++position_;
            NodePtr inner = Binary(0);
            Expect(L")");
            return inner;
        }
        throw ScriptErrors::SyntaxError();
    }

    NodePtr NameOrCall()
    {
        const std::wstring name = Current().text;
        ++position_;
        // Without a parenthesis it is a plain name; whether that means a constant, a function or
        // Empty is settled on evaluation.
        if (!IsOperator(L"(")) {
            NodePtr node = Make(ExpressionNode::Kind::Name);
            node->name = name;
            return node;
        }
        Descent descent(depth_);
        ++position_;
        NodePtr node = Make(ExpressionNode::Kind::Call);
        node->name = name;
        // An empty argument list is allowed, but a comma must be followed by an expression, so
        // "Abs(1,)" is an error.
        if (!IsOperator(L")")) {
            node->operands.push_back(Binary(0));
            while (IsOperator(L",")) {
                ++position_;
                node->operands.push_back(Binary(0));
            }
        }
        Expect(L")");
        return node;
    }

    std::vector<ExpressionToken> tokens_;
    std::size_t position_ = 0;
    std::size_t nodes_ = 0;
    int depth_ = 0;
};

} // namespace

NodePtr ParseExpression(std::wstring_view text)
{
    // The length is checked before any token is made, which also bounds the size of the token
    // list.
    if (text.size() > kMaxExpressionLength)
        throw ScriptErrors::TooComplex();
    return Parser(TokenizeExpression(text)).ParseWhole();
}

} // namespace rux::script
