#pragma once
// Texts that name cells of the spreadsheet's pages: "Page!C12", "Page!'Cost'12"
// (a column by its header text) and ranges "Page!C2:Page!D3".

#include "chart/sheets/grids/SpreadCalls.h"

#include <string>

namespace rux::sheets {

namespace CellReferences {

// A to Z, AA to ZZ, then three letters from AAA (column 703) on.
std::wstring ColumnLetters(LONG col);
// These address the column's header cell as they read it.
std::wstring PlainReference(const SpreadCalls& calls, LONG col, LONG row);
std::wstring NamedReference(const SpreadCalls& calls, LONG col, LONG row);
// The first page whose name equals name ignoring case, or -1; the working sheet is put back.
LONG FindPageByName(const SpreadCalls& calls, const std::wstring& name);
// The first column of the working sheet whose header text or letters equal name ignoring case, or -1.
LONG FindColumnByName(const SpreadCalls& calls, const std::wstring& name);

struct CellAddress {
    LONG page = -1;
    LONG col = -1;
    LONG row = -1;
};
// Resolves a reference; false for anything it cannot resolve.
bool Resolve(const SpreadCalls& calls, const std::wstring& reference, CellAddress* address);

} // namespace CellReferences

} // namespace rux::sheets
