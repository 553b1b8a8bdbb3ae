/*
 * Turns cell references back into formula text and gathers the references of a parsed tree, which
 * is what rewriting a formula in place needs. The text follows the parser's own syntax, so it can
 * be parsed again.
 */
#include "platform/spread/formulas/FormulaNode.h"

#include <algorithm>

#include <cwctype>

namespace rux::spread {

namespace {

// A leading digit needs quotes because the parser would start a number there, and a character such
// as the blank in "My sheet" would end the bare name.
bool NeedsQuotes(const std::wstring& sheet)
{
    if (sheet.empty() || std::iswdigit(sheet[0]))
        return true;
    for (wchar_t c : sheet)
        if (!std::iswalnum(c) && c != L'_')
            return true;
    return false;
}

std::wstring ReferenceTextImpl(const CellReference& reference, bool withSheet)
{
    std::wstring text;
    if (withSheet && !reference.sheet.empty()) {
        if (NeedsQuotes(reference.sheet)) {
            text += L'\'';
            // An apostrophe inside the quotes is doubled, which the parser's QuotedSheetReference
            // undoes.
            for (wchar_t c : reference.sheet) {
                text += c;
                if (c == L'\'')
                    text += L'\'';
            }
            text += L'\'';
        } else {
            text += reference.sheet;
        }
        text += L'!';
    }
    if (reference.absoluteCol)
        text += L'$';
    text += ColumnLetters(reference.col);
    if (reference.absoluteRow)
        text += L'$';
    text += std::to_wstring(reference.row);
    return text;
}

} // namespace

std::wstring ColumnLetters(std::int32_t col)
{
    std::wstring letters;
    while (col > 0) {
        // The letters have no zero, hence the minus one: 28 gives 27 % 26 = 1, a B, then 27 / 26 =
        // 1, an A, together AB.
        int digit = (col - 1) % 26;
        letters.insert(letters.begin(), static_cast<wchar_t>(L'A' + digit));
        col = (col - 1) / 26;
    }
    return letters;
}

std::wstring ReferenceText(const CellReference& reference, bool withSheet)
{
    return ReferenceTextImpl(reference, withSheet);
}

std::vector<const FormulaNode*> ReferencesFromTheEnd(const FormulaNode& root)
{
    std::vector<const FormulaNode*> references;
    // An explicit stack instead of recursion, so a tall tree costs no call depth.
    std::vector<const FormulaNode*> pending{&root};
    while (!pending.empty()) {
        const FormulaNode* node = pending.back();
        pending.pop_back();
        if (node->kind == FormulaNode::Kind::Reference || node->kind == FormulaNode::Kind::Range)
            references.push_back(node);
        for (const auto& child : node->children)
            pending.push_back(child.get());
    }
    std::sort(references.begin(), references.end(),
              [](const FormulaNode* a, const FormulaNode* b) { return a->sourceStart > b->sourceStart; });
    return references;
}

} // namespace rux::spread
