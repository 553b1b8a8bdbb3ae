/*
 * Keeps the list of a sheet's formula cells and moves it to and from a sheet attribute.
 * ReadFormulaCells parses the attribute into a list, edits change that list in memory, and
 * WriteFormulaCells prunes it, writes its text back and clears the changed flag. Add, Remove and
 * KeepOnly raise that flag only when they touch the list, and parsing leaves it down.
 */
#include "addins/sheets/formulas/FormulaCellList.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>
#include <cwchar>

namespace rux::formulas {

namespace {

// A field as a decimal integer; text that is no number counts as 0.
LONG FieldValue(std::wstring_view field)
{
    const std::wstring text(field);
    wchar_t* end = nullptr;
    // Reading stops at the first character that is no digit, so "12x" gives 12. A number too long
    // for long long comes back as its limit, and the clamp below then brings it into the 32-bit
    // range.
    const long long value = std::wcstoll(text.c_str(), &end, 10);
    if (end == text.c_str())
        return 0;
    return static_cast<LONG>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

FormulaCellList FormulaCellList::Parse(std::wstring_view text)
{
    std::vector<LONG> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further comma the end of the text closes the field, and start then passes the
        // size, which ends the loop.
        const std::size_t comma = std::min(text.find(L',', start), text.size());
        if (comma > start)
            numbers.push_back(FieldValue(text.substr(start, comma - start)));
        start = comma + 1;
    }
    FormulaCellList list;
    // Pairs form after empty fields are gone, so "2,,3" is the cell (2, 3).
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        list.cells_.push_back({numbers[i], numbers[i + 1]});
    return list;
}

std::wstring FormulaCellList::Text() const
{
    std::wstring text;
    for (const FormulaCell& cell : cells_) {
        if (!text.empty())
            text += L',';
        text += std::to_wstring(cell.column) + L',' + std::to_wstring(cell.row);
    }
    return text;
}

bool FormulaCellList::Contains(FormulaCell cell) const
{
    return std::find(cells_.begin(), cells_.end(), cell) != cells_.end();
}

void FormulaCellList::Add(FormulaCell cell)
{
    // Removing first keeps a cell from being listed twice when its formula is entered again.
    Remove(cell);
    cells_.push_back(cell);
    changed_ = true;
}

void FormulaCellList::Remove(FormulaCell cell)
{
    const auto found = std::find(cells_.begin(), cells_.end(), cell);
    if (found == cells_.end())
        return;
    cells_.erase(found);
    changed_ = true;
}

void FormulaCellList::KeepOnly(const std::function<bool(FormulaCell)>& holdsFormula)
{
    // The partition is stable, so the remaining cells keep their order in the written text.
    const auto kept = std::stable_partition(cells_.begin(), cells_.end(), holdsFormula);
    if (kept == cells_.end())
        return;
    cells_.erase(kept, cells_.end());
    changed_ = true;
}

FormulaCellList ReadFormulaCells(IGrid* sheet)
{
    CComPtr<IAttributes> attributes;
    CComBSTR text;
    if (sheet != nullptr && SUCCEEDED(sheet->get_Attributes(&attributes)) && attributes != nullptr)
        attributes->GetAttribute(CComBSTR(kFormulasAttribute), &text);
    return FormulaCellList::Parse(std::wstring_view(text.m_str, text.Length()));
}

HRESULT WriteFormulaCells(IGrid* sheet, FormulaCellList& cells)
{
    if (sheet == nullptr)
        return E_POINTER;
    CComPtr<IAttributes> attributes;
    HRESULT hr = sheet->get_Attributes(&attributes);
    if (FAILED(hr) || attributes == nullptr)
        return FAILED(hr) ? hr : E_POINTER;
    LONG column = 0;
    LONG row = 0;
    sheet->get_Col(&column);
    sheet->get_Row(&row);
    // Formula and note are read from the current cell, so each listed cell is made current in
    // turn.
    cells.KeepOnly([sheet](FormulaCell cell) {
        sheet->put_Col(cell.column);
        sheet->put_Row(cell.row);
        CComBSTR formula;
        CComBSTR note;
        sheet->get_Formula(&formula);
        sheet->get_CellNote(&note);
        return formula.Length() > 0 || note.Length() > 0;
    });
    sheet->put_Col(column);
    sheet->put_Row(row);
    hr = attributes->SetAttribute(CComBSTR(kFormulasAttribute), CComBSTR(cells.Text().c_str()));
    // After a failed write the flag stays as it is, so a pending change still counts as unwritten.
    if (SUCCEEDED(hr))
        cells.MarkWritten();
    return hr;
}

} // namespace rux::formulas
