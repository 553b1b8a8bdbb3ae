#pragma once
// What the task tree window reports to the chart control, and the icons of
// its priority, link, notes and attachments columns: activated cells cycle
// the priority, open the link or become events, selection and scrolling move
// the chart pane along, and keys, menus and the clipboard keys reach the
// clients as events.

#include "chart/control/tasktree/ITaskTreeCellDrawer.h"
#include "chart/control/tasktree/ITaskTreeOwner.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::control {

class RuxGanttChartControl;

class ChartControlTreeOwner final : public ITaskTreeOwner, public ITaskTreeClipboard, public ITaskTreeCellDrawer {
public:
    explicit ChartControlTreeOwner(RuxGanttChartControl& control) : control_(control) {}

    // ITaskTreeOwner
    void ColumnActivated(TaskTreeItem* item, int column) override;
    void SelectionChanged() override;
    void KeyDown(UINT key, bool& handled) override;
    void ContextMenu(int screenX, int screenY) override;
    void HeaderContextMenu(int screenX, int screenY) override;
    void Scrolled() override;
    void NameEdited(TaskTreeItem& item) override;
    void EditTask(TaskTreeItem& item) override;
    void CollapseChanged(TaskTreeItem& item) override;
    // ITaskTreeClipboard
    void Copy() override;
    void Cut() override;
    void Paste() override;
    // ITaskTreeCellDrawer
    void DrawCell(TaskTreeItem& item, int column, const RECT& cell, HDC dc) override;

private:
    // The actions of the icon columns.
    void CyclePriority(ITask* task);
    void OpenTaskLink(ITask* task);
    bool HasNotes(ITask* task);

    RuxGanttChartControl& control_;
};

} // namespace rux::control
