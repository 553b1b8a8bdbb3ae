// Mouse presses of the task tree and the row tracking of a template dragged over it.
#include "chart/control/tasktree/TaskTreeModel.h"

namespace rux::control {

bool TaskTreeModel::LeftPress(TaskTreeKeys keys, int x, int y)
{
    rename_.Commit();
    if (y <= HeaderHeight - 1)
        return BeginColumnResize(x, y);
    if (!ToggleAtGlyph(x, y))
        ClickSelect(keys, y);
    return false;
}

void TaskTreeModel::DoubleClick(int x, int y)
{
    rename_.Commit();
    TaskTreeItem* row = RowAtClientY(y);
    const int column = columns_.ColumnAt(x + horizontalOffset_);
    const bool inTreeColumn = column >= 0 && column == columns_.TreeColumn();
    if (row == nullptr) {
        if (inTreeColumn)
            owner_->ColumnActivated(nullptr, column);
        return;
    }
    SelectItem(row);
    if (inTreeColumn)
        rename_.Begin();
    else if (column >= 0)
        owner_->ColumnActivated(row, column);
    owner_->SelectionChanged();
}

void TaskTreeModel::RightPress(int x, int y, int screenX, int screenY)
{
    if (y <= HeaderHeight) {
        owner_->HeaderContextMenu(screenX, screenY);
        return;
    }
    const int column = columns_.ColumnAt(x + horizontalOffset_);
    if (column < 0 || column != columns_.TreeColumn())
        return;
    TaskTreeItem* row = RowAtClientY(y);
    if (row == nullptr) {
        // The selection goes with its flags and the focus: a later layout would bring back flagged rows.
        ClearSelection();
    } else if (row->IsSelected()) {
        focus_ = row;
    } else {
        ClearSelection();
        SelectItem(row);
    }
    owner_->SelectionChanged();
    surface_->Invalidate();
    owner_->ContextMenu(screenX, screenY);
}

void TaskTreeModel::TrackRowAt(int y)
{
    TaskTreeItem* row = RowAtClientY(y - HeaderHeight);
    if (row == focus_)
        return;
    SelectItem(row);
    owner_->SelectionChanged();
}

} // namespace rux::control
