#include "chart/model/tasks/tree/RuxTasks.h"
#include "chart/model/core/ModelContext.h"

#include "chart/model/core/ITaskTreeSink.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/tasks/tree/TaskWalk.h"
#include "chart/model/tasks/tree/ucAddTask.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/model/undo/UndoTakeBackPoint.h"
#include "chart/model/undo/UndoTransactionScope.h"
#include "platform/dispatch/EnumVariant.h"

#include <algorithm>
#include <optional>

namespace rux::model {

RuxTasks::RuxTasks(IUnknown* outer, RuxTask* ownerTask, RuxTaskTree* tree) noexcept
    : ComEmbeddedObject(outer), ownerTask_(ownerTask), tree_(tree)
{
}

RuxTasks::~RuxTasks() = default;

HRESULT RuxTasks::get__NewEnum(IUnknown** enumerator)
{
    return CreateDispatchEnumerator(tasks_, enumerator);
}

HRESULT RuxTasks::Item(LONG index, ITask** task)
{
    if (task == nullptr)
        return E_POINTER;
    *task = nullptr;
    if (index < 0 || index >= Count())
        return E_INVALIDARG;
    *task = At(index);
    (*task)->AddRef();
    return S_OK;
}

HRESULT RuxTasks::get_Count(LONG* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = Count();
    return S_OK;
}

HRESULT RuxTasks::Add(LONG index, BSTR name, ITask** newTask)
{
    return AddWithID(-1, index, name, newTask);
}

HRESULT RuxTasks::AddWithID(LONG taskId, LONG index, BSTR name, ITask** newTask)
{
    if (newTask == nullptr)
        return E_POINTER;
    *newTask = nullptr;
    if (tree_ == nullptr)
        return E_FAIL;
    UndoTransactionScope transaction(L"ucAddTask");
    // A refused task leaves its would-be parent's links as they were. Only an
    // owner with predecessors can lose any, and only then is a mark needed: without
    // one, the new task's step is not kept when nothing records (a document being read).
    std::optional<UndoTakeBackPoint> takeBack;
    if (ownerTask_ != nullptr && ownerTask_->Predecessors().Count() > 0) {
        takeBack.emplace();
        TakeOwnerFinishLinksOff();
    }
    LONG ownerId = ownerTask_ != nullptr ? ownerTask_->Id() : 0;
    HRESULT hr = RuxUndoManager::Instance().ExecuteNew<ucAddTask>(taskId, ownerId, index, name, newTask);
    if (FAILED(hr)) {
        if (takeBack)
            takeBack->TakeBack();
        return hr;
    }
    takeBack.reset();
    if (ownerTask_ != nullptr) {
        // A task with subtasks carries no assignments. Without any there is nothing
        // to delete: the new subtask has already taken the owner out of the unassigned work.
        CComPtr<ITaskResources> assignments;
        if (ownerTask_->Assignments().Count() > 0 && SUCCEEDED(ownerTask_->get_Resources(&assignments)))
            assignments->DeleteAll();
        if (tree_->IsAutocorrecting())
            ownerTask_->FollowSubtasks(true);
    }
    return hr;
}

// A summary task's finish follows its subtasks, so links that constrain it
// (start-to-finish and finish-to-finish) go when it gains a subtask.
void RuxTasks::TakeOwnerFinishLinksOff()
{
    if (ownerTask_ == nullptr)
        return;
    CComPtr<ITaskDependencies> predecessors;
    LONG count = 0;
    if (FAILED(ownerTask_->get_Predecessors(&predecessors)) || FAILED(predecessors->get_Count(&count)))
        return;
    std::vector<LONG> sources;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITaskDependency> link;
        CComPtr<ITask> source;
        RuxDependencyType type = dtFinishToStart;
        LONG sourceId = -1;
        if (FAILED(predecessors->Item(i, &link)) || FAILED(link->get_Type(&type)) ||
            FAILED(link->get_PairTask(&source)) || FAILED(source->get_ID(&sourceId)))
            continue;
        if ((type == dtStartToFinish || type == dtFinishToFinish) &&
            std::find(sources.begin(), sources.end(), sourceId) == sources.end())
            sources.push_back(sourceId);
    }
    for (LONG sourceId : sources)
        tree_->DependencyUnlink(sourceId, ownerTask_->Id());
}

LONG RuxTasks::IndexOf(const RuxTask* task) const noexcept
{
    LONG hint = task->positionHint_;
    if (hint >= 0 && hint < Count() && At(hint) == task)
        return hint;
    RefreshPositionHints();
    hint = task->positionHint_;
    return hint >= 0 && hint < Count() && At(hint) == task ? hint : -1;
}

// One pass renumbers every task, so lookups after an insertion stay linear in total.
void RuxTasks::RefreshPositionHints() const noexcept
{
    for (LONG i = 0; i < Count(); ++i)
        At(i)->positionHint_ = i;
}

bool RuxTasks::HasNonFilteredTask() const noexcept
{
    return std::any_of(tasks_.begin(), tasks_.end(), [](const CComPtr<RuxTask>& task) { return !task->IsFiltered(); });
}

// The task whose dates a new root task takes: the one it is inserted after,
// or the first when it goes to the front; null in an empty list.
RuxTask* RuxTasks::ReferenceTaskFor(LONG index) const noexcept
{
    if (tasks_.empty())
        return nullptr;
    if (index == -1)
        return At(Count() - 1);
    return index > 0 ? At(index - 1) : At(0);
}

HRESULT RuxTasks::CreateTaskInCollection(LONG taskId, LONG index, BSTR name, ITask** created)
{
    ModelContext::NoteChange();
    if (tree_ == nullptr)
        return E_FAIL;
    if (created == nullptr)
        return E_POINTER;
    *created = nullptr;
    if (index < -1 || index > Count())
        return E_INVALIDARG;
    if (taskId != -1 && taskId < 1)
        return E_INVALIDARG;
    CComPtr<RuxTask> task = MakeComObject<RuxTask>();
    if (!task)
        return E_OUTOFMEMORY;
    task->Init(tree_, ownerTask_, name);
    // The first task of an empty project starts today; any other next to its reference.
    const RuxTask* reference = ownerTask_ != nullptr ? ownerTask_ : ReferenceTaskFor(index);
    if (reference != nullptr)
        task->InitDatesFrom(*reference, tree_->DefaultDurationUnit());
    else
        task->InitDates();
    LONG id = taskId;
    if (taskId == -1)
        id = tree_->RegisterTask(task);
    else if (!tree_->RegisterTaskWithID(taskId, task))
        id = -1;
    if (id == -1)
        return E_FAIL;
    task->SetId(id);
    ForgetDateRange();
    if (index == -1) {
        task->positionHint_ = Count();
        tasks_.push_back(task);
    } else {
        tasks_.insert(tasks_.begin() + index, task);
        task->positionHint_ = index;
    }
    task->AttachToResources();
    UpdateOwnerEmployment();
    *created = task.Detach();
    return S_OK;
}

// A list that gains or loses a task may make its owner a summary task or a leaf again.
void RuxTasks::UpdateOwnerEmployment()
{
    if (ownerTask_ != nullptr)
        ownerTask_->UpdateUnassignedEmployment();
}

HRESULT RuxTasks::InsertTask(RuxTasks& source, RuxTask* task, LONG index)
{
    if (index < -1 || index > Count())
        return E_INVALIDARG;
    if (ownerTask_ != nullptr && (ownerTask_ == task || ownerTask_->HasAncestor(task)))
        return E_INVALIDARG;
    if (source.IndexOf(task) < 0)
        return E_INVALIDARG;
    if (&source == this)
        return MoveWithinList(task, index);
    return MoveFromOtherList(source, task, index);
}

HRESULT RuxTasks::MoveWithinList(RuxTask* task, LONG index)
{
    ModelContext::NoteChange();
    LONG current = IndexOf(task);
    if (index == -1 || index == Count() || index == current)
        return S_FALSE;
    auto from = tasks_.begin() + current;
    auto to = tasks_.begin() + index;
    if (current < index)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    RefreshPositionHints();
    return S_OK;
}

HRESULT RuxTasks::MoveFromOtherList(RuxTasks& source, RuxTask* task, LONG index)
{
    ModelContext::NoteChange();
    std::vector<RuxTaskTree::LinkKey> linksToBreak = tree_->CollectLinksToBreak(*this, *task);
    LONG oldIndex = source.IndexOf(task);
    CComPtr<RuxTask> held(task);
    ForgetDateRange();
    source.ForgetDateRange();
    tasks_.insert(index == -1 ? tasks_.end() : tasks_.begin() + index, held);
    source.tasks_.erase(source.tasks_.begin() + oldIndex);
    RefreshPositionHints();
    source.RefreshPositionHints();
    task->SetParent(ownerTask_);
    // Both owners are looked at once the task stands in its new list.
    UpdateOwnerEmployment();
    source.UpdateOwnerEmployment();

    if (ownerTask_ != nullptr && tree_->PathExists(task, task, linksToBreak)) {
        RuxTask* sourceOwner = source.ownerTask_;
        CComPtr<ITaskResources> assignments;
        if (source.tasks_.empty() && sourceOwner != nullptr && SUCCEEDED(sourceOwner->get_Resources(&assignments)))
            assignments->DeleteAll();
        ForgetDateRange();
        source.ForgetDateRange();
        source.tasks_.insert(source.tasks_.begin() + oldIndex, held);
        tasks_.erase(tasks_.begin() + IndexOf(task));
        RefreshPositionHints();
        source.RefreshPositionHints();
        task->SetParent(sourceOwner);
        UpdateOwnerEmployment();
        source.UpdateOwnerEmployment();
        return RUX_E_CIRCULAR_DEPENDENCY;
    }
    for (const auto& [sourceId, dependentId] : linksToBreak)
        tree_->DependencyUnlink(sourceId, dependentId);
    return S_OK;
}

HRESULT RuxTasks::RemoveTask(RuxTask* task)
{
    ModelContext::NoteChange();
    // Checked before the chart control hears of it, so a refused removal keeps the task's row.
    LONG index = task != nullptr ? IndexOf(task) : -1;
    if (index < 0)
        return E_INVALIDARG;
    CComPtr<RuxTask> held(task);
    ITaskTreeSink* sink = tree_ != nullptr ? tree_->TreeSink() : nullptr;
    if (sink != nullptr)
        sink->OnTaskDeleted(task);
    index = IndexOf(task);
    if (index < 0)
        return E_INVALIDARG;
    task->Detach();
    ForgetDateRange();
    tasks_.erase(tasks_.begin() + index);
    UpdateOwnerEmployment();
    if (sink != nullptr)
        sink->OnTaskNoop(task);
    return S_OK;
}

void RuxTasks::DeleteResourceAssignments(LONG resourceId)
{
    WalkTasks(*this, [&](RuxTask& task) {
        CComPtr<ITaskResources> assignments;
        if (SUCCEEDED(task.get_Resources(&assignments)))
            assignments->Delete(resourceId);
        return true;
    });
}

void RuxTasks::Clear()
{
    ModelContext::NoteChange();
    ForgetDateRange();
    std::vector<CComPtr<RuxTask>> taken = std::move(tasks_);
    tasks_.clear();
    // Every task below goes as well, each after the tasks above it in the list;
    // detached from the end, a task's subtasks are gone before it, so no detach
    // reaches a level further down.
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const std::vector<CComPtr<RuxTask>>& below = taken[i]->Subtasks().tasks_;
        taken.insert(taken.end(), below.begin(), below.end());
    }
    for (auto task = taken.rbegin(); task != taken.rend(); ++task) {
        (*task)->Subtasks().ReleaseTasks();
        (*task)->Detach();
    }
}

void RuxTasks::ReleaseTasks() noexcept
{
    ForgetDateRange();
    std::vector<CComPtr<RuxTask>> taken = std::move(tasks_);
    tasks_.clear();
}

} // namespace rux::model
