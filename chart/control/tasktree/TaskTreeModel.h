#pragma once
// The task tree window's logic without a window: its items, the layout of the
// shown rows, selection and focus, columns, scrolling and keys. The window
// class only turns messages into these calls and paints what they leave.

#include "chart/control/tasktree/ITaskTreeOwner.h"
#include "chart/control/tasktree/ITaskTreeSurface.h"
#include "chart/control/tasktree/TaskTreeColumns.h"
#include "chart/control/tasktree/TaskTreeItem.h"
#include "chart/control/tasktree/TaskTreeRename.h"

#include <vector>

namespace rux::control {

struct TaskTreeKeys {
    bool ctrl = false;
    bool shift = false;
};

class TaskTreeModel final : public ITaskTreeItemSink {
public:
    static constexpr int HeaderHeight = 16;
    static constexpr int LineStep = 18;

    TaskTreeModel(ITaskTreeOwner& owner, ITaskTreeClipboard& clipboard, ITaskTreeSurface& surface);
    ~TaskTreeModel();

    TaskTreeItemList& Roots() noexcept { return roots_; }
    TaskTreeColumns& Columns() noexcept { return columns_; }
    const TaskTreeColumns& Columns() const noexcept { return columns_; }
    TaskTreeRename& Rename() noexcept { return rename_; }
    ITaskTreeOwner& Owner() noexcept { return *owner_; }
    void SetWindow(HWND window) noexcept { window_ = window; }
    void SetClientSize(int width, int height);
    int ClientWidth() const noexcept { return clientWidth_; }
    int ClientHeight() const noexcept { return clientHeight_; }

    // ITaskTreeItemSink
    void ItemAdded(TaskTreeItem& item) override;
    void ItemRemoving(TaskTreeItem& item) override;
    void ItemRemoved() override;
    void Relayout() override;
    void ItemChanged(TaskTreeItem& item) override;
    int GetScrollOffset() const override { return verticalOffset_; }
    HWND GetWindow() const override { return window_; }
    void CollapseChanged(TaskTreeItem& item) override;

    // Structure and redraw.
    void MoveItem(TaskTreeItem& item, TaskTreeItemList& list, int index);
    void Clear();
    // Off: layouts wait and scroll bars, focus visibility and painting are skipped.
    void SetRedraw(bool on);
    bool RedrawOn() const noexcept { return redraw_; }
    // The items added while drawing is off are a document being read: when drawing
    // resumes, the first row is the focus and the tree shows its top, not the last item read.
    void StartAtTopWhenDrawn() noexcept
    {
        if (!redraw_)
            startAtTop_ = true;
    }
    // The item of a task anywhere in the tree; null when there is none.
    TaskTreeItem* FindItem(int id) const;

    // Rows and selection.
    int RowCount();
    TaskTreeItem& Row(int index);
    int RowOf(const TaskTreeItem& item);
    int SelectionCount();
    TaskTreeItem& SelectedRow(int entry);
    // The focus row; none while redraw is off.
    TaskTreeItem* FocusItem() const noexcept { return redraw_ ? focus_ : nullptr; }
    TaskTreeItem* CurrentFocus() const noexcept { return focus_; }
    void SelectRow(int index, bool ctrl);
    void SelectItem(TaskTreeItem* item, bool ctrl = false);
    bool ClickSelect(TaskTreeKeys keys, int y);
    void SelectAll();
    void ClearSelection();
    // The row at a client y, or null.
    TaskTreeItem* RowAtClientY(int y);
    // The index of the first row that reaches below the client y (the row count when none does).
    int FirstRowReaching(int y);
    bool ToggleAtGlyph(int x, int y);

    // Mouse, at client points. A left press commits an open rename box, then in the header it may
    // start a column resize (true), below it a glyph toggles or the click selects.
    bool LeftPress(TaskTreeKeys keys, int x, int y);
    // Selects the row; in the name column it opens the rename box, in another the owner activates the cell.
    void DoubleClick(int x, int y);
    // The header's or the rows' context menu at the screen point; rows act only in the name column.
    void RightPress(int x, int y, int screenX, int screenY);
    // A template dragged over the tree: the row under the client y (below the header) becomes the selection.
    void TrackRowAt(int y);

    // Keys; true when handled (no default processing).
    bool KeyDown(UINT key, TaskTreeKeys keys, bool forwardedByRenameBox);
    // A typed character after a key that starts renaming: true when it opened the rename box.
    bool TakeTypeToRename();

    // Columns.
    void SetColumnVisible(int index, bool visible);
    bool BeginColumnResize(int x, int y);
    bool ColumnResizing() const noexcept { return resizingColumn_ >= 0; }
    void DragColumnEdge(int x);
    void EndColumnResize();
    // Header hover: whether the pointer is on a column edge.
    bool HoverHeader(int x, int y);
    bool EdgeHover() const noexcept { return edgeHover_; }

    // Scrolling.
    int HorizontalOffset() const noexcept { return horizontalOffset_; }
    int VerticalOffset() const noexcept { return verticalOffset_; }
    int VerticalPosition() const noexcept { return verticalPosition_; }
    int VerticalMaximum() const;
    int HorizontalMaximum() const;
    void ScrollVertically(int code, int thumb);
    void ScrollByWheel(int wheelDelta);
    void ScrollHorizontally(int code, int thumb);
    void EnsureFocusVisible();
    void SyncScrollBars();
    int ContentBottom() const noexcept { return contentBottom_; }

private:
    void EnsureLayout();
    void GoToTop();
    void LayoutItems(TaskTreeItemList& list, int level);
    void ApplyVerticalPosition(int position);
    void ClearSelectionFlags();
    // Selects the row, or the last row when it is past the end; no focus when the tree is empty.
    void SelectRowNear(int row);
    // Expands every descendant of item; true when one of them was collapsed.
    bool SetSubtreeExpanded(TaskTreeItem& item);
    void DeselectDescendants(TaskTreeItem& item);
    bool IsInSubtree(const TaskTreeItem* item, const TaskTreeItem& root) const;
    bool AncestorCollapsed(const TaskTreeItem& item) const;
    void PageUp();
    void PageDown();
    bool ClipboardKey(UINT key, TaskTreeKeys keys);
    void ExpandOrCollapseKey(UINT key);
    // Collapses item (or expands it) with all its descendants expanded; the owner hears of it, as of a
    // click on the glyph, when a row appeared or went.
    void SetExpandedByKey(TaskTreeItem& item, bool collapse);
    void SelectNeighbour(int step);

    ITaskTreeOwner* owner_;
    ITaskTreeClipboard* clipboard_;
    ITaskTreeSurface* surface_;
    HWND window_ = nullptr;
    TaskTreeItemList roots_;
    std::vector<int> selection_;
    TaskTreeColumns columns_;
    std::vector<TaskTreeItem*> rows_;
    TaskTreeItem* focus_ = nullptr;
    // The last item added with no collapsed ancestor; cleared by every collapse, move and removal.
    const TaskTreeItem* lastOpenItem_ = nullptr;
    int horizontalOffset_ = 0;
    int verticalOffset_ = -HeaderHeight;
    int verticalPosition_ = 0;
    int removedRow_ = -1;
    int focusRowAfterRedraw_ = -1; // a removed focus's row, selected when drawing resumes
    int contentBottom_ = 10;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int resizingColumn_ = -1;
    bool edgeHover_ = false;
    bool typeToRename_ = false;
    bool redraw_ = true;
    bool layoutPending_ = false;
    bool startAtTop_ = false;
    TaskTreeRename rename_;
};

} // namespace rux::control
