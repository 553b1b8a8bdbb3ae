#pragma once
// The grid's look: pens, brushes and font from the system colours, and the
// drawing of the header, grid lines, cells and frame into a device context,
// whole or one cell at a time.

#include "controls/simplegrid/GridCells.h"
#include "controls/simplegrid/GridGeometry.h"

#include "platform/gdi/objects/GdiTypes.h"

namespace rux::simplegrid {

// What a paint needs to know of the grid.
struct GridView {
    const GridCells& cells;
    GridGeometry geometry;
    LONG topRow = 0;
    LONG selectedRow = -1;
    LONG selectedCol = 0;
};

class GridPainter {
public:
    GridPainter();
    ~GridPainter();
    GridPainter(const GridPainter&) = delete;
    GridPainter& operator=(const GridPainter&) = delete;

    // Deletes the pens and brushes and makes them again from the current system colours.
    void RecreateTools();

    HFONT Font() const { return font_; }
    // The grid paints with font from now on; a font it did not create stays its sender's.
    void SetFont(HFONT font);

    // Paints the whole grid into bounds.
    void Paint(HDC dc, const RECT& bounds, const GridView& view) const;
    // Paints one cell where it lies in the window; nothing when it is not visible.
    void PaintCell(HDC dc, const GridView& view, LONG row, LONG column) const;
    // Paints one header caption on its face; the edges stay as they are.
    void PaintHeaderCell(HDC dc, const GridView& view, LONG column) const;

private:
    struct Tools {
        HPEN light = nullptr;
        HPEN dark = nullptr;
        HPEN grid = nullptr;
        HBRUSH headerFace = nullptr;
        HBRUSH cellFace = nullptr;
        HBRUSH highlight = nullptr;
    };

    void CreateTools();
    void DeleteTools();
    void DrawHeader(HDC dc, RECT bounds, const GridView& view) const;
    void DrawGridLines(HDC dc, RECT bounds, const GridView& view) const;
    void DrawCells(HDC dc, RECT bounds, const GridView& view) const;
    void DrawBorder(HDC dc, const RECT& bounds) const;
    void DrawCellFace(HDC dc, const RECT& face, const GridView& view, LONG row, LONG column) const;
    void DrawCaption(HDC dc, const RECT& face, const CellText& caption) const;

    Tools tools_;
    HFONT font_ = nullptr;
    HFONT ownFont_ = nullptr;
};

} // namespace rux::simplegrid
