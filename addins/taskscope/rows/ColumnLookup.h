#pragma once
// Column numbers by column identifier. Outside a lookup scope the sheet is
// asked every time, as the user may drag a column between two events. While a
// scope is open for a sheet (a whole fill, or the rows a host transaction kept
// back), nothing can move its columns, so each identifier is asked once.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rux::taskscope {

// IGrid::GetColFromID, answered from the open scope of that sheet when there is one.
HRESULT LookUpColumn(IGrid* sheet, const wchar_t* id, LONG* col);

// Remembers the columns looked up for one sheet until it ends; a scope opened
// inside another one of the same sheet uses the outer one's answers.
class ColumnLookupScope {
public:
    explicit ColumnLookupScope(IGrid* sheet);
    ColumnLookupScope(const ColumnLookupScope&) = delete;
    ColumnLookupScope& operator=(const ColumnLookupScope&) = delete;
    ~ColumnLookupScope();

private:
    friend HRESULT LookUpColumn(IGrid* sheet, const wchar_t* id, LONG* col);

    IGrid* sheet_;
    ColumnLookupScope* outer_;
    std::map<std::wstring, LONG, std::less<>> columns_;
    // The answers by the address of the identifier asked with: the code asks with the same few literal
    // texts for every row, and an address met before finds its answer without a search among the texts.
    // The text at the address is still compared with the one kept, as it may be another by now.
    struct Asked {
        const wchar_t* id;
        const std::wstring* text;
        LONG col;
    };
    std::vector<Asked> asked_;
};

} // namespace rux::taskscope
