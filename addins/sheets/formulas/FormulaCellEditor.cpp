#include "addins/sheets/formulas/FormulaCellEditor.h"

namespace rux::formulas {

FormulaCellEditor::FormulaCellEditor(const FormulaEvaluator& evaluator, const EnteredValueTypes& types)
    : evaluator_(evaluator), types_(types)
{
}

void FormulaCellEditor::EnterEditMode(IGrid*, LONG, LONG) {}

void FormulaCellEditor::LeaveEditMode(IGrid*, LONG, LONG, FormulaCellList&, const std::function<void()>&) {}

void FormulaCellEditor::WriteFormulaText(IGrid*, LONG, LONG, std::wstring_view) const {}

void FormulaCellEditor::SetFormulaResult(IGrid*, LONG, LONG, std::wstring_view) const {}

void FormulaCellEditor::StoreFormula(IGrid*, LONG, LONG, const std::wstring&, FormulaCellList&) const {}

} // namespace rux::formulas
