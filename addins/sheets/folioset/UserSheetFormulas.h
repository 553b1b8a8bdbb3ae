#pragma once
// The formula-cell lists of the user sheets, one per sheet, read from the
// sheet's "Formulas" attribute when first needed and kept in memory; the
// attribute is written from them before the document is saved.

#include "addins/sheets/formulas/FormulaCellList.h"
#include "platform/com/activation/ComPtr.h"

#include <memory>
#include <vector>

namespace rux::sheets {

class UserSheetFormulas {
public:
    rux::formulas::FormulaCellList& ListOf(IGrid* sheet);
    // Writes every list's attribute, without the cells whose formula has gone.
    void WriteAll();
    // Forgets every list without writing it.
    void Clear() { lists_.clear(); }

private:
    struct Entry {
        CComPtr<IGrid> sheet;
        rux::formulas::FormulaCellList cells;
    };
    std::vector<Entry> lists_;
};

} // namespace rux::sheets
