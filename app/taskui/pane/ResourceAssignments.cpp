/*
 * Merges the resource assignments of several tasks into one list of rows and writes row edits back
 * to the tasks. Bind and SetTasks only store what they are given; Fill then builds the rows that
 * the edits address by index. An edit resolves a name to a project resource, changes the tasks
 * inside one transaction and then updates the row itself, except that deletion rebuilds the list.
 * Adding, renaming and setting a load hold the busy flag, which makes Fill leave the rows alone.
 */
#include "app/taskui/pane/ResourceAssignments.h"

#include "app/taskui/pane/PaneTransaction.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/VarCompare.h"

namespace rux::pane {

namespace {

std::wstring NameOf(IResource* resource)
{
    CComBSTR name;
    if (!resource || FAILED(resource->get_Name(&name)) || !name.m_str)
        return {};
    return std::wstring(name.m_str, name.Length());
}

std::wstring ResourceNameOf(ITaskResource* assignment)
{
    CComPtr<IResource> resource;
    if (!assignment || FAILED(assignment->get_Resource(&resource)))
        return {};
    return NameOf(resource);
}

// The flags decide how strict the match is: Listed ignores case, while FindOrAddResource passes 0
// and compares exactly.
bool SameText(const std::wstring& left, const std::wstring& right, ULONG flags)
{
    return VarBstrCmp(CComBSTR(left.c_str()), CComBSTR(right.c_str()), LOCALE_USER_DEFAULT, flags) == VARCMP_EQ;
}

// Marks the list busy for the scope of an edit.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    // The flag is cleared, not restored, so these scopes must not be nested: an inner one would
    // end the busy state early.
    ~BusyScope() { busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
};

} // namespace

// Names are compared exactly, case included, and the first match is returned.
CComPtr<ITaskResource> FindTaskResourceByName(ITaskResources* assignments, const std::wstring& name)
{
    LONG count = 0;
    if (!assignments || FAILED(assignments->get_Count(&count)))
        return nullptr;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITaskResource> assignment;
        if (SUCCEEDED(assignments->Item(index, &assignment)) && ResourceNameOf(assignment) == name)
            return assignment;
    }
    return nullptr;
}

void ResourceAssignments::Bind(IResources* resources, IGanttChartControl* chart)
{
    resources_ = resources;
    chart_ = chart;
}

// The first task supplies the rows and the later tasks can only narrow them. With Ann 100 and Bob
// 50 on the first task and just Ann 50 on the second, Bob is dropped and Ann's load becomes
// kLoadDiffers.
bool ResourceAssignments::Fill()
{
    // The rows stay untouched here, because the running edit still uses its row index.
    if (busy_)
        return false;
    rows_.clear();
    if (tasks_.empty() || !tasks_[0])
        return true;
    CComPtr<ITaskResources> first;
    LONG count = 0;
    if (FAILED(tasks_[0]->get_Resources(&first)) || !first || FAILED(first->get_Count(&count)))
        return true;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITaskResource> assignment;
        LONG units = 0;
        if (SUCCEEDED(first->Item(index, &assignment)) && assignment && SUCCEEDED(assignment->get_Units(&units)))
            rows_.push_back({ResourceNameOf(assignment), units});
    }
    // Only the resources every task has stay; a load that differs shows blank.
    for (size_t task = 1; task < tasks_.size() && !rows_.empty(); ++task) {
        CComPtr<ITaskResources> assignments;
        if (!tasks_[task] || FAILED(tasks_[task]->get_Resources(&assignments)))
            continue;
        // Walking from the end lets a row be erased without shifting those still to be visited.
        for (size_t row = rows_.size(); row-- > 0;) {
            CComPtr<ITaskResource> found = FindTaskResourceByName(assignments, rows_[row].name);
            LONG units = 0;
            if (!found)
                rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
            else if (rows_[row].load != kLoadDiffers && SUCCEEDED(found->get_Units(&units)) && units != rows_[row].load)
                rows_[row].load = kLoadDiffers;
        }
    }
    return true;
}

bool ResourceAssignments::Listed(const std::wstring& name) const
{
    for (const AssignedResource& row : rows_)
        if (SameText(row.name, name, NORM_IGNORECASE))
            return true;
    return false;
}

std::wstring ResourceAssignments::RenameRow(size_t row, const std::wstring& typed)
{
    if (row >= rows_.size())
        return {};
    const std::wstring old = rows_[row].name;
    // The row's own name counts as listed too, so a change of letter case alone keeps the old
    // name.
    if (typed.empty() || Listed(typed))
        return old;
    // The busy scope is declared before the transaction and so outlives it: events raised while
    // the transaction closes still find the list busy.
    BusyScope busy(busy_);
    PaneTransaction transaction(chart_, L"ucAddTaskResource");
    for (const CComPtr<ITask>& task : tasks_) {
        CComPtr<ITaskResources> assignments;
        CComPtr<ITaskResource> added;
        if (!task || FAILED(task->get_Resources(&assignments)) || !assignments)
            break;
        // A new name is created on the first pass and found again on the later ones. The new
        // assignment is made before the old one is deleted, so a task that cannot take the new
        // resource keeps its old one.
        CComPtr<IResource> resource = FindOrAddResource(typed);
        if (!resource || FAILED(assignments->Add(resource, &added)) || !added)
            continue;
        CComPtr<IResource> previous = FindOrAddResource(old);
        LONG id = 0;
        if (!previous || FAILED(previous->get_ID(&id)) || FAILED(assignments->Delete(id)))
            break;
    }
    rows_[row].name = typed;
    return typed;
}

std::wstring ResourceAssignments::SetRowLoad(size_t row, std::optional<LONG> typed)
{
    if (row >= rows_.size())
        return {};
    // A refused value returns the text of the load already held, ready to be put back in the cell.
    if (!typed || *typed < 0)
        return LoadText(rows_[row].load);
    // A typed 150 is stored as 100.
    const LONG load = std::min(*typed, kFullLoad);
    BusyScope busy(busy_);
    PaneTransaction transaction(chart_, L"ucAddTaskResource");
    // The assignments are looked up by the project resource's ID, so one lookup by name serves all
    // the tasks.
    CComPtr<IResource> resource = FindOrAddResource(rows_[row].name);
    LONG id = 0;
    if (resource && SUCCEEDED(resource->get_ID(&id))) {
        for (const CComPtr<ITask>& task : tasks_) {
            CComPtr<ITaskResources> assignments;
            CComPtr<ITaskResource> assignment;
            if (!task || FAILED(task->get_Resources(&assignments)) || !assignments ||
                FAILED(assignments->ItemByID(id, &assignment)) || !assignment || FAILED(assignment->put_Units(load)))
                break;
        }
    }
    rows_[row].load = load;
    return LoadText(load);
}

std::optional<LONG> ResourceAssignments::AddResource(const std::wstring& typed)
{
    if (typed.empty() || Listed(typed))
        return std::nullopt;
    BusyScope busy(busy_);
    PaneTransaction transaction(chart_, L"ucAddTaskResource");
    // Stays empty until a task has taken the resource and reported its load; with several tasks
    // the last load read is the one shown. No row is added without it.
    std::optional<LONG> units;
    for (const CComPtr<ITask>& task : tasks_) {
        CComPtr<ITaskResources> assignments;
        CComPtr<ITaskResource> added;
        CComPtr<IResource> resource = FindOrAddResource(typed);
        LONG load = 0;
        if (!task || !resource || FAILED(task->get_Resources(&assignments)) || !assignments ||
            FAILED(assignments->Add(resource, &added)) || !added)
            break;
        if (SUCCEEDED(added->get_Units(&load)))
            units = load;
    }
    if (units)
        rows_.push_back({typed, *units});
    return units;
}

HRESULT ResourceAssignments::DeleteRow(size_t row)
{
    if (row >= rows_.size())
        return S_FALSE;
    // The ID is read before any task changes. This edit does not mark the list busy, so a reload
    // during the deletions may replace the rows, and the loop must not depend on them.
    CComPtr<IResource> resource = FindOrAddResource(rows_[row].name);
    LONG id = 0;
    HRESULT hr = resource ? resource->get_ID(&id) : E_FAIL;
    if (FAILED(hr))
        return hr;
    {
        // One undo step for all the selected tasks.
        PaneTransaction transaction(chart_, L"ucDeleteTaskResource");
        for (const CComPtr<ITask>& task : tasks_) {
            CComPtr<ITaskResources> assignments;
            if (task && SUCCEEDED(task->get_Resources(&assignments)) && assignments)
                assignments->Delete(id);
        }
    }
    // The inner block has closed the transaction by now, so the rows are rebuilt from the finished
    // state.
    Fill();
    return S_OK;
}

// Creating is part of the lookup, so a call with an unknown name changes the project. The result
// is null when no resources are bound or the new one cannot be added.
CComPtr<IResource> ResourceAssignments::FindOrAddResource(const std::wstring& name)
{
    if (!resources_)
        return nullptr;
    LONG count = 0;
    if (SUCCEEDED(resources_->get_Count(&count))) {
        for (LONG index = 0; index < count; ++index) {
            CComPtr<IResource> resource;
            if (SUCCEEDED(resources_->Item(index, &resource)) && resource && SameText(NameOf(resource), name, 0))
                return resource;
        }
    }
    CComPtr<IResource> added;
    if (FAILED(resources_->Add(CComBSTR(name.c_str()), &added)))
        return nullptr;
    return added;
}

std::wstring ResourceAssignments::ResourceNameList() const
{
    std::wstring list;
    LONG count = 0;
    if (!resources_ || FAILED(resources_->get_Count(&count)))
        return list;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<IResource> resource;
        // The tab goes before each name but the first, giving "Ann", tab, "Bob".
        if (SUCCEEDED(resources_->Item(index, &resource)) && resource)
            list += (index ? L"\t" : L"") + NameOf(resource);
    }
    return list;
}

std::wstring ResourceAssignments::LoadText(LONG load)
{
    return load == kLoadDiffers ? std::wstring() : std::to_wstring(load);
}

} // namespace rux::pane
