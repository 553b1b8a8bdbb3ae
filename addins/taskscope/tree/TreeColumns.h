#pragma once
// The tree columns in the sheet's row-header area: their number and look, and
// the glyph text of each cell ("plus", "minus", "across_line", "end_line", "dot"
// or "", drawn by TreeGlyphs).
//
// A row's glyphs depend only on its task, the row below it and the depth of the
// next shown row: a level column of the row holds "across_line" when that next
// row is at least as deep as the level, else "end_line". So a change of a few
// rows lays out only the rows around it, and gives what a full pass gives.

#include "addins/taskscope/tree/TreeView.h"

namespace rux::taskscope {

// Sets the number and look of the tree columns from the deepest task; true when
// the number changed (every row's glyphs must then be laid out again).
bool UpdateTreeColumns(const TreeView& view);
// Lays out rows 1 to n + 1, top to bottom.
void LayoutAllTreeGlyphs(const TreeView& view);
// LayoutAllTreeGlyphs for rows first to last: their glyph cells made owner drawn as one block, then each
// shown row's texts. Done over ranges that together make rows 1 to n + 1, it gives what the whole pass gives.
void LayoutTreeRowsAnew(const TreeView& view, LONG first, LONG last);
// Lays out the rows from first to last (sheet rows); hidden rows are left alone.
void LayoutTreeGlyphs(const TreeView& view, LONG first, LONG last);
// Empties the glyphs and shows the rows from first to last (rows left below the task rows).
void ClearTreeRows(const TreeView& view, LONG first, LONG last);
// After the row of index was inserted or removed: lays out the rows whose glyphs changed.
void LayoutAroundRow(const TreeView& view, LONG row);

} // namespace rux::taskscope
