// The ITask members of RuxTask other than the date rules.

#include "chart/model/tasks/RuxTask.h"

#include "chart/model/tasks/RuxTaskTree.h"
#include "chart/model/tasks/ucModifyTask.h"
#include "chart/model/tasks/ucModifyTaskLink.h"
#include "chart/model/tasks/ucModifyTaskUserProperty.h"
#include "chart/model/core/ITaskTreeItem.h"
#include "chart/model/core/ITaskTreeSink.h"
#include "chart/model/core/OutParameters.h"
#include "chart/model/core/VariantValues.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "platform/oleaut/VarCompare.h"

namespace rux::model {

namespace {

// Getters of tree-bound objects on a detached task: null and E_FAIL.
template <class T>
HRESULT Unavailable(T** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    return E_FAIL;
}

HRESULT CopyText(const CComBSTR& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    // The caller receives its own copy of the text and has to free it.
    return text.CopyTo(out);
}

// The link texts and tablet data answer a null output pointer with S_OK.
HRESULT CopyTextIfWanted(const CComBSTR& text, BSTR* out)
{
    return out == nullptr ? S_OK : text.CopyTo(out);
}

// VARIANT_TRUE is -1, so a bool, which converts to 1, cannot simply be cast.
VARIANT_BOOL Flag(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// VarBstrCmp treats a null BSTR as an empty text, so replacing one with the other counts as no
// change. With flags of 0, a difference in case does count.
bool SameText(BSTR left, BSTR right) { return VarBstrCmp(left, right, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ; }

} // namespace

// Common path of the setters backed by ucModifyTask; user properties and links have undo units of
// their own. The unit is given the task's id, not a pointer to the task.
HRESULT RuxTask::RecordChange(RuxTaskProperty bit, CComVariant value)
{
    return RuxUndoManager::Instance().ExecuteNew<ucModifyTask>(id_, bit, std::move(value));
}

HRESULT RuxTask::RecordFlag(RuxTaskProperty bit, VARIANT_BOOL current, VARIANT_BOOL requested)
{
    // The raw values are compared, so a request of 1 differs from a stored VARIANT_TRUE, which is
    // -1, and goes on to be recorded.
    if (requested == current)
        return S_OK;
    return RecordChange(bit, FlagVariant(requested));
}

HRESULT RuxTask::RecordText(RuxTaskProperty bit, BSTR current, BSTR requested)
{
    // An unchanged text leaves no step in the undo history.
    if (SameText(current, requested))
        return S_OK;
    return RecordChange(bit, TextVariant(requested));
}

HRESULT RuxTask::get_UserProperty(SHORT index, BSTR* value)
{
    if (value == nullptr)
        return E_POINTER;
    // An index outside 0..3 must not leave the caller reading an unwritten text.
    if (index < 0 || index >= UserPropertyCount) {
        *value = nullptr;
        return E_INVALIDARG;
    }
    return properties_.userProperties[static_cast<std::size_t>(index)].CopyTo(value);
}

HRESULT RuxTask::put_UserProperty(SHORT index, BSTR value)
{
    // The range test guards the array access. An index outside 0..3 skips the comparison and is
    // passed to the undo unit, whose result is returned.
    if (index >= 0 && index < UserPropertyCount &&
        SameText(properties_.userProperties[static_cast<std::size_t>(index)], value))
        return S_OK;
    return RuxUndoManager::Instance().ExecuteNew<ucModifyTaskUserProperty>(id_, index, value);
}

// An id of -1 marks a task that is not valid.
HRESULT RuxTask::get_IsValid(VARIANT_BOOL* isValid) { return WriteOut(Flag(id_ != -1), isValid); }

HRESULT RuxTask::get_ID(LONG* id) { return WriteOut(id_, id); }

HRESULT RuxTask::get_Index(LONG* index)
{
    if (index == nullptr)
        return E_POINTER;
    RuxTasks* list = GetOwnerCollection();
    // A task without an owning list gets -1, the same as one not found in it, so both end in
    // E_FAIL with the output left unwritten.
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
    // The task keeps its parent and only its position changes; a parent id of 0 stands for the top
    // level.
    return tree->MoveTask(id_, parent_ != nullptr ? parent_->id_ : 0, index);
}

HRESULT RuxTask::get_ParentTask(ITask** parent)
{
    if (HRESULT hr = HandOutCounted<ITask>(parent_, parent); FAILED(hr))
        return hr;
    // S_FALSE still passes SUCCEEDED, so callers must test the pointer or the exact result to
    // recognise a top-level task.
    return parent_ != nullptr ? S_OK : S_FALSE;
}

HRESULT RuxTask::get_ParentTasks(ITasks** tasks)
{
    // This is the list that holds the task itself, the same one get_Index searches.
    RuxTasks* list = GetOwnerCollection();
    return list != nullptr ? HandOutCounted<ITasks>(list, tasks) : Unavailable(tasks);
}

HRESULT RuxTask::get_HasSubtasks(VARIANT_BOOL* hasSubtasks)
{
    // Looks at the count alone, so filtered subtasks are included; get_HasNonFilteredSubtasks asks
    // IsSummary instead.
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
    // The owning list cannot be null here, because get_Index has just found the task in it. The
    // first task asks for index -1 and the last for one past the end, and Item's answer to those
    // is returned as it is.
    return GetOwnerCollection()->Item(index + offset, task);
}

HRESULT RuxTask::get_PrevSibling(ITask** task) { return SiblingAt(-1, task); }

HRESULT RuxTask::get_NextSibling(ITask** task) { return SiblingAt(1, task); }

HRESULT RuxTask::get_TaskTree(ITaskTree** tree)
{
    RuxTaskTree* owner = Tree();
    return owner != nullptr ? HandOutCounted<ITaskTree>(owner, tree) : Unavailable(tree);
}

HRESULT RuxTask::get_Name(BSTR* name) { return CopyText(properties_.name, name); }

// Unlike notes and tablet data, a name is recorded even when it equals the current one.
HRESULT RuxTask::put_Name(BSTR name) { return RecordChange(tpName, TextVariant(name)); }

HRESULT RuxTask::get_Priority(RuxPriority* priority)
{
    return WriteOut(static_cast<RuxPriority>(properties_.priority), priority);
}

HRESULT RuxTask::put_Priority(RuxPriority priority)
{
    if (priority == properties_.priority)
        return S_OK;
    // The cast to int selects the CComVariant constructor that takes a type next to the value, so
    // the unit receives a VT_I4.
    return RecordChange(tpPriority, CComVariant(static_cast<int>(priority), VT_I4));
}

HRESULT RuxTask::get_StartDate(DATE* date) { return WriteOut(properties_.startDate, date); }

HRESULT RuxTask::get_EndDate(DATE* date) { return WriteOut(properties_.endDate, date); }

HRESULT RuxTask::get_Duration(DOUBLE* days) { return WriteOut(properties_.duration, days); }

HRESULT RuxTask::get_DurationUnit(RuxDurationUnit* unit)
{
    return WriteOut(static_cast<RuxDurationUnit>(properties_.durationUnit), unit);
}

// FollowSummaryRange calls this too, so a unit chosen automatically for a summary task is recorded
// like one set by a caller.
HRESULT RuxTask::put_DurationUnit(RuxDurationUnit unit)
{
    if (unit == properties_.durationUnit)
        return S_OK;
    return RecordChange(tpDurationUnit, CComVariant(static_cast<int>(unit), VT_I4));
}

HRESULT RuxTask::get_PercentComplete(LONG* percent) { return WriteOut(properties_.percentComplete, percent); }

HRESULT RuxTask::put_PercentComplete(LONG percent)
{
    if (percent == properties_.percentComplete)
        return S_OK;
    return RecordChange(tpPercentComplete, CComVariant(static_cast<int>(percent), VT_I4));
}

HRESULT RuxTask::get_IsMilestone(VARIANT_BOOL* isMilestone)
{
    // There is no separate flag: a milestone is a task whose duration is exactly 0.
    return WriteOut(Flag(properties_.duration == 0), isMilestone);
}

HRESULT RuxTask::get_Notes(BSTR* notes) { return CopyText(properties_.notes, notes); }

HRESULT RuxTask::put_Notes(BSTR notes) { return RecordText(tpNotes, properties_.notes, notes); }

HRESULT RuxTask::get_Predecessors(ITaskDependencies** dependencies)
{
    // Links are handed out even on a detached task, whereas get_Subtasks and get_Resources need a
    // tree.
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

HRESULT RuxTask::get_Filtered(VARIANT_BOOL* filtered) { return WriteOut(properties_.filtered, filtered); }

HRESULT RuxTask::put_Filtered(VARIANT_BOOL filtered)
{
    return RecordFlag(tpFiltered, properties_.filtered, filtered);
}

HRESULT RuxTask::get_Attributes(IAttributes** attributes)
{
    // Unavailable sorts out both cases: a null output pointer gives E_POINTER, and a missing tree
    // gives null with E_FAIL.
    if (attributes == nullptr || Tree() == nullptr)
        return Unavailable(attributes);
    // The pointer is written before it is tested, so the caller sees null when the map could not
    // be had. The reference for the caller is added only after that test.
    RuxAttributes* map = AttributeMapOrNull();
    *attributes = map;
    if (map == nullptr)
        return E_OUTOFMEMORY;
    map->AddRef();
    return S_OK;
}

HRESULT RuxTask::get_BitmappedTask(VARIANT_BOOL* bitmapped) { return WriteOut(properties_.bitmappedTask, bitmapped); }

HRESULT RuxTask::put_BitmappedTask(VARIANT_BOOL bitmapped)
{
    return RecordFlag(tpBitmappedTask, properties_.bitmappedTask, bitmapped);
}

HRESULT RuxTask::get_TabletData(BSTR* data) { return CopyTextIfWanted(properties_.tabletData, data); }

HRESULT RuxTask::put_TabletData(BSTR data) { return RecordText(tpTabletData, properties_.tabletData, data); }

HRESULT RuxTask::SetAttribute(BSTR name, BSTR value)
{
    // Needs no tree, unlike get_Attributes, so attributes can be set on a detached task.
    RuxAttributes* map = AttributeMapOrNull();
    return map != nullptr ? map->SetAttribute(name, value) : E_OUTOFMEMORY;
}

HRESULT RuxTask::get_HasNonFilteredSubtasks(VARIANT_BOOL* hasNonFiltered)
{
    return WriteOut(Flag(IsSummary()), hasNonFiltered);
}

HRESULT RuxTask::CreateLink(BSTR linkName, BSTR link, BSTR linkArguments)
{
    // All three texts travel in a single unit, so they are changed together as one step.
    return RuxUndoManager::Instance().ExecuteNew<ucModifyTaskLink>(id_, linkName, link, linkArguments);
}

HRESULT RuxTask::DeleteLink()
{
    // A link has no existence of its own beyond its three texts, so deleting it means recording
    // them as empty.
    CComBSTR empty(L"");
    CreateLink(empty, empty, empty);
    return S_OK;
}

HRESULT RuxTask::get_LinkName(BSTR* linkName) { return CopyTextIfWanted(properties_.linkName, linkName); }

HRESULT RuxTask::get_Link(BSTR* link) { return CopyTextIfWanted(properties_.link, link); }

HRESULT RuxTask::get_LinkArguments(BSTR* linkArguments)
{
    return CopyTextIfWanted(properties_.linkArguments, linkArguments);
}

HRESULT RuxTask::get_Collapsed(VARIANT_BOOL* collapsed) { return WriteOut(GetItemCollapsed(), collapsed); }

HRESULT RuxTask::put_Collapsed(VARIANT_BOOL collapsed)
{
    // The current state comes from GetItemCollapsed, as in the getter, and not from a field of
    // properties_.
    return RecordFlag(tpCollapsed, GetItemCollapsed(), collapsed);
}

HRESULT RuxTask::get_IsSelected(VARIANT_BOOL* selected)
{
    if (selected == nullptr)
        return E_POINTER;
    // Selection belongs to the tree item, so a task without one has no answer to give and leaves
    // the output unwritten.
    if (treeItem_ == nullptr)
        return E_UNEXPECTED;
    *selected = Flag(treeItem_->IsSelected());
    return S_OK;
}

HRESULT RuxTask::get_Attachments(IAttachments** attachments)
{
    return HandOutCounted<IAttachments>(&attachments_, attachments);
}

HRESULT RuxTask::Invalidate()
{
    RuxTaskTree* tree = Tree();
    if (tree == nullptr)
        return E_FAIL;
    // A tree without a sink has nobody to redraw, which counts as success; only a missing tree is
    // a failure.
    if (ITaskTreeSink* sink = tree->TreeSink())
        sink->Redraw();
    return S_OK;
}

} // namespace rux::model
