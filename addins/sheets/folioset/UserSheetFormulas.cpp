/*
 * Finds a sheet's formula list by the sheet's interface pointer, reading it on first use, and
 * writes all lists back on request.
 */
#include "addins/sheets/folioset/UserSheetFormulas.h"

#include <algorithm>

using rux::formulas::FormulaCellList;
using rux::formulas::ReadFormulaCells;
using rux::formulas::WriteFormulaCells;

namespace rux::sheets {

FormulaCellList& UserSheetFormulas::ListOf(IGrid* sheet)
{
    const auto found =
        std::find_if(lists_.begin(), lists_.end(), [sheet](const Entry& entry) { return entry.sheet == sheet; });
    if (found != lists_.end())
        return found->cells;
    // Growing the vector moves its entries, so a reference returned earlier must not be kept
    // across this call.
    lists_.push_back({CComPtr<IGrid>(sheet), ReadFormulaCells(sheet)});
    return lists_.back().cells;
}

void UserSheetFormulas::WriteAll()
{
    for (Entry& entry : lists_)
        WriteFormulaCells(entry.sheet, entry.cells);
}

} // namespace rux::sheets
