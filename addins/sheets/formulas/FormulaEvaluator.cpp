/*
 * Computes a formula through the script control and works out the cell type its result needs. Both
 * tasks walk the expression alike: ForEachPiece cuts it at operators, SplitBlanks isolates the
 * token, and CustomName and then CellValue resolve it. EvaluateFormula puts the values back
 * between the unchanged operators and hands the text to RunCalculateStatement, while
 * FormulaResultType keeps only the highest TokenKind. The script control carries its function from
 * one run to the next, so each run resets it first.
 */
#include "addins/sheets/formulas/FormulaEvaluator.h"

#include "addins/sheets/formulas/FormulaText.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <algorithm>
#include <cwctype>

namespace rux::formulas {

namespace {

// One piece of a formula between operators: the blanks around it and the name or reference inside.
struct Token {
    // The blanks are views into the expression and must not outlive it; the core is a copy because
    // the lookups take a std::wstring.
    std::wstring_view leading;
    std::wstring core;
    std::wstring_view trailing;
};

Token SplitBlanks(std::wstring_view piece)
{
    const std::size_t first = piece.find_first_not_of(L" \t");
    // A piece of blanks only goes wholly into leading. Its empty core matches no name or cell, so
    // the piece passes through as typed.
    if (first == std::wstring_view::npos)
        return {piece, {}, {}};
    const std::size_t last = piece.find_last_not_of(L" \t");
    return {piece.substr(0, first), std::wstring(piece.substr(first, last + 1 - first)), piece.substr(last + 1)};
}

// Calls visit(piece, separator) for each piece between operators, the last with no separator.
template <class Visit>
void ForEachPiece(std::wstring_view text, Visit visit)
{
    // "SUM(A1,A2)" gives the pieces SUM, A1, A2 and an empty one after the closing bracket. That
    // last visit is still made, with L'\0' as its separator.
    std::size_t position = 0;
    while (true) {
        const std::size_t separator = FindOperator(text, position);
        const std::size_t end = separator == std::wstring_view::npos ? text.size() : separator;
        visit(text.substr(position, end - position), separator == std::wstring_view::npos ? L'\0' : text[separator]);
        if (separator == std::wstring_view::npos)
            return;
        position = separator + 1;
    }
}

// Typed text: a single quote opens and closes a text as a double quote does.
std::wstring TypedText(std::wstring_view text)
{
    std::wstring out(text);
    std::replace(out.begin(), out.end(), L'\'', L'"');
    return out;
}

std::wstring Upper(const std::wstring& text)
{
    std::wstring upper = text;
    for (wchar_t& c : upper)
        c = wchar_t(std::towupper(wint_t(c)));
    return upper;
}

} // namespace

FormulaEvaluator::FormulaEvaluator(IScriptControl* script, IGrids* sheets, ICustomNamesMap* names)
    : script_(script), sheets_(sheets), names_(names)
{
}

bool FormulaEvaluator::CustomName(const std::wstring& token, std::wstring* value) const
{
    // On false, value is left untouched. Callers rely on this: they fill it with the token
    // beforehand and go on with the token when it is no custom name.
    if (names_ == nullptr || token.empty())
        return false;
    CComBSTR found;
    // A missing name answers S_FALSE with nothing written: only S_OK names one.
    if (names_->GetParameter(CComBSTR(std::wstring_view(token)), &found) != S_OK)
        return false;
    *value = std::wstring(found.m_str != nullptr ? found.m_str : L"", found.Length());
    return true;
}

bool FormulaEvaluator::CellValue(const std::wstring& reference, std::wstring* value, CellTypeConstants* type) const
{
    if (sheets_ == nullptr || reference.empty())
        return false;
    CComBSTR text;
    CellTypeConstants cellType = CellTypeEdit;
    // Both outputs are written only after the lookup succeeded, so a failed one leaves the
    // caller's defaults in place.
    if (FAILED(sheets_->GetCellValueType(CComBSTR(std::wstring_view(reference)), &text, &cellType)))
        return false;
    *value = std::wstring(text.m_str != nullptr ? text.m_str : L"", text.Length());
    if (type != nullptr)
        *type = cellType;
    return true;
}

std::wstring FormulaEvaluator::EvaluateFormula(std::wstring_view expression) const
{
    // Values are inserted as literals of their own; only the typed text has its quotes turned.
    std::wstring text;
    ForEachPiece(expression, [&](std::wstring_view piece, wchar_t separator) {
        const Token token = SplitBlanks(piece);
        std::wstring value = token.core;
        const bool named = CustomName(token.core, &value);
        std::wstring cell;
        std::wstring replacement;
        // A custom name may stand for a reference, so the cell lookup uses the resolved value.
        // With Rate naming B2 and B2 showing "25%", the token becomes 0.25. If no cell text is
        // found, the name's own value is inserted; a token that is neither stays as typed.
        if (CellValue(value, &cell, nullptr) && !cell.empty())
            replacement = QuoteIfText(PercentToNumber(cell));
        else if (named)
            replacement = QuoteIfText(value);
        if (replacement.empty())
            text += TypedText(piece);
        else
            text += TypedText(token.leading) + replacement + TypedText(token.trailing);
        if (separator != L'\0')
            text += separator;
    });
    return RunCalculateStatement(text);
}

std::wstring FormulaEvaluator::RunCalculateStatement(std::wstring_view expression) const
{
    if (expression.empty() || script_ == nullptr)
        return {};
    std::wstring code(ScriptCode::ExpressionFunctionStart);
    code += expression;
    code += ScriptCode::ExpressionFunctionEnd;
    // A failed compilation leaves the empty function in force, which gives "".
    script_->AddCode(CComBSTR(ScriptCode::EmptyFunction));
    // The order matters: the empty function must be in place before this code is added, or an
    // expression that does not compile would run the previous formula's function and return its
    // result.
    script_->AddCode(CComBSTR(std::wstring_view(code)));
    script_->ExecuteStatement(CComBSTR(ScriptCode::RunStatement));
    const auto evalText = [this](std::wstring_view text) {
        CComVariant result;
        // Only a string result counts. A failed call or another variant type reads as empty text,
        // which callers treat as no value.
        if (FAILED(script_->Eval(CComBSTR(text), &result)) || result.vt != VT_BSTR || result.bstrVal == nullptr)
            return std::wstring();
        return std::wstring(result.bstrVal, SysStringLen(result.bstrVal));
    };
    // A statement that failed shows itself by a non-empty error description, so this is checked
    // before the result is read.
    if (!evalText(ScriptCode::ErrorDescription).empty()) {
        evalText(ScriptCode::ErrorNumber);
        return {};
    }
    return evalText(ScriptCode::Result);
}

int FormulaEvaluator::TokenKind(const std::wstring& token) const
{
    // The returned numbers are ranks, since FormulaResultType takes the largest: functions (5 and
    // 7) outrank cells (1 to 3), and 0 means no influence on the type. Function names are compared
    // in upper case, so "sum" matches too, and come before the cell lookup.
    static const wchar_t* const dateFunctions[] = {L"DATE", L"TODAY"};
    static const wchar_t* const numberFunctions[] = {
        L"DATEDIFF",        L"SUM",    L"MAX", L"MIN", L"DAY", L"MONTH", L"YEAR", L"RESOURCECOST", L"PROJECTCOST",
        L"PROJECTDURATION", L"WEEKDAY"};
    const std::wstring upper = Upper(token);
    for (const wchar_t* name : dateFunctions)
        if (upper == name)
            return 7;
    for (const wchar_t* name : numberFunctions)
        if (upper == name)
            return 5;
    std::wstring value;
    CellTypeConstants type = CellTypeEdit;
    if (!CellValue(token, &value, &type))
        return 0;
    switch (type) {
    case CellTypeDate: return 3;
    case CellTypeCurrency: return 2;
    case CellTypeNumber: return 1;
    default: break;
    }
    // A cell of another type that shows a whole percentage such as "25%" ranks as a number,
    // matching the value EvaluateFormula inserts for it.
    bool percent = false;
    PercentToNumber(value, &percent);
    return percent ? 1 : 0;
}

CellTypeConstants FormulaEvaluator::FormulaResultType(IGrid* sheet, std::wstring_view expression) const
{
    // StoreFormula writes the formula to the current cell straight after this call, so the
    // position is saved here and put back after the lookups.
    LONG column = 0;
    LONG row = 0;
    if (sheet != nullptr) {
        sheet->get_Col(&column);
        sheet->get_Row(&row);
    }
    int largest = 0;
    ForEachPiece(expression, [&](std::wstring_view piece, wchar_t) {
        const Token token = SplitBlanks(piece);
        std::wstring value = token.core;
        CustomName(token.core, &value);
        // In "DATEDIFF(A1,A2)" with two date cells the ranks are 5, 3, 3 and 0, so the function
        // wins and the result is a Number. "A1+1" with a date cell stays at 3 and gives a Date.
        largest = std::max(largest, TokenKind(value));
    });
    if (sheet != nullptr) {
        sheet->put_Col(column);
        sheet->put_Row(row);
    }
    switch (largest) {
    case 1:
    case 5: return CellTypeNumber;
    case 2: return CellTypeCurrency;
    case 3:
    case 7: return CellTypeDate;
    default: return CellTypeEdit;
    }
}

} // namespace rux::formulas
