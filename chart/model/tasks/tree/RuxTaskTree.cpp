/*
 * Holds a project's tasks and project-wide settings and answers clients' calls on them. Tasks
 * enter the ID map through RegisterTask or RegisterTaskWithID and leave it through UnregisterTask;
 * lookups, EnumTasks and the date range work from that map. Registering and unregistering only
 * mark the date range stale, and ComputeDateRange works it out when it is next asked for. Calls
 * about visible or selected tasks are passed to the view, which may be null.
 */
#include "chart/model/tasks/tree/RuxTaskTree.h"

#include "chart/model/calendars/CurrentDate.h"
#include "chart/model/core/BstrCopy.h"
#include "chart/model/core/ITaskTreeView.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/OutParameters.h"
#include "chart/model/resources/resource/RuxResources.h"
#include "chart/model/tasks/scheduling/SummaryDeferral.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxEnumTasks.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "common/settings/SettingsStore.h"
#include "common/text/Base64.h"
#include "platform/com/interfaces/Guid.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <new>

using rux::common::Base64GuidText;
namespace SettingsStore = rux::common::SettingsStore;

namespace rux::model {

namespace {

// These numbers are saved in the settings under WhatColors, so renumbering them would change what
// a saved setting selects.
constexpr LONG TextColorMode = 1;
constexpr LONG BrushColorMode = 2;
constexpr LONG LineColorMode = 3;

VARIANT_BOOL Flag(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// An OLE date counts days, with the time of day as its fraction: 45010.0 is midnight and whole,
// 45010.5 is noon and not.
bool IsWholeDate(DATE date)
{
    return date == std::floor(date);
}

} // namespace

RuxTaskTree::RuxTaskTree(IUnknown* owner)
    : ComEmbeddedObject(owner), attributes_(RuxAttributes::Create()), rootTasks_(owner, nullptr, this),
      defaultAppearance_(owner, false)
{
    // A constructor has no HRESULT to return, so a missing attribute collection is reported by
    // throwing.
    if (!attributes_)
        throw std::bad_alloc();
    rangeStart_ = rangeEnd_ = CurrentOleDate();
    CreateNewGuid();
    ReadSettings();
}

// Tasks that clients still hold must not keep a pointer to the dead tree: every task is detached.
RuxTaskTree::~RuxTaskTree()
{
    ModelContext::WithdrawTaskTree(this);
    // Set before the tasks go, so that IsClearing already answers true while EmptyTree runs.
    clearing_ = VARIANT_TRUE;
    EmptyTree();
}

// A setting that cannot be read leaves the member's default, which is line colors and no critical
// path. Any nonzero CriticalPath value counts as on.
void RuxTaskTree::ReadSettings()
{
    LONG value = 0;
    if (SettingsStore::ReadSetting(L"WhatColors", value))
        colorSyncMode_ = value;
    if (SettingsStore::ReadSetting(L"CriticalPath", value))
        criticalPath_ = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
}

void RuxTaskTree::SetSinks(ITaskTreeSink* tree, ITaskResourcesSink* taskResources, ITaskDependenciesSink* dependencies,
                           IAttachmentsSink* attachments) noexcept
{
    treeSink_ = tree;
    taskResourcesSink_ = taskResources;
    dependenciesSink_ = dependencies;
    attachmentsSink_ = attachments;
}

void RuxTaskTree::SetResources(RuxResources* resources)
{
    resources_ = resources != nullptr ? resources->Ref() : ResourcesRef();
}

HRESULT RuxTaskTree::get_RootTasks(ITasks** tasks)
{
    return HandOutCounted<ITasks>(&rootTasks_, tasks);
}

HRESULT RuxTaskTree::get_AutocorrectTaskDates(VARIANT_BOOL* autocorrect)
{
    return WriteOut(autocorrectTaskDates_, autocorrect);
}

HRESULT RuxTaskTree::put_AutocorrectTaskDates(VARIANT_BOOL autocorrect)
{
    // Setting the same value again must end here, or it would cost the user the undo history.
    if (autocorrect == autocorrectTaskDates_)
        return S_OK;
    autocorrectTaskDates_ = autocorrect;
    if (autocorrect == VARIANT_TRUE)
        rootTasks_.RecalcDates();
    // Runs whether the switch goes on or off, so no step recorded under the other setting can
    // still be undone.
    RuxUndoManager::Instance().Clear();
    return S_OK;
}

HRESULT RuxTaskTree::DeferSummaries()
{
    SummaryDeferral::Open();
    return S_OK;
}

HRESULT RuxTaskTree::ResumeSummaries()
{
    // Exceptions must not cross a COM interface, so running out of memory while the summaries
    // catch up becomes an HRESULT.
    try {
        SummaryDeferral::Close();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// Counts this tree's own pauses beside those of the undo manager, since DefersUnassignedWork must
// answer for this tree alone.
HRESULT RuxTaskTree::PauseRecording()
{
    ++ownPauses_;
    RuxUndoManager::Instance().PauseRecording();
    return S_OK;
}

// Pauses nest: after two of them the first resume takes the count from 2 to 1 and enters nothing,
// and the second reaches 0 and enters the noted tasks. With the count already at 0 the call is
// still passed on to the undo manager.
HRESULT RuxTaskTree::ResumeRecording()
{
    // The records first: the handlers of the recording's end see them.
    if (ownPauses_ > 0 && --ownPauses_ == 0)
        EnterUnassignedWork();
    RuxUndoManager::Instance().ResumeRecording();
    return S_OK;
}

void RuxTaskTree::EnterUnassignedWork()
{
    // Emptying the member first means that a note made during the loop goes into a fresh list, not
    // into the vector being walked.
    const std::vector<LONG> noted = std::exchange(unassignedWork_, {});
    // A task noted twice, or deleted (its ID maybe taken again) meanwhile, is simply brought up to date as it is now.
    for (const LONG id : noted)
        if (RuxTask* task = FindTask(id))
            task->UpdateUnassignedEmployment();
}

HRESULT RuxTaskTree::get_AutoAlign(VARIANT_BOOL* autoAlign)
{
    return WriteOut(autoAlign_, autoAlign);
}

HRESULT RuxTaskTree::put_AutoAlign(VARIANT_BOOL autoAlign)
{
    if (autoAlign != autoAlign_) {
        autoAlign_ = autoAlign;
        RuxUndoManager::Instance().Clear();
    }
    return S_OK;
}

// One number stands behind the three color switches, so selecting one turns the other two off.
HRESULT RuxTaskTree::SetColorSyncMode(LONG mode)
{
    colorSyncMode_ = mode;
    SettingsStore::WriteSetting(L"WhatColors", static_cast<DWORD>(mode));
    return S_OK;
}

HRESULT RuxTaskTree::get_TextColors(VARIANT_BOOL* textColors)
{
    return WriteOut(Flag(colorSyncMode_ == TextColorMode), textColors);
}

HRESULT RuxTaskTree::put_TextColors(VARIANT_BOOL)
{
    return SetColorSyncMode(TextColorMode);
}

HRESULT RuxTaskTree::get_LineColors(VARIANT_BOOL* lineColors)
{
    return WriteOut(Flag(colorSyncMode_ == LineColorMode), lineColors);
}

HRESULT RuxTaskTree::put_LineColors(VARIANT_BOOL)
{
    return SetColorSyncMode(LineColorMode);
}

HRESULT RuxTaskTree::get_BrushColors(VARIANT_BOOL* brushColors)
{
    return WriteOut(Flag(colorSyncMode_ == BrushColorMode), brushColors);
}

HRESULT RuxTaskTree::put_BrushColors(VARIANT_BOOL)
{
    return SetColorSyncMode(BrushColorMode);
}

HRESULT RuxTaskTree::get_DefaultDurationUnit(RuxDurationUnit* unit)
{
    return WriteOut(static_cast<RuxDurationUnit>(defaultDurationUnit_), unit);
}

HRESULT RuxTaskTree::put_DefaultDurationUnit(RuxDurationUnit unit)
{
    defaultDurationUnit_ = unit;
    return S_OK;
}

HRESULT RuxTaskTree::get_CriticalPath(VARIANT_BOOL* criticalPath)
{
    return WriteOut(criticalPath_, criticalPath);
}

HRESULT RuxTaskTree::get_DefaultTaskAppearance(ITaskAppearance** appearance)
{
    return HandOutCounted<ITaskAppearance>(&defaultAppearance_, appearance);
}

HRESULT RuxTaskTree::GetTask(LONG taskId, ITask** task)
{
    if (task == nullptr)
        return E_POINTER;
    *task = nullptr;
    RuxTask* found = FindTask(taskId);
    if (found == nullptr)
        return E_INVALIDARG;
    return HandOutCounted<ITask>(found, task);
}

HRESULT RuxTaskTree::TaskIDExists(LONG taskId, VARIANT_BOOL* exists)
{
    return WriteOut(Flag(FindTask(taskId) != nullptr), exists);
}

HRESULT RuxTaskTree::AddTask(LONG parentTaskId, LONG index, BSTR name, ITask** newTask)
{
    // Registered IDs are positive, which leaves 0 free to mean the root list.
    if (parentTaskId == 0)
        return rootTasks_.Add(index, name, newTask);
    RuxTask* parent = FindTask(parentTaskId);
    if (parent == nullptr)
        return E_INVALIDARG;
    return parent->Subtasks().Add(index, name, newTask);
}

HRESULT RuxTaskTree::get_Attributes(IAttributes** attributes)
{
    return HandOutCounted<IAttributes>(attributes_, attributes);
}

HRESULT RuxTaskTree::get_GUID(BSTR* guid)
{
    return guid == nullptr ? S_OK : guid_.CopyTo(guid);
}

HRESULT RuxTaskTree::put_GUID(BSTR guid)
{
    // The copy is made before guid_ is touched, so running out of memory keeps the old GUID. A
    // null argument is not mistaken for a failed copy.
    CComBSTR copy = CopyOfBstr(guid);
    if (guid != nullptr && !copy)
        return E_OUTOFMEMORY;
    guid_ = std::move(copy);
    return S_OK;
}

HRESULT RuxTaskTree::CreateNewGuid()
{
    GUID guid{};
    if (HRESULT hr = CoCreateGuid(&guid); FAILED(hr))
        return hr;
    guid_ = CComBSTR(Base64GuidText(guid));
    return S_OK;
}

HRESULT RuxTaskTree::EnumTasks(IEnumTasks** tasks)
{
    if (tasks == nullptr)
        return E_POINTER;
    *tasks = nullptr;
    CComPtr<RuxEnumTasks> enumerator = MakeComObject<RuxEnumTasks>();
    if (!enumerator)
        return E_OUTOFMEMORY;
    // Both calls can allocate and throw. The out pointer is still null then, because Detach comes
    // last, and the CComPtr releases the unfinished list. Tasks are listed in ascending ID order,
    // not in the order of the tree.
    try {
        enumerator->Reserve(tasks_.Size());
        ForEachTaskById([&](RuxTask* task) { enumerator->Append(task); });
    } catch (...) {
        return E_FAIL;
    }
    *tasks = enumerator.Detach();
    return S_OK;
}

HRESULT RuxTaskTree::EnumVisibleTasks(IEnumTasks** tasks)
{
    // The comma expression nulls the caller's pointer and yields E_FAIL in one step; a null out
    // pointer gives E_POINTER instead.
    if (view_ == nullptr)
        return tasks == nullptr ? E_POINTER : (*tasks = nullptr, E_FAIL);
    return view_->EnumVisibleTasks(tasks);
}

HRESULT RuxTaskTree::EnumSelectedTasks(VARIANT_BOOL skipChild, VARIANT_BOOL withSubtasks, IEnumTasks** tasks)
{
    if (view_ == nullptr)
        return tasks == nullptr ? E_POINTER : (*tasks = nullptr, E_FAIL);
    return view_->EnumSelectedTasks(skipChild, withSubtasks, tasks);
}

HRESULT RuxTaskTree::get_SelectedTask(ITask** task)
{
    if (view_ == nullptr)
        return task == nullptr ? E_POINTER : (*task = nullptr, E_FAIL);
    return view_->SelectedTask(task);
}

LONG RuxTaskTree::RegisterTask(RuxTask* task)
{
    const LONG largest = tasks_.Largest();
    // Past the largest possible ID the lowest free one is taken instead.
    const LONG id = largest < std::numeric_limits<LONG>::max() ? largest + 1 : tasks_.LowestFree();
    if (id == 0)
        return -1;
    return RegisterTaskWithID(id, task) ? id : -1;
}

bool RuxTaskTree::RegisterTaskWithID(LONG id, RuxTask* task)
{
    // A refused ID leaves the map as it was, so the date range need not be marked stale.
    if (!tasks_.Insert(id, task))
        return false;
    rangeStale_ = true;
    return true;
}

void RuxTaskTree::UnregisterTask(RuxTask* task)
{
    rangeStale_ = true;
    tasks_.Erase(task->Id(), task);
}

// Recomputes only when something marked the range stale; otherwise the kept values are handed out.
// Either pointer may be null when the caller wants one end only.
void RuxTaskTree::ComputeDateRange(DATE* start, DATE* end)
{
    if (rangeStale_)
        RecomputeDateRange();
    rangeStale_ = false;
    if (start != nullptr)
        *start = rangeStart_;
    if (end != nullptr)
        *end = rangeEnd_;
}

// A whole-date end counts its whole day; a milestone ends where it starts.
void RuxTaskTree::RecomputeDateRange()
{
    // Start values beyond any real date, so the first unfiltered task replaces both.
    DATE earliest = DBL_MAX;
    DATE latest = -DBL_MAX;
    ForEachTaskById([&](const RuxTask* task) {
        const RuxTaskProperties& dates = task->Properties();
        if (task->IsFiltered())
            return;
        DATE s = dates.startDate;
        // Ends of 45010 and 45010.75 are compared as 45011 and 45010.75, so the whole-day end
        // wins; the day is taken off below and the range ends at 45010.
        DATE e = dates.duration == 0 ? s : dates.endDate + (IsWholeDate(dates.endDate) ? 1 : 0);
        earliest = std::min(earliest, s);
        latest = std::max(latest, e);
    });
    // Still the start value, so no unfiltered task was seen and both ends become the current time.
    if (earliest == DBL_MAX) {
        rangeStart_ = rangeEnd_ = CurrentOleDate();
        return;
    }
    if (IsWholeDate(latest))
        latest -= 1;
    rangeStart_ = earliest;
    rangeEnd_ = latest;
}

} // namespace rux::model
