#include "addins/sheets/formulas/FormulaCellEditor.h"

#include "addins/sheets/formulas/FormulaText.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::formulas {

namespace {

CComVariant TextVariant(const std::wstring& text)
{
    return CComVariant(text.c_str());
}

std::wstring TextOf(const CComBSTR& text)
{
    return text.m_str != nullptr ? std::wstring(text.m_str, text.Length()) : std::wstring();
}

void PutCell(IGrid* sheet, LONG column, LONG row)
{
    sheet->put_Col(column);
    sheet->put_Row(row);
}

// What the cell was left with. The spreadsheet takes a typed "=..." as its own
// formula before the cell leaves edit mode and shows the value: then the
// formula is what was typed. The cell is the current one afterwards.
std::wstring TypedText(IGrid* sheet, LONG column, LONG row, bool* holdsFormula)
{
    PutCell(sheet, column, row);
    CComBSTR formula;
    sheet->get_Formula(&formula);
    *holdsFormula = formula.Length() > 0;
    if (*holdsFormula)
        return L"=" + TextOf(formula);
    CComVariant text;
    sheet->GetText(column, row, &text);
    return text.vt == VT_BSTR && text.bstrVal != nullptr ? std::wstring(text.bstrVal) : std::wstring();
}

} // namespace

FormulaCellEditor::FormulaCellEditor(const FormulaEvaluator& evaluator, const EnteredValueTypes& types)
    : evaluator_(evaluator), types_(types)
{
}

void FormulaCellEditor::EnterEditMode(IGrid* sheet, LONG column, LONG row)
{
    if (sheet == nullptr)
        return;
    PutCell(sheet, column, row);
    remembered_ = {};
    sheet->get_CellType(&remembered_.type);
    if (remembered_.type == CellTypeNumber)
        sheet->get_TypeNumberDecPlaces(&remembered_.decimals);
    if (remembered_.type == CellTypeDate)
        sheet->get_TypeDateFormat(&remembered_.dateFormat);
    if (remembered_.type == CellTypeEdit) {
        CComBSTR text;
        sheet->get_Text(&text);
        remembered_.wasEmptyText = text.Length() == 0;
    }
    sheet->put_CellType(CellTypeEdit);
    // The user edits the formula, not its value.
    CComBSTR note;
    sheet->get_CellNote(&note);
    std::wstring expression = TextOf(note);
    if (expression.empty()) {
        CComBSTR formula;
        sheet->get_Formula(&formula);
        expression = TextOf(formula);
    }
    if (expression.empty())
        return;
    CComVariant before;
    sheet->GetText(column, row, &before);
    // A formula the spreadsheet cannot read (a document's "A1 Mod 2") leaves the
    // cell as it was: the editor keeps it, so leaving the cell unchanged keeps it too.
    if (FAILED(sheet->SetText(column, row, TextVariant(L"=" + expression)))) {
        remembered_.unshownFormula = expression;
        remembered_.textBefore = before.vt == VT_BSTR && before.bstrVal != nullptr ? before.bstrVal : L"";
    }
}

void FormulaCellEditor::LeaveEditMode(IGrid* sheet, LONG column, LONG row, FormulaCellList& cells,
                                      const std::function<void()>& beforeFormula)
{
    if (sheet == nullptr)
        return;
    bool holdsFormula = false;
    std::wstring typed = TypedText(sheet, column, row, &holdsFormula);
    if (!remembered_.unshownFormula.empty() && !holdsFormula && typed == remembered_.textBefore)
        typed = L"=" + remembered_.unshownFormula;
    sheet->put_CellNote(CComBSTR(L""));
    // An empty formula put on a cell empties it: a typed value would be lost.
    if (holdsFormula)
        sheet->put_Formula(CComBSTR(L""));
    cells.Remove({column, row});
    sheet->put_CellType(remembered_.type);
    if (remembered_.type == CellTypeNumber)
        sheet->put_TypeNumberDecPlaces(remembered_.decimals);
    if (remembered_.type == CellTypeDate)
        sheet->put_TypeDateFormat(remembered_.dateFormat);
    if (remembered_.wasEmptyText)
        types_.TypeEnteredValue(sheet, typed);
    if (!typed.empty() && typed[0] == L'=') {
        sheet->put_Text(CComBSTR(L""));
        if (typed.size() == 1)
            return; // a lone "=" leaves an empty cell and no formula
        if (beforeFormula)
            beforeFormula();
        StoreFormula(sheet, column, row, typed.substr(1), cells);
        return;
    }
    CComBSTR text;
    sheet->get_Text(&text);
    if (text.Length() == 0)
        sheet->put_CellType(CellTypeEdit);
}

void FormulaCellEditor::StoreFormula(IGrid* sheet, LONG column, LONG row, const std::wstring& expression,
                                     FormulaCellList& cells) const
{
    const CComBSTR text(std::wstring_view{expression});
    sheet->put_CellNote(text);
    sheet->put_CellType(evaluator_.FormulaResultType(sheet, expression));
    sheet->put_Formula(text);
    cells.Add({column, row});
    sheet->ReCalcCell(column, row);
    PutCell(sheet, column, row);
    CComBSTR formula;
    CComBSTR value;
    sheet->get_Formula(&formula);
    sheet->get_Text(&value);
    // The spreadsheet computed it: a numeric result of the evaluator becomes the cell's
    // result. Where it has no value or only its error mark, the evaluator's text is
    // what the cell shows.
    if (formula.Length() == 0 || value.Length() == 0)
        WriteFormulaText(sheet, column, row, expression);
    else if (!IsErrorMark(TextOf(value)))
        SetFormulaResult(sheet, column, row, expression);
    else
        ReplaceErrorMark(sheet, column, row, expression);
}

void FormulaCellEditor::ReplaceErrorMark(IGrid* sheet, LONG column, LONG row, std::wstring_view expression) const
{
    const std::wstring result = evaluator_.EvaluateFormula(expression);
    // Neither computes it: the mark stays, so the cell shows that its formula failed.
    if (result.empty())
        return;
    // The text takes the spreadsheet's formula off the cell; the note and the list keep it.
    PutCell(sheet, column, row);
    sheet->put_Text(CComBSTR(std::wstring_view{result}));
}

void FormulaCellEditor::WriteFormulaText(IGrid* sheet, LONG column, LONG row, std::wstring_view expression) const
{
    const std::wstring result = evaluator_.EvaluateFormula(expression);
    PutCell(sheet, column, row);
    sheet->put_Text(CComBSTR(std::wstring_view{result}));
}

void FormulaCellEditor::SetFormulaResult(IGrid* sheet, LONG column, LONG row, std::wstring_view expression) const
{
    std::wstring result = evaluator_.EvaluateFormula(expression);
    PutCell(sheet, column, row);
    if (result.empty())
        return;
    if (const std::size_t comma = result.find(L','); comma != std::wstring::npos)
        result[comma] = L'.';
    double number = 0;
    if (!ReadsAsNumber(result, &number))
        return;
    sheet->put_CellType(CellTypeNumber);
    CComVariant value;
    value.vt = VT_R8;
    value.dblVal = number;
    sheet->CFSetResult(value);
}

} // namespace rux::formulas
