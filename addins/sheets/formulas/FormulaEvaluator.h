#pragma once
// Evaluating a user-sheet formula a second time, beside the spreadsheet's own
// engine: custom names and cell references are replaced by their values
// (numbers bare, texts as string literals, "25%" as 0.25), and the expression
// goes to the expression evaluator through its script-control object. The
// result is the evaluator's text of the value, empty when the expression fails.
// Formulas come with documents: nothing of them is run as code.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/script/ScriptControlIdentity.h"

#include <string>
#include <string_view>

namespace rux::formulas {

class FormulaEvaluator {
public:
    // Any of the three may be null: no evaluation, no cell values, no custom names.
    FormulaEvaluator(IScriptControl* script, IGrids* sheets, ICustomNamesMap* names);

    // The expression with names and references replaced, evaluated; empty on any failure.
    std::wstring EvaluateFormula(std::wstring_view expression) const;
    // The expression handed to the evaluator as it is; empty on any failure.
    std::wstring RunCalculateStatement(std::wstring_view expression) const;
    // The cell type a formula's result takes: Date for DATE/TODAY or a date cell,
    // Number for the sheet functions (SUM, PROJECTCOST, ...) or a number cell,
    // Currency for a currency cell, else Edit. The sheet's Col and Row stay as they were.
    CellTypeConstants FormulaResultType(IGrid* sheet, std::wstring_view expression) const;

    IScriptControl* Script() const { return script_; }

private:
    // The value a token stands for: a custom name's value when it names one.
    bool CustomName(const std::wstring& token, std::wstring* value) const;
    // The text of the cell a reference names; false when it names none.
    bool CellValue(const std::wstring& reference, std::wstring* value, CellTypeConstants* type) const;
    int TokenKind(const std::wstring& token) const;

    CComPtr<IScriptControl> script_;
    CComPtr<IGrids> sheets_;
    CComPtr<ICustomNamesMap> names_;
};

} // namespace rux::formulas
