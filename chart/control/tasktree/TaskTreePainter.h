#pragma once
// Paints the task tree from its logic: columns, selection bars, rows with
// their icons, names or ink pictures, tree lines and glyphs, and the header.

#include "chart/control/tasktree/TaskTreeModel.h"
#include "platform/gdi/objects/Gdi.h"

namespace rux::control {

struct TaskTreeLook {
    HFONT normalFont = nullptr;
    HFONT boldFont = nullptr;
    HDC collapsedGlyph = nullptr; // 11 x 11
    HDC expandedGlyph = nullptr;  // 11 x 11
    int selectionWidth = 0;       // width of the selection bars
};

class TaskTreePainter {
public:
    TaskTreePainter();
    ~TaskTreePainter();
    TaskTreePainter(const TaskTreePainter&) = delete;
    TaskTreePainter& operator=(const TaskTreePainter&) = delete;

    // Paints the client area (width x height) of the tree into dc.
    void Paint(HDC dc, TaskTreeModel& tree, const TaskTreeLook& look, int width, int height);

private:
    void PaintColumns(HDC dc, const TaskTreeModel& tree, int width, int height, bool frames);
    void PaintSelection(HDC dc, TaskTreeModel& tree, const TaskTreeLook& look);
    void PaintRows(HDC dc, TaskTreeModel& tree, const TaskTreeLook& look, int height);
    void PaintRow(HDC dc, TaskTreeModel& tree, TaskTreeItem& item, const TaskTreeLook& look, int height);
    void PaintName(HDC dc, TaskTreeModel& tree, TaskTreeItem& item, const TaskTreeLook& look, int x0, int top);
    void PaintGlyph(HDC dc, TaskTreeModel& tree, TaskTreeItem& item, const TaskTreeLook& look, int x0);
    void PaintHeader(HDC dc, const TaskTreeModel& tree, const TaskTreeLook& look, int width);

    HBRUSH selectionBrush_;
    HBRUSH focusBrush_;
    HBRUSH whiteBrush_;
    HBRUSH frameBrush_;
    HPEN gridPen_;
    HPEN blackPen_;
    HPEN treeLinePen_;
};

} // namespace rux::control
