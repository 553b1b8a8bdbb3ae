// The ITask members that lead from the task to other objects: its ID and its
// place in the tree (index, parent, siblings, subtasks, the tree), the objects
// it holds (links, assignments, appearance, attributes, attachments) and its
// row in the tree window.

#include "chart/model/tasks/task/RuxTask.h"

#include "chart/model/core/ITaskTreeItem.h"
#include "chart/model/core/ITaskTreeSink.h"
#include "chart/model/core/OutParameters.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

namespace rux::model {

namespace {

// Getters of tree-bound objects on a detached task: null and E_FAIL.
template <class T>
HRESULT Unavailable(T** out)
{
    // A null pointer is tested before anything is written, so the caller gets E_POINTER for it
    // even when the task is also detached.
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    return E_FAIL;
}

VARIANT_BOOL Flag(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

HRESULT RuxTask::get_IsValid(VARIANT_BOOL* isValid)
{
    // An ID of -1 is the mark of a task that is in no tree, so validity needs no flag of its own.
    return WriteOut(Flag(id_ != -1), isValid);
}

HRESULT RuxTask::get_ID(LONG* id)
{
    return WriteOut(id_, id);
}

HRESULT RuxTask::get_Index(LONG* index)
{
    if (index == nullptr)
        return E_POINTER;
    RuxTasks* list = GetOwnerCollection();
    // A detached task has no owner collection and takes the same -1 as a task its list does not
    // find; both end in E_FAIL with *index untouched.
    LONG position = list != nullptr ? list->IndexOf(this) : -1;
    if (position < 0)
        return E_FAIL;
    *index = position;
    return S_OK;
}

HRESULT RuxTask::put_Index(LONG index)
{
    RuxTaskTree* tree = Tree();
    if (tree == nullptr)
        return E_FAIL;
    // The present parent is passed again, as 0 for a task without one, so the call asks for a new
    // position among the same siblings.
    return tree->MoveTask(id_, parent_ != nullptr ? parent_->id_ : 0, index);
}

HRESULT RuxTask::get_ParentTask(ITask** parent)
{
    if (HRESULT hr = HandOutCounted<ITask>(parent_, parent); FAILED(hr))
        return hr;
    // S_FALSE tells a root task from a failure, but it passes SUCCEEDED, so callers must look at
    // the pointer before they use it.
    return parent_ != nullptr ? S_OK : S_FALSE;
}

HRESULT RuxTask::get_ParentTasks(ITasks** tasks)
{
    RuxTasks* list = GetOwnerCollection();
    return list != nullptr ? HandOutCounted<ITasks>(list, tasks) : Unavailable(tasks);
}

HRESULT RuxTask::get_HasSubtasks(VARIANT_BOOL* hasSubtasks)
{
    // Filtered subtasks count here, unlike in get_HasNonFilteredSubtasks: a task whose one subtask
    // is filtered has subtasks but is no summary.
    return WriteOut(Flag(subtasks_.Count() > 0), hasSubtasks);
}

HRESULT RuxTask::get_Subtasks(ITasks** tasks)
{
    return Tree() != nullptr ? HandOutCounted<ITasks>(&subtasks_, tasks) : Unavailable(tasks);
}

HRESULT RuxTask::SiblingAt(LONG offset, ITask** task)
{
    if (task == nullptr)
        return E_POINTER;
    *task = nullptr;
    LONG index = 0;
    if (HRESULT hr = get_Index(&index); FAILED(hr))
        return hr;
    // No null test is needed, because get_Index succeeds only with an owner collection. The ends
    // of the list are left to Item: for the first task offset -1 asks for index -1, which it
    // refuses.
    return GetOwnerCollection()->Item(index + offset, task);
}

HRESULT RuxTask::get_PrevSibling(ITask** task)
{
    return SiblingAt(-1, task);
}

HRESULT RuxTask::get_NextSibling(ITask** task)
{
    return SiblingAt(1, task);
}

HRESULT RuxTask::get_TaskTree(ITaskTree** tree)
{
    RuxTaskTree* owner = Tree();
    return owner != nullptr ? HandOutCounted<ITaskTree>(owner, tree) : Unavailable(tree);
}

HRESULT RuxTask::get_Predecessors(ITaskDependencies** dependencies)
{
    // There is no tree test here, so a detached task still hands out its links.
    return HandOutCounted<ITaskDependencies>(&predecessors_, dependencies);
}

HRESULT RuxTask::get_Successors(ITaskDependencies** dependencies)
{
    return HandOutCounted<ITaskDependencies>(&successors_, dependencies);
}

HRESULT RuxTask::get_Resources(ITaskResources** resources)
{
    return Tree() != nullptr ? HandOutCounted<ITaskResources>(&assignments_, resources) : Unavailable(resources);
}

HRESULT RuxTask::get_Appearance(ITaskAppearance** appearance)
{
    return HandOutCounted<ITaskAppearance>(&appearance_, appearance);
}

HRESULT RuxTask::get_Attributes(IAttributes** attributes)
{
    // Unavailable sorts the two cases out: E_POINTER for a null argument, null and E_FAIL for a
    // detached task.
    if (attributes == nullptr || Tree() == nullptr)
        return Unavailable(attributes);
    RuxAttributes* map = AttributeMapOrNull();
    *attributes = map;
    if (map == nullptr)
        return E_OUTOFMEMORY;
    // The map was stored as a plain pointer, so the reference the caller will release has to be
    // added by hand.
    map->AddRef();
    return S_OK;
}

HRESULT RuxTask::SetAttribute(BSTR name, BSTR value)
{
    // Unlike get_Attributes this asks for no tree, so attributes can still be set on a detached
    // task.
    RuxAttributes* map = AttributeMapOrNull();
    return map != nullptr ? map->SetAttribute(name, value) : E_OUTOFMEMORY;
}

HRESULT RuxTask::get_HasNonFilteredSubtasks(VARIANT_BOOL* hasNonFiltered)
{
    return WriteOut(Flag(IsSummary()), hasNonFiltered);
}

HRESULT RuxTask::get_IsSelected(VARIANT_BOOL* selected)
{
    if (selected == nullptr)
        return E_POINTER;
    // Selection is known only to the row in the tree window; without one the call fails and
    // *selected keeps its value.
    if (treeItem_ == nullptr)
        return E_UNEXPECTED;
    *selected = Flag(treeItem_->IsSelected());
    return S_OK;
}

HRESULT RuxTask::get_Attachments(IAttachments** attachments)
{
    if (attachments == nullptr)
        return E_POINTER;
    *attachments = nullptr;
    // The list is made on the first read and kept in attachments_, so a second client gets the
    // same object.
    if (!attachments_)
        attachments_ = RuxAttachments::Create(Identity(), this);
    if (!attachments_)
        return E_OUTOFMEMORY;
    return HandOutCounted<IAttachments>(attachments_.get(), attachments);
}

HRESULT RuxTask::Invalidate()
{
    RuxTaskTree* tree = Tree();
    if (tree == nullptr)
        return E_FAIL;
    // A tree without a sink has nothing to redraw, and that still counts as success.
    if (ITaskTreeSink* sink = tree->TreeSink())
        sink->Redraw();
    return S_OK;
}

} // namespace rux::model
