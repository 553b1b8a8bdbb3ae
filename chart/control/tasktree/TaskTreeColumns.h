#pragma once
// The columns of the task tree: the icon columns and the name column, each
// with its edges in content coordinates. A hidden column keeps its place with
// its right edge on its left one and remembers its width.

#include "chart/control/tasktree/ITaskTreeCellDrawer.h"

#include <string>
#include <vector>

namespace rux::control {

struct TaskTreeColumn {
    std::wstring caption;
    int left = 0;
    int right = 0;
    int savedWidth = 0;
    bool isTreeColumn = false;
    bool visible = true;
    COLORREF background = 0xFFFFFF;
    ITaskTreeCellDrawer* drawer = nullptr;
};

class TaskTreeColumns {
public:
    static constexpr int MinWidth = 10;
    static constexpr int EdgeGrip = 3;

    // Appends a column at the right end.
    void Add(std::wstring caption, int width, bool isTreeColumn, COLORREF background, ITaskTreeCellDrawer* drawer);
    // Index out of range or no change: nothing. The name column cannot be hidden.
    void SetVisible(int index, bool visible);
    bool IsVisible(int index) const;

    int Count() const noexcept { return static_cast<int>(columns_.size()); }
    const TaskTreeColumn& At(int index) const { return columns_[static_cast<std::size_t>(index)]; }
    int TreeColumn() const noexcept { return treeColumn_; }
    // The right edge of the last column.
    int Right() const noexcept { return columns_.empty() ? 0 : columns_.back().right; }
    // The column whose edges (inclusive) hold the content x, or -1.
    int ColumnAt(int contentX) const;
    // A visible column other than the last whose right edge is within the grip of x, or -1.
    int ResizableEdgeAt(int contentX) const;
    bool IsNearAnyEdge(int contentX) const;
    // Drags the column's right edge to x, never narrower than the minimum; later columns follow.
    void ResizeTo(int index, int contentX);

private:
    void ShiftFrom(int index, int distance);

    std::vector<TaskTreeColumn> columns_;
    int treeColumn_ = -1;
};

} // namespace rux::control
