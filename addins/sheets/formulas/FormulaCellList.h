#pragma once
// The formula cells of one user sheet. The sheet attribute "Formulas" lists
// them as decimal numbers read in pairs, column then row ("3,2,5,10"). The
// list is kept in memory between edits, so recording a cell costs no pass over
// the others; the attribute text is written from it before the document is
// saved, dropping cells whose spreadsheet formula has gone.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rux::formulas {

inline constexpr const wchar_t* kFormulasAttribute = L"Formulas";

struct FormulaCell {
    LONG column = 0;
    LONG row = 0;
    bool operator==(const FormulaCell&) const = default;
};

class FormulaCellList {
public:
    // Splits at commas, skipping empty fields; a field that is no number counts as 0;
    // a lone column at the end is dropped. "2,3,,4,5" is (2, 3) and (4, 5).
    static FormulaCellList Parse(std::wstring_view text);
    // "%d,%d,..." without blanks or a trailing comma; empty for no cell.
    std::wstring Text() const;

    const std::vector<FormulaCell>& Cells() const { return cells_; }
    bool Contains(FormulaCell cell) const;
    // Records the cell as the last one (it moves there when already listed).
    void Add(FormulaCell cell);
    void Remove(FormulaCell cell);
    // Keeps only the cells for which holdsFormula answers true.
    void KeepOnly(const std::function<bool(FormulaCell)>& holdsFormula);
    // Whether the list changed since it was read or last marked written.
    bool Changed() const { return changed_; }
    void MarkWritten() { changed_ = false; }

private:
    std::vector<FormulaCell> cells_;
    bool changed_ = false;
};

// The sheet's list as its "Formulas" attribute holds it.
FormulaCellList ReadFormulaCells(IGrid* sheet);
// Drops the cells that hold no formula, then writes "Formulas"; the sheet's Col
// and Row are put back as they were. A formula is kept in the cell's note as well
// as by the spreadsheet, which holds none where it cannot read the formula or
// shows the evaluator's value instead: either counts.
HRESULT WriteFormulaCells(IGrid* sheet, FormulaCellList& cells);

} // namespace rux::formulas
