#pragma once
// The "Columns" attribute of the project view's sheet: per column position, its
// identifier and width, as "<identifier>,<width>;" sixteen times.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>
#include <vector>

namespace rux::taskscope {

struct ColumnEntry {
    std::wstring id;
    double width = 0;
};

// The entries of the text, one per position from 1: pieces between ";" that are empty are
// no positions; a piece without "," or with nothing after its first "," keeps its position
// (nullopt-like: has is false). A width that is no number reads as 0.
struct ParsedColumn {
    bool has = false;
    ColumnEntry entry;
};
std::vector<ParsedColumn> ParseColumnsText(const std::wstring& text);
std::wstring FormatColumnsText(const std::vector<ColumnEntry>& entries);

// Reads "Columns" from the sheet's attributes and puts each described position's identifier
// and width; the first failing sheet call ends it. Keeps the operation cell.
void ParseColumnsLayout(IGrid* sheet);
// Writes "Columns" from the sheet's 16 positions; nothing when a read fails.
HRESULT WriteColumnsLayout(IGrid* sheet);

} // namespace rux::taskscope
