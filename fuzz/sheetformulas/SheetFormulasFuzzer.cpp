// Input: a text, one character per byte. As a "Formulas" list it reads, and
// what it writes back reads the same; as a cell's text it becomes a literal
// that evaluates back to exactly that text; no error mark reads as a number.

#include "addins/sheets/formulas/FormulaCellList.h"
#include "addins/sheets/formulas/FormulaText.h"
#include "platform/script/ExpressionEvaluator.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using rux::formulas::FormulaCellList;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        text += wchar_t(data[i]);

    const FormulaCellList cells = FormulaCellList::Parse(text);
    const std::wstring written = cells.Text();
    if (FormulaCellList::Parse(written).Text() != written || cells.Cells().size() > size / 2 + 1)
        std::abort();

    rux::formulas::PercentToNumber(text);
    // An error mark is never a number the evaluator's result could be taken for.
    if (rux::formulas::IsErrorMark(text) && rux::formulas::ReadsAsNumber(text))
        std::abort();
    if (!rux::formulas::ReadsAsNumber(text) && text.size() < rux::script::kMaxExpressionLength - 2) {
        const rux::script::ExpressionEvaluator evaluator;
        if (evaluator.Evaluate(rux::formulas::QuoteIfText(text)).ToText() != text)
            std::abort();
    }
    return 0;
}
