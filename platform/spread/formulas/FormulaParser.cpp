/*
 * Builds a formula tree by recursive descent, one method for each level of precedence, from
 * Comparison, the loosest, down to Primary. Primary goes back to Comparison for parentheses, and
 * Call does so for arguments. The methods share one read position, and each leaves it just after
 * what it consumed. A null node means failure: Fail has then recorded the message and place, and
 * the callers pass the null up without trying another reading. Run turns the outcome into either a
 * tree or an error text.
 */
#include "platform/spread/formulas/FormulaParser.h"

#include "platform/oleaut/text/CLocaleNumbers.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace rux::spread {

namespace {

// Deep nesting would exhaust the stack of the parser and of every walk over the
// tree; no real formula comes near these.
constexpr int kMaxDepth = 200;

// The "$" is let in so that "$A$1" reaches NameOrReference like any other word.
bool IsNameStart(wchar_t c)
{
    return std::iswalpha(c) || c == L'_' || c == L'$';
}

bool IsNamePart(wchar_t c)
{
    return std::iswalnum(c) || c == L'_' || c == L'.' || c == L'$';
}

// Splits "$AB$12" into its parts; false when it is not a cell name.
bool SplitCellName(std::wstring_view text, CellReference* reference)
{
    // Works through an optional "$", the letters, an optional "$" and the digits. The "$" flags
    // may be written even when the name is refused, but col and row are set only on success.
    std::size_t at = 0;
    reference->absoluteCol = at < text.size() && text[at] == L'$';
    if (reference->absoluteCol)
        ++at;
    std::int64_t col = 0;
    std::size_t letters = 0;
    // The bound of 128 keeps accented and other letters out, since the arithmetic on the next line
    // holds for A to Z only.
    while (at < text.size() && std::iswalpha(text[at]) && text[at] < 128) {
        // The letters are digits of base 26 that run from 1 to 26: AB is 1 * 26 + 2 = 28, and XFD
        // is 16384, the last column allowed.
        col = col * 26 + (std::towupper(text[at]) - L'A' + 1);
        ++at;
        if (++letters > 3)
            return false;
    }
    if (letters == 0)
        return false;
    reference->absoluteRow = at < text.size() && text[at] == L'$';
    if (reference->absoluteRow)
        ++at;
    std::int64_t row = 0;
    std::size_t digits = 0;
    while (at < text.size() && std::iswdigit(text[at])) {
        row = row * 10 + (text[at] - L'0');
        ++at;
        if (++digits > 7)
            return false;
    }
    // Characters left over refuse the name, so "A1B" is not a cell, and neither are "A0" and
    // "XFE1".
    if (digits == 0 || at != text.size() || col > kMaxFormulaColumn || row < 1 || row > kMaxFormulaRow)
        return false;
    reference->col = static_cast<std::int32_t>(col);
    reference->row = static_cast<std::int32_t>(row);
    return true;
}

// Good for one Run only, as the position, depth and error are not reset.
class Parser {
public:
    explicit Parser(std::wstring_view text) : text_(text) {}

    FormulaParseResult Run()
    {
        FormulaParseResult result;
        auto tree = Comparison();
        SkipBlanks();
        // A complete expression may end before the text does: "1 2" stops after the 1 and fails at
        // position 3.
        if (tree && at_ < text_.size())
            Fail(L"unexpected character");
        if (!error_.empty()) {
            result.error = error_ + L" at position " + std::to_wstring(errorAt_ + 1);
            return result;
        }
        result.tree = std::move(tree);
        return result;
    }

private:
    using Node = std::unique_ptr<FormulaNode>;

    // Keeps the first failure, the one closest to the cause. The null pointer it returns converts
    // to Node, so a parsing method can fail in a single return statement.
    std::nullptr_t Fail(const wchar_t* message)
    {
        if (error_.empty()) {
            error_ = message;
            errorAt_ = at_;
        }
        return nullptr;
    }

    void SkipBlanks()
    {
        while (at_ < text_.size() &&
               (text_[at_] == L' ' || text_[at_] == L'\t' || text_[at_] == L'\n' || text_[at_] == L'\r'))
            ++at_;
    }

    // Blanks are skipped even when the token does not match, so code that cares about adjacency,
    // such as the ":" of a range, looks at the text directly instead.
    bool Accept(std::wstring_view token)
    {
        SkipBlanks();
        if (text_.substr(at_, token.size()) == token) {
            at_ += token.size();
            return true;
        }
        return false;
    }

    // Sets the node's height from its children's; refuses a tree taller than the bound.
    Node Finish(Node node)
    {
        // The depth count does not see trees that grow in a loop: "1+1+1" adds a level for each
        // operator without nesting any calls. A chain of 1000 terms has height 1000 and passes,
        // one more term is refused. Leaves skip this method and keep the default height of 1.
        int height = 0;
        for (const auto& child : node->children)
            height = std::max<int>(height, child->height);
        if (height + 1 > kMaxFormulaHeight)
            return Fail(L"formula nested too deeply");
        node->height = static_cast<std::uint16_t>(height + 1);
        return node;
    }

    Node MakeBinary(std::wstring op, Node left, Node right)
    {
        auto node = std::make_unique<FormulaNode>();
        node->kind = FormulaNode::Kind::Binary;
        node->text = std::move(op);
        node->children.push_back(std::move(left));
        node->children.push_back(std::move(right));
        return Finish(std::move(node));
    }

    Node Comparison()
    {
        // Comparison and Unary both count, so a pair of parentheses costs two levels: 99 nested
        // pairs around a number reach 200 and pass, 100 pairs are refused.
        if (++depth_ > kMaxDepth)
            return Fail(L"formula nested too deeply");
        Node left = Concatenation();
        while (left) {
            // The two-character operators must come first. If "<" were tried before "<>", "A1<>2"
            // would lose its "<" and then fail on the ">".
            static constexpr std::wstring_view ops[] = {L"<>", L"<=", L">=", L"=", L"<", L">"};
            std::wstring_view found;
            for (std::wstring_view op : ops)
                if (Accept(op)) {
                    found = op;
                    break;
                }
            if (found.empty())
                break;
            Node right = Concatenation();
            if (!right)
                return nullptr;
            // The result becomes the left operand of the next round, which groups equal precedence
            // from the left, as in the other operator loops. A null from MakeBinary ends the loop
            // and is returned.
            left = MakeBinary(std::wstring(found), std::move(left), std::move(right));
        }
        --depth_;
        return left;
    }

    Node Concatenation()
    {
        // Additive supplies the operands, so "+" binds tighter than "&": "a"&1+2 joins "a" with 3.
        Node left = Additive();
        while (left && Accept(L"&")) {
            Node right = Additive();
            if (!right)
                return nullptr;
            left = MakeBinary(L"&", std::move(left), std::move(right));
        }
        return left;
    }

    Node Additive()
    {
        Node left = Multiplicative();
        while (left) {
            std::wstring op = Accept(L"+") ? L"+" : Accept(L"-") ? L"-" : L"";
            if (op.empty())
                break;
            Node right = Multiplicative();
            if (!right)
                return nullptr;
            left = MakeBinary(op, std::move(left), std::move(right));
        }
        return left;
    }

    Node Multiplicative()
    {
        Node left = Power();
        while (left) {
            std::wstring op = Accept(L"*") ? L"*" : Accept(L"/") ? L"/" : L"";
            if (op.empty())
                break;
            Node right = Power();
            if (!right)
                return nullptr;
            left = MakeBinary(op, std::move(left), std::move(right));
        }
        return left;
    }

    Node Power()
    {
        // Grouping from the left makes 2^3^2 equal to (2^3)^2 = 64. The operands come from Unary,
        // so a sign binds tighter than the power: -2^2 is (-2)^2, and 2^-1 needs no parentheses.
        Node left = Unary();
        while (left && Accept(L"^")) {
            Node right = Unary();
            if (!right)
                return nullptr;
            left = MakeBinary(L"^", std::move(left), std::move(right));
        }
        return left;
    }

    Node Unary()
    {
        if (++depth_ > kMaxDepth)
            return Fail(L"formula nested too deeply");
        Node result;
        std::wstring op = Accept(L"-") ? L"-" : Accept(L"+") ? L"+" : L"";
        if (!op.empty()) {
            // Calls itself so that signs can be stacked, as in "--1". The depth count above is
            // what limits such a run.
            Node operand = Unary();
            if (!operand)
                return nullptr;
            result = std::make_unique<FormulaNode>();
            result->kind = FormulaNode::Kind::Unary;
            result->text = op;
            result->children.push_back(std::move(operand));
            result = Finish(std::move(result));
        } else {
            result = Postfix();
        }
        --depth_;
        return result;
    }

    Node Postfix()
    {
        Node operand = Primary();
        // Each "%" wraps what came before it, so "50%%" is a percent of a percent.
        while (operand && Accept(L"%")) {
            auto node = std::make_unique<FormulaNode>();
            node->kind = FormulaNode::Kind::Percent;
            node->children.push_back(std::move(operand));
            operand = Finish(std::move(node));
        }
        return operand;
    }

    Node Primary()
    {
        SkipBlanks();
        if (at_ >= text_.size())
            return Fail(L"value expected");
        wchar_t c = text_[at_];
        if (c == L'(') {
            ++at_;
            Node inner = Comparison();
            if (!inner)
                return nullptr;
            if (!Accept(L")"))
                return Fail(L"\")\" expected");
            // Parentheses get no node of their own; the shape of the tree carries the grouping.
            return inner;
        }
        if (std::iswdigit(c) || c == L'.')
            return NumberLiteral();
        if (c == L'"')
            return TextLiteral();
        if (c == L'#')
            return ErrorLiteral();
        if (c == L'\'')
            return QuotedSheetReference();
        if (IsNameStart(c))
            return NameOrReference();
        return Fail(L"unexpected character");
    }

    Node NumberLiteral()
    {
        // The view need not end in a null character, which the conversion needs, so a piece is
        // copied. The limit keeps a long formula from being copied again for every number in it.
        std::wstring copy(text_.substr(at_, 64));
        wchar_t* end = nullptr;
        // Formulas are stored: their numbers have a point whatever the user's locale.
        double value = CLocaleWcstod(copy.c_str(), &end);
        if (end == copy.c_str())
            return Fail(L"number expected");
        at_ += static_cast<std::size_t>(end - copy.c_str());
        auto node = std::make_unique<FormulaNode>();
        node->kind = FormulaNode::Kind::Number;
        node->number = value;
        return node;
    }

    Node TextLiteral()
    {
        ++at_;
        std::wstring value;
        for (;;) {
            if (at_ >= text_.size())
                return Fail(L"closing quote expected");
            wchar_t c = text_[at_++];
            if (c == L'"') {
                // A doubled quote stands for one quote in the value, while a single one ends the
                // literal.
                if (at_ < text_.size() && text_[at_] == L'"') {
                    value += L'"';
                    ++at_;
                    continue;
                }
                break;
            }
            value += c;
        }
        auto node = std::make_unique<FormulaNode>();
        node->kind = FormulaNode::Kind::Text;
        node->text = std::move(value);
        return node;
    }

    Node ErrorLiteral()
    {
        // Lengths are tried from the shortest up, because nothing marks the end of the literal:
        // "#DIV/0!+1" matches at length 7 and leaves "+1" to the operators.
        for (std::size_t length = 2; length <= 8 && at_ + length <= text_.size(); ++length) {
            FormulaError error = ErrorFromText(text_.substr(at_, length));
            if (error != FormulaError::None) {
                at_ += length;
                auto node = std::make_unique<FormulaNode>();
                node->kind = FormulaNode::Kind::Error;
                node->error = error;
                return node;
            }
        }
        return Fail(L"unknown error value");
    }

    Node QuotedSheetReference()
    {
        // The start is the opening quote, so the recorded place covers the sheet name too and a
        // rewrite replaces the whole reference.
        std::size_t start = at_++;
        std::wstring sheet;
        for (;;) {
            if (at_ >= text_.size())
                return Fail(L"closing quote of the sheet name expected");
            wchar_t c = text_[at_++];
            if (c == L'\'') {
                if (at_ < text_.size() && text_[at_] == L'\'') {
                    sheet += L'\'';
                    ++at_;
                    continue;
                }
                break;
            }
            sheet += c;
        }
        if (at_ >= text_.size() || text_[at_] != L'!')
            return Fail(L"\"!\" expected after the sheet name");
        ++at_;
        return ReferenceAfterSheet(std::move(sheet), start);
    }

    std::wstring_view ReadName()
    {
        std::size_t start = at_;
        // May return an empty view, which SplitCellName refuses; that is how "Costs!" and "A1:"
        // fail.
        while (at_ < text_.size() && IsNamePart(text_[at_]))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    Node ReferenceAfterSheet(std::wstring sheet, std::size_t start)
    {
        CellReference first;
        if (!SplitCellName(ReadName(), &first))
            return Fail(L"cell reference expected after the sheet name");
        first.sheet = std::move(sheet);
        return RangeOrReference(std::move(first), start);
    }

    Node RangeOrReference(CellReference first, std::size_t start)
    {
        auto node = std::make_unique<FormulaNode>();
        node->kind = FormulaNode::Kind::Reference;
        node->first = first;
        if (at_ < text_.size() && text_[at_] == L':') {
            ++at_;
            CellReference last;
            if (!SplitCellName(ReadName(), &last))
                return Fail(L"cell reference expected after \":\"");
            // The second corner takes the sheet of the first, so Costs!A1:B2 lies wholly on Costs.
            // The corners stay in the order written, even for B2:A1.
            last.sheet = first.sheet;
            node->kind = FormulaNode::Kind::Range;
            node->last = last;
        }
        // Offsets into the parsed text: in "1+A1:B2" the range has start 2 and length 5.
        node->sourceStart = static_cast<std::uint32_t>(start);
        node->sourceLength = static_cast<std::uint32_t>(at_ - start);
        return node;
    }

    Node NameOrReference()
    {
        std::size_t start = at_;
        std::wstring_view name = ReadName();
        if (at_ < text_.size() && text_[at_] == L'!')
            return ++at_, ReferenceAfterSheet(std::wstring(name), start);
        std::wstring upper;
        for (wchar_t c : name)
            upper += static_cast<wchar_t>(std::towupper(c));
        std::size_t afterName = at_;
        SkipBlanks();
        // Must be tested before the cell name: LOG10 is also a valid cell, column 8509 and row 10,
        // and only the parenthesis makes it a call.
        if (at_ < text_.size() && text_[at_] == L'(')
            return Call(std::wstring(name));
        // Gives back the blanks skipped in search of "(", which would otherwise count towards the
        // length of the reference.
        at_ = afterName;
        CellReference reference;
        if (SplitCellName(name, &reference))
            return RangeOrReference(reference, start);
        auto node = std::make_unique<FormulaNode>();
        if (upper == L"TRUE" || upper == L"FALSE") {
            node->kind = FormulaNode::Kind::Boolean;
            node->number = upper == L"TRUE" ? 1.0 : 0.0;
            return node;
        }
        // A "$" belongs to cell references only, so "$$A1" is an error and not a name.
        if (name.find(L'$') != std::wstring_view::npos)
            return Fail(L"cell reference expected");
        node->kind = FormulaNode::Kind::Name;
        node->text = std::move(upper);
        return node;
    }

    Node Call(std::wstring name)
    {
        ++at_;
        auto node = std::make_unique<FormulaNode>();
        node->kind = FormulaNode::Kind::Call;
        node->text = std::move(name);
        // A call without arguments is a leaf, and its default height of 1 is already right.
        if (Accept(L")"))
            return node;
        for (;;) {
            // An argument cannot be left out: in "SUM(1,)" Primary meets the ")" and fails.
            Node argument = Comparison();
            if (!argument)
                return nullptr;
            node->children.push_back(std::move(argument));
            if (Accept(L")"))
                return Finish(std::move(node));
            if (!Accept(L",") && !Accept(L";"))
                return Fail(L"\",\" or \")\" expected");
        }
    }

    std::wstring_view text_;
    std::size_t at_ = 0;
    // Calls of Comparison and Unary now under way. Failing paths do not count it back down, since
    // the parse ends with them.
    int depth_ = 0;
    std::wstring error_;
    // Counted from 0; Run adds 1 for the message.
    std::size_t errorAt_ = 0;
};

} // namespace

// The tree holds copies and no views, so the text may go away afterwards. Its source offsets fit
// only this exact text. Empty text fails with "value expected".
FormulaParseResult ParseFormula(std::wstring_view text)
{
    return Parser(text).Run();
}

// A sheet prefix or a range is refused, and the outputs are left untouched on failure. The "$"
// marks are accepted but not reported.
bool ParseCellName(std::wstring_view text, std::int32_t* col, std::int32_t* row)
{
    CellReference reference;
    if (!SplitCellName(text, &reference))
        return false;
    *col = reference.col;
    *row = reference.row;
    return true;
}

} // namespace rux::spread
