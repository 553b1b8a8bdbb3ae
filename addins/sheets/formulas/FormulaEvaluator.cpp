#include "addins/sheets/formulas/FormulaEvaluator.h"

namespace rux::formulas {

FormulaEvaluator::FormulaEvaluator(IScriptControl* script, IGrids* sheets, ICustomNamesMap* names)
    : script_(script), sheets_(sheets), names_(names)
{
}

std::wstring FormulaEvaluator::EvaluateFormula(std::wstring_view) const
{
    return {};
}

std::wstring FormulaEvaluator::RunCalculateStatement(std::wstring_view) const
{
    return {};
}

CellTypeConstants FormulaEvaluator::FormulaResultType(IGrid*, std::wstring_view) const
{
    return CellTypeEdit;
}

bool FormulaEvaluator::CustomName(const std::wstring&, std::wstring*) const
{
    return false;
}

bool FormulaEvaluator::CellValue(const std::wstring&, std::wstring*, CellTypeConstants*) const
{
    return false;
}

int FormulaEvaluator::TokenKind(const std::wstring&) const
{
    return 0;
}

} // namespace rux::formulas
