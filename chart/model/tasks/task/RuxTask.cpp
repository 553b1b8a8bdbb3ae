/*
 * Keeps one task's place in the tree and passes its changes on. Init ties the task to a tree and a
 * parent; Detach or LeaveEmptiedTree undoes that. The Apply methods check a value and store it
 * without announcing it, while NotifyChanged tells the context, the parent's list, the resource
 * assignments, the tree and its sink. The tree may be null, and the methods that look it up allow
 * for that.
 */
#include "chart/model/tasks/task/RuxTask.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/core/ITaskTreeItem.h"
#include "chart/model/core/ITaskTreeSink.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

#include <new>

namespace rux::model {

// The dates are set by the list that creates the task, from the task it is placed by.
RuxTask::RuxTask()
    : subtasks_(Identity(), this, nullptr), assignments_(Identity(), this), predecessors_(Identity()),
      successors_(Identity()), appearance_(Identity(), true)
{
    // Copied at creation, so a later change of the default leaves this task alone.
    properties_.durationUnit = ModelContext::DefaultDurationUnit();
}

RuxTask::~RuxTask()
{
    // A client may hold the map past the task: it must not reach back into a task that is gone.
    if (attributes_)
        attributes_->SetDroppingHolder(nullptr);
    predecessors_.DropAll();
    successors_.DropAll();
}

IAttachmentsSink* RuxTask::AttachmentsSink()
{
    RuxTaskTree* tree = Tree();
    return tree != nullptr ? tree->AttachmentsSink() : nullptr;
}

ITaskResourcesSink* RuxTask::TaskResourcesSink()
{
    RuxTaskTree* tree = Tree();
    return tree != nullptr ? tree->TaskResourcesSink() : nullptr;
}

// A parent's list comes first, then the tree's root list. Null means the task has neither.
RuxTasks* RuxTask::GetOwnerCollection() const noexcept
{
    if (parent_ != nullptr)
        return &parent_->subtasks_;
    RuxTaskTree* tree = Tree();
    return tree != nullptr ? &tree->RootTaskList() : nullptr;
}

// The search starts at the parent, so a task is not its own ancestor, and null gives false.
bool RuxTask::HasAncestor(const RuxTask* task) const noexcept
{
    for (const RuxTask* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_)
        if (ancestor == task)
            return true;
    return false;
}

void RuxTask::Init(RuxTaskTree* tree, RuxTask* parent, BSTR name)
{
    subtasks_.SetTree(tree);
    subtasks_.SetOwnerTask(this);
    parent_ = parent;
    if (tree != nullptr)
        appearance_.StoreColor(tree->DefaultAppearance().Color());
    properties_.name = CopyOfBstr(name);
}

void RuxTask::SetId(LONG id) noexcept
{
    id_ = id;
    // A map created later receives the id in AttributeMapOrNull.
    if (attributes_)
        attributes_->SetTaskId(id);
}

RuxAttributes& RuxTask::AttributeMap()
{
    if (RuxAttributes* attributes = AttributeMapOrNull())
        return *attributes;
    throw std::bad_alloc();
}

// Creates the map on first use and returns null if that fails; AttributeMap turns the null into an
// exception.
RuxAttributes* RuxTask::AttributeMapOrNull() noexcept
{
    if (!attributes_) {
        attributes_ = RuxAttributes::Create();
        if (attributes_) {
            attributes_->SetTaskId(id_);
            // The map learns where its holder is, which is why the destructor has to clear it.
            // std::addressof gives the member's own address even if its type overloads the &
            // operator.
            attributes_->SetDroppingHolder(std::addressof(attributes_));
        }
    }
    return attributes_;
}

void RuxTask::Detach()
{
    // Fetched first, because the task's link to the tree is cut further down.
    RuxTaskTree* tree = Tree();
    // Does nothing outside a tree or while the whole tree is emptied: the record keeping checks that itself.
    assignments_.RemoveUnassignedEmployment();
    SetParent(nullptr);
    subtasks_.Clear();
    // Links still here (the whole tree is being emptied) must not name a task that leaves.
    predecessors_.DropAll();
    successors_.DropAll();
    // Unregistered while it still carries its id, which becomes -1 afterwards.
    if (tree != nullptr)
        tree->UnregisterTask(this);
    subtasks_.SetOwnerTask(nullptr);
    subtasks_.SetTree(nullptr);
    SetId(-1);
    positionHint_ = -1;
}

// The counterpart of Detach for a tree emptied as a whole: it neither removes employment records
// nor unregisters the task.
void RuxTask::LeaveEmptiedTree() noexcept
{
    SetParent(nullptr);
    subtasks_.ReleaseTasks();
    predecessors_.DropAll();
    successors_.DropAll();
    subtasks_.SetOwnerTask(nullptr);
    subtasks_.SetTree(nullptr);
    SetId(-1);
    positionHint_ = -1;
}

void RuxTask::AttachToResources()
{
    RuxTaskTree* tree = Tree();
    assignments_.AttachToResources(tree != nullptr ? tree->Resources() : nullptr);
    UpdateUnassignedEmployment();
}

void RuxTask::UpdateUnassignedEmployment()
{
    const bool summary = IsSummary();
    RuxTaskTree* tree = Tree();
    // Just a task with no subtasks and no assignments can be put off, by noting its id. If there
    // is no memory for the note, the work is done now rather than lost.
    if (!summary && assignments_.Count() == 0 && tree != nullptr && tree->DefersUnassignedWork()) {
        try {
            tree->NoteUnassignedWork(id_);
            return;
        } catch (const std::bad_alloc&) {
            // Entered at once instead.
        }
    }
    assignments_.UpdateUnassignedEmployment(summary);
}

void RuxTask::NotifyChanged(LONG bits, bool fire)
{
    ModelContext::NoteTaskChange(this);
    // Whether the parent has shown subtasks follows the subtasks' filtering.
    if ((bits & tpFiltered) != 0 && parent_ != nullptr)
        ModelContext::NoteTaskChange(parent_);
    // The parent's list hears of the change before the sink, and also when there is no tree.
    if (parent_ != nullptr)
        parent_->subtasks_.NoteTaskChanged(*this, bits);
    RuxTaskTree* tree = Tree();
    if (tree == nullptr)
        return;
    // Employment records copy only these properties of the task.
    constexpr LONG kDateBits = tpStartDate | tpEndDate | tpDuration;
    constexpr LONG kEmploymentBits = kDateBits | tpName | tpBitmappedTask | tpFiltered | tpTabletData | tpResources;
    // The full update wins when both kinds of bits are set: a name and start change together takes
    // this branch, a start change alone the cheaper one below.
    if ((bits & kEmploymentBits & ~kDateBits) != 0)
        assignments_.UpdateEmployments(false);
    else if ((bits & kDateBits) != 0)
        assignments_.UpdateEmploymentDates(*this);
    if (bits & (tpStartDate | tpEndDate | tpDuration))
        tree->MarkDateRangeStale();
    if (ITaskTreeSink* sink = tree->TreeSink())
        sink->OnTaskChanged(this, bits, fire);
}

HRESULT RuxTask::ApplyPriority(LONG priority) noexcept
{
    if (priority < 0 || priority > 9)
        return E_INVALIDARG;
    properties_.priority = priority;
    return S_OK;
}

// The range check relies on duHour being the lowest unit and duYear the highest.
HRESULT RuxTask::ApplyDurationUnit(LONG unit) noexcept
{
    if (unit < duHour || unit > duYear)
        return E_INVALIDARG;
    properties_.durationUnit = unit;
    return S_OK;
}

HRESULT RuxTask::ApplyPercentComplete(LONG percent) noexcept
{
    // -1 is accepted as 0, while -2 is refused.
    if (percent == -1)
        percent = 0;
    if (percent < 0 || percent > 100)
        return E_INVALIDARG;
    properties_.percentComplete = percent;
    return S_OK;
}

HRESULT RuxTask::ApplyUserProperty(LONG index, BSTR text)
{
    // Checked before the texts are requested, so a bad index changes nothing.
    if (index < 0 || index >= UserPropertyCount)
        return E_INVALIDARG;
    RuxTaskRareTexts* texts = properties_.EditTexts();
    if (texts == nullptr)
        return E_OUTOFMEMORY;
    texts->userProperties[static_cast<std::size_t>(index)] = CopyOfBstr(text);
    return S_OK;
}

VARIANT_BOOL RuxTask::GetItemCollapsed() const noexcept
{
    return treeItem_ != nullptr && treeItem_->IsCollapsed() ? VARIANT_TRUE : VARIANT_FALSE;
}

// The state lives in the tree item, so without one the request is dropped. A value of 1 expands,
// as it is not VARIANT_TRUE.
void RuxTask::ApplyCollapsed(VARIANT_BOOL collapsed) noexcept
{
    if (treeItem_ != nullptr)
        treeItem_->SetCollapsed(collapsed == VARIANT_TRUE);
}

} // namespace rux::model
