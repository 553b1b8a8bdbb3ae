#pragma once
// The edit-mode handling of a user-sheet cell: entering edit mode shows the
// formula ("=A1+A2") instead of its value; leaving it stores a typed formula
// as the cell's note and spreadsheet formula, records the cell in the sheet's
// formula list and shows the result, or types a plain value by the locale.
// The cell's type, decimals and date format before editing are remembered
// from one entry to the next exit.

#include "addins/sheets/formulas/EnteredValueTypes.h"
#include "addins/sheets/formulas/FormulaCellList.h"
#include "addins/sheets/formulas/FormulaEvaluator.h"

#include <functional>
#include <string>

namespace rux::formulas {

class FormulaCellEditor {
public:
    // Both are kept by reference and outlive the editor.
    FormulaCellEditor(const FormulaEvaluator& evaluator, const EnteredValueTypes& types);

    // The cell enters edit mode (mode 1).
    void EnterEditMode(IGrid* sheet, LONG column, LONG row);
    // The cell leaves edit mode (any other mode). beforeFormula runs before a typed
    // formula is stored (the add-in applies its custom names there when pending).
    void LeaveEditMode(IGrid* sheet, LONG column, LONG row, FormulaCellList& cells,
                       const std::function<void()>& beforeFormula = {});

    // The evaluated result as the cell's text (empty when the evaluation fails).
    void WriteFormulaText(IGrid* sheet, LONG column, LONG row, std::wstring_view expression) const;
    // A numeric evaluated result as the spreadsheet's result of the cell (a Number cell).
    void SetFormulaResult(IGrid* sheet, LONG column, LONG row, std::wstring_view expression) const;

private:
    struct RememberedState {
        CellTypeConstants type = CellTypeEdit;
        SHORT decimals = 0;
        LONG dateFormat = 0;
        bool wasEmptyText = false;
        std::wstring unshownFormula; // the cell's formula the spreadsheet refused to show
        std::wstring textBefore;     // the cell's text when that happened
    };
    void StoreFormula(IGrid* sheet, LONG column, LONG row, const std::wstring& expression,
                      FormulaCellList& cells) const;
    // The evaluator's text in place of the spreadsheet's error mark; the mark stays when the evaluator fails too.
    void ReplaceErrorMark(IGrid* sheet, LONG column, LONG row, std::wstring_view expression) const;

    const FormulaEvaluator& evaluator_;
    const EnteredValueTypes& types_;
    RememberedState remembered_;
};

} // namespace rux::formulas
