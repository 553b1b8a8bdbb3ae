#pragma once
// The resource list of the task information pane as data: the resources
// assigned to every selected task with their loads (-1 where the loads
// differ), and the edits of its rows, each written to every selected task as
// one undo step. A typed name no project resource has creates the resource.
// While an edit runs the list is busy: the reloads the model's own change
// events ask for are skipped, and the edit keeps the list up to date.

#include "app/taskui/pane/ShownTaskValues.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

#include <optional>
#include <string>
#include <vector>

namespace rux::pane {

struct AssignedResource {
    std::wstring name;
    LONG load = 0; // percent; -1 where the selected tasks' loads differ
};

class ResourceAssignments {
public:
    static constexpr LONG kLoadDiffers = -1;
    static constexpr LONG kFullLoad = 100;

    // The project's resources and the chart control whose undo steps the edits make.
    void Bind(IResources* resources, IGanttChartControl* chart);
    void SetTasks(const TaskList& tasks) { tasks_ = tasks; }

    // Rebuilds the list from the tasks; false while an edit runs.
    bool Fill();
    const std::vector<AssignedResource>& Rows() const { return rows_; }
    bool Busy() const { return busy_; }

    // Row indices count from 0. Each returns what the edited cell shows afterwards.
    // A new name for a listed row: the old assignment gives way to the new
    // resource; an empty name, or one listed already (in any letter case), keeps the row's name.
    std::wstring RenameRow(size_t row, const std::wstring& typed);
    // A new load for a listed row, above 100 taken as 100; no number or a
    // negative one keeps the row's load ("" where it differs).
    std::wstring SetRowLoad(size_t row, std::optional<LONG> typed);
    // A name typed on the first free row assigns that resource: its load, or
    // empty when the name was empty or listed already.
    std::optional<LONG> AddResource(const std::wstring& typed);
    // Removes the row's resource from every selected task, as one undo step.
    HRESULT DeleteRow(size_t row);

    // The project resource of that name (exact match); created when there is none.
    CComPtr<IResource> FindOrAddResource(const std::wstring& name);
    // The names of all project resources, tab-separated.
    std::wstring ResourceNameList() const;
    static std::wstring LoadText(LONG load);

private:
    bool Listed(const std::wstring& name) const;

    CComPtr<IResources> resources_;
    CComPtr<IGanttChartControl> chart_;
    TaskList tasks_;
    std::vector<AssignedResource> rows_;
    bool busy_ = false;
};

// The assignment of the resource of that name in a task's list; null when there is none.
CComPtr<ITaskResource> FindTaskResourceByName(ITaskResources* assignments, const std::wstring& name);

} // namespace rux::pane
