#pragma once
// The Resources page: the assignments the selected tasks share, one row each
// (ID, name, load in percent, empty where the tasks' loads differ) and a new
// row last. The name column picks a resource of the project not yet on the
// page; a new assignment gets the load 100. A typed load is clamped to 0..100;
// text that is not a whole number keeps the editor open. OK writes the
// difference to every selected task. A summary task shows no assignments.

#include "app/taskui/sheet/ResourceAssignments.h"
#include "app/taskui/sheet/TaskGridPage.h"

namespace rux::taskui {

class TaskResourcesPage : public TaskGridPage {
public:
    static constexpr int kTemplateId = 539;
    static constexpr int kGridId = 1014;
    static constexpr LONG kNewAssignmentLoad = 100;

    explicit TaskResourcesPage(TaskPropertiesSheet& owner);

    void SetTasks(IEnumTasks* tasks, LONG count, IResources* resources);
    void ApplyToTask(ITask* task);

    const LoadMap& Loaded() const { return loaded_; }
    const LoadMap& Edited() const { return edited_; }

protected:
    bool OnInitDialog() override;

    HRESULT QueryCellEditor(LONG row, LONG column, SHORT* kind) override;
    HRESULT InitComboEditor(LONG row, LONG column, IDispatch* params) override;
    HRESULT CloseComboEditor(LONG row, LONG column, VARIANT_BOOL save, IDispatch* params, VARIANT_BOOL* close) override;
    HRESULT ComboSelChange(LONG row, LONG column, LONG item) override;
    HRESULT InitEditEditor(LONG row, LONG column, IDispatch* params) override;
    HRESULT CloseEditEditor(LONG row, LONG column, VARIANT_BOOL save, IDispatch* params, VARIANT_BOOL* close) override;

private:
    bool AnySummary() const;
    void FillGrid();
    static std::wstring LoadText(LONG load);

    CComPtr<IEnumTasks> tasks_;
    LONG count_ = 1;
    CComPtr<IResources> resources_;
    LoadMap loaded_;
    LoadMap edited_;
};

} // namespace rux::taskui
