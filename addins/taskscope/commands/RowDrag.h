#pragma once
// Dragging a row of the project view with Ctrl held moves its task in the
// tree. While dragging, the row under the pointer is shaded (a drop there makes
// the task its first child) or a red line marks the gap at a row's top (a drop
// there puts it after the task above), and the pointer shows the drag cursor.

#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

enum DropZone : int { kDropGap = 0, kDropOnRow = 1, kDropNowhere = 2 };

struct DropHit {
    LONG row = -1;
    DropZone zone = kDropNowhere;
};

// The row under the pointer (pixels relative to the sheet) and what a drop
// there means: the 5-pixel band at a row's top is a gap, the rest of a task
// row is the row, anything else (the blank row's body, outside the rows) is nowhere.
DropHit DropHitTest(IGrid* sheet, LONG taskRows, LONG x, LONG y);

class RowDrag {
public:
    explicit RowDrag(SheetContext& context) : context_(context) {}
    RowDrag(const RowDrag&) = delete;
    RowDrag& operator=(const RowDrag&) = delete;

    HRESULT MouseDown(LONG x, LONG y);
    HRESULT MouseMove(LONG x, LONG y);
    HRESULT MouseUp(LONG x, LONG y);

    // For tests: the marks shown.
    bool Dragging() const { return dragging_; }
    LONG ShadedRow() const { return shadedRow_; }
    LONG LineRow() const { return lineRow_; }

private:
    void ShowDropFeedback(LONG row, bool dragCursor, bool onto);
    void Shade(LONG row);
    void Unshade();
    void DrawLine(LONG row);
    void RemoveLine();
    void ShowDragCursor();
    void RestoreCursor();
    void EndDrag();

    SheetContext& context_;
    bool dragging_ = false;
    bool moved_ = false; // the pointer went further than the threshold: a drop may move
    LONG sourceRow_ = -1;
    LONG startY_ = -1;
    LONG lineRow_ = -1;
    LONG shadedRow_ = -1;
    OLE_COLOR savedColor_ = 0xFFFFFF;
    HCURSOR savedCursor_ = nullptr;
    bool cursorSaved_ = false;
};

} // namespace rux::taskscope
