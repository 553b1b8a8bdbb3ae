#pragma once
// The Predecessors page: the selected task's predecessors in the grid, one
// row each (ID, name, link type) and a new row last. The name column picks a
// task from those that may precede it (never the task, its subtasks and
// ancestors, nor a task that already follows it); the type column picks the
// link type, Start-to-Start or Finish-to-Start only for a summary task. OK
// turns the edited map into links, unlinks and type changes. With several
// tasks selected the grid is empty and read-only.

#include "app/taskui/sheet/PredecessorLinks.h"
#include "app/taskui/sheet/TaskGridPage.h"

#include <array>

namespace rux::taskui {

class TaskPredecessorsPage : public TaskGridPage {
public:
    static constexpr int kTemplateId = 112;
    static constexpr int kGridId = 1013;

    explicit TaskPredecessorsPage(TaskPropertiesSheet& owner);

    // The task whose predecessors are edited (single-task mode only).
    void SetTask(ITask* task);
    void ApplyToTask(LONG taskId);

    const DependencyMap& Loaded() const { return loaded_; }
    const DependencyMap& Edited() const { return edited_; }
    const CandidateMap& Candidates() const { return candidates_; }

protected:
    bool OnInitDialog() override;

    HRESULT QueryCellEditor(LONG row, LONG column, SHORT* kind) override;
    HRESULT InitComboEditor(LONG row, LONG column, IDispatch* params) override;
    HRESULT CloseComboEditor(LONG row, LONG column, VARIANT_BOOL save, IDispatch* params, VARIANT_BOOL* close) override;
    HRESULT ComboSelChange(LONG row, LONG column, LONG item) override;

private:
    void FillGrid();
    std::wstring TypeName(LONG type) const;
    void CloseNameEditor(LONG row, bool save, ISimpleGridComboParam* combo);

    CComPtr<ITask> task_;
    std::array<std::wstring, 4> typeNames_;
    DependencyMap loaded_;
    DependencyMap edited_;
    CandidateMap candidates_;
};

} // namespace rux::taskui
