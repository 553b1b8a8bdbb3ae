#pragma once
// The root of a project: the root task list, the map through which every task
// is found by its ID, the project-wide switches, the default appearance of new
// tasks, the project's attributes and its GUID. Embedded in the chart control,
// whose reference count it shares.
//
// Structural edits made through ITaskTree are recorded as undo units; the
// model operations below are what those units do and undo, without undo.

#include "chart/model/attributes/RuxAttributes.h"
#include "chart/model/attributes/RuxTaskAppearance.h"
#include "chart/model/resources/resource/ResourcesRef.h"
#include "chart/model/tasks/tree/RuxTasks.h"
#include "chart/model/tasks/tree/TaskIdMap.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <utility>
#include <vector>

namespace rux::model {

class IAttachmentsSink;
class ITaskDependenciesSink;
class ITaskResourcesSink;
class ITaskTreeSink;
class ITaskTreeView;
class RuxResources;
class RuxTask;

class RuxTaskTree : public ComEmbeddedObject<DispatchImpl<ITaskTree>, IUndoRecording, ISummaryDeferral> {
public:
    // A link named by its source and dependent task IDs.
    using LinkKey = std::pair<LONG, LONG>;

    explicit RuxTaskTree(IUnknown* owner);
    ~RuxTaskTree() override;

    HRESULT get_RootTasks(ITasks** tasks) override;
    HRESULT get_AutocorrectTaskDates(VARIANT_BOOL* autocorrect) override;
    HRESULT put_AutocorrectTaskDates(VARIANT_BOOL autocorrect) override;
    HRESULT get_AutoAlign(VARIANT_BOOL* autoAlign) override;
    HRESULT put_AutoAlign(VARIANT_BOOL autoAlign) override;
    HRESULT get_TextColors(VARIANT_BOOL* textColors) override;
    HRESULT put_TextColors(VARIANT_BOOL textColors) override;
    HRESULT get_LineColors(VARIANT_BOOL* lineColors) override;
    HRESULT put_LineColors(VARIANT_BOOL lineColors) override;
    HRESULT get_BrushColors(VARIANT_BOOL* brushColors) override;
    HRESULT put_BrushColors(VARIANT_BOOL brushColors) override;
    HRESULT get_DefaultDurationUnit(RuxDurationUnit* unit) override;
    HRESULT put_DefaultDurationUnit(RuxDurationUnit unit) override;
    HRESULT get_CriticalPath(VARIANT_BOOL* criticalPath) override;
    HRESULT put_CriticalPath(VARIANT_BOOL criticalPath) override;
    HRESULT get_DefaultTaskAppearance(ITaskAppearance** appearance) override;
    HRESULT GetTask(LONG taskId, ITask** task) override;
    HRESULT TaskIDExists(LONG taskId, VARIANT_BOOL* exists) override;
    HRESULT AddTask(LONG parentTaskId, LONG index, BSTR name, ITask** newTask) override;
    HRESULT DeleteTask(LONG taskId) override;
    HRESULT MoveTask(LONG taskId, LONG newParentTaskId, LONG newIndex) override;
    HRESULT DependencyLink(LONG sourceTaskId, LONG dependentTaskId, RuxDependencyType type) override;
    HRESULT DependencyUnlink(LONG sourceTaskId, LONG dependentTaskId) override;
    HRESULT DeleteAllTasks() override;
    HRESULT Reset() override;
    HRESULT TaskPathExists(LONG sourceTaskId, LONG dependentTaskId, VARIANT_BOOL* exists) override;
    HRESULT get_Attributes(IAttributes** attributes) override;
    HRESULT get_GUID(BSTR* guid) override;
    HRESULT put_GUID(BSTR guid) override;
    HRESULT CreateNewGuid() override;
    HRESULT GetProjectCost(DOUBLE* cost) override;
    HRESULT EnumTasks(IEnumTasks** tasks) override;
    HRESULT EnumVisibleTasks(IEnumTasks** tasks) override;
    HRESULT EnumSelectedTasks(VARIANT_BOOL skipChild, VARIANT_BOOL withSubtasks, IEnumTasks** tasks) override;
    HRESULT get_SelectedTask(ITask** task) override;

    // IUndoRecording: the process's undo recording, paused while a document is read.
    HRESULT PauseRecording() override;
    HRESULT ResumeRecording() override;
    // ISummaryDeferral: summary tasks follow their subtasks once, when the last deferral ends.
    HRESULT DeferSummaries() override;
    HRESULT ResumeSummaries() override;

    // What the chart control hands the tree; each may be null.
    void SetSinks(ITaskTreeSink* tree, ITaskResourcesSink* taskResources, ITaskDependenciesSink* dependencies,
                  IAttachmentsSink* attachments) noexcept;
    void SetView(ITaskTreeView* view) noexcept { view_ = view; }
    // The chart control's resource collection, which every task added from now on is given.
    void SetResources(RuxResources* resources);
    // Null when none was given or it is gone.
    RuxResources* Resources() const noexcept { return resources_.Get(); }
    ITaskTreeSink* TreeSink() const noexcept { return treeSink_; }
    ITaskResourcesSink* TaskResourcesSink() const noexcept { return taskResourcesSink_; }
    ITaskDependenciesSink* DependenciesSink() const noexcept { return dependenciesSink_; }
    IAttachmentsSink* AttachmentsSink() const noexcept { return attachmentsSink_; }

    RuxTasks& RootTaskList() noexcept { return rootTasks_; }
    RuxTaskAppearance& DefaultAppearance() noexcept { return defaultAppearance_; }
    bool IsAutocorrecting() const noexcept { return autocorrectTaskDates_ == VARIANT_TRUE; }
    bool IsAutoAligning() const noexcept { return autoAlign_ == VARIANT_TRUE; }
    // True while DeleteAllTasks empties the tree.
    bool IsClearing() const noexcept { return clearing_ == VARIANT_TRUE; }
    // The document GUID itself, for readers inside the model that only compare it.
    BSTR Guid() const noexcept { return guid_; }
    LONG DefaultDurationUnit() const noexcept { return defaultDurationUnit_; }

    // ID map. RegisterTask gives a new ID: one more than the largest in use (1 when empty),
    // the lowest free one when the largest is the largest possible; -1, with nothing entered, when none is free.
    LONG RegisterTask(RuxTask* task);
    // Enters task under id; false, with nothing entered, when the ID is in use or not positive.
    bool RegisterTaskWithID(LONG id, RuxTask* task);
    void UnregisterTask(RuxTask* task);
    // The task of that ID, not counted, or null.
    RuxTask* FindTask(LONG id) const noexcept { return tasks_.Find(id); }
    std::size_t TaskCount() const noexcept { return tasks_.Size(); }
    // Calls visit for every task in ascending ID order.
    template <class Visit>
    void ForEachTaskById(Visit&& visit) const
    {
        tasks_.ForEachAscending(visit);
    }

    // While the tree's own pause of the undo recording lasts (a document is read into it), a
    // leaf that is unassigned work is only noted, and its record is entered once, when the
    // pause ends: most leaves a document brings get an assignment a moment later.
    bool DefersUnassignedWork() const noexcept { return ownPauses_ > 0; }
    // Throws std::bad_alloc.
    void NoteUnassignedWork(LONG taskId) { unassignedWork_.push_back(taskId); }

    void MarkDateRangeStale() noexcept { rangeStale_ = true; }
    // Earliest start and latest end of the unfiltered tasks; now at both ends when none counts.
    void ComputeDateRange(DATE* start, DATE* end);

    // Removes the assignments of the resource from every task (the resource is being deleted).
    void RemoveResourceFromTasks(LONG resourceId) { rootTasks_.DeleteResourceAssignments(resourceId); }
    // Removes the task from its list without undo; E_INVALIDARG when not in the tree.
    HRESULT DetachTask(LONG id);
    // Moves the task under a parent (0: the root list) at index without undo.
    HRESULT MoveTaskTo(LONG id, LONG newParentId, LONG index);
    // Creates a link without undo: E_FAIL for a link to itself, a cycle, an existing link or a
    // finish link into a task with subtasks; E_INVALIDARG for an unknown ID.
    HRESULT LinkTasks(LONG sourceId, LONG dependentId, LONG type);
    // Removes a link without undo; S_FALSE when there is none.
    HRESULT UnlinkTasks(LONG sourceId, LONG dependentId);
    // Moves the dependent task later, recorded, so that it meets the link (only while autocorrecting).
    void AlignDependent(RuxTask& source, RuxTask& dependent, LONG type);
    // Recomputes the critical-path marks while the switch is on.
    void RecalcCriticalPath();
    // Marks the critical path through the whole tree.
    void ComputeCriticalPath();

    // Whether links lead from one task to the other (ancestors and descendants count as connected).
    bool PathExists(RuxTask* from, RuxTask* to, const std::vector<LinkKey>& ignoredLinks);
    // The links a move of task into destination breaks: finish links of a new summary task and
    // links between the moved subtree and the new ancestors.
    std::vector<LinkKey> CollectLinksToBreak(const RuxTasks& destination, RuxTask& task);

private:
    class PathSearch;
    // What the dependency-path search keeps between calls, so that the check
    // each new link makes does not allocate once the buffers have grown.
    struct PathSearchBuffers {
        struct Frame {
            RuxTask* task;
            std::size_t position, end; // its successors still to visit: next[position] to next[end - 1]
        };
        std::vector<RuxTask*> marked, leaves, next;
        std::vector<Frame> frames;
    };

    double LongestPath(RuxTask& task);
    RuxTask* FindPathEnds();

    void RemoveLinksAndAssignments(RuxTask& task);
    // Deletes a task without subtasks as a step of its own.
    HRESULT DeleteOneTask(RuxTask& task);
    // Takes every task out of the tree in one pass over the ID map, then releases them.
    void EmptyTree() noexcept;
    void CorrectDatesAfterMove(RuxTask& task, RuxTask* oldParent);
    void ReadSettings();
    HRESULT SetColorSyncMode(LONG mode);
    void RecomputeDateRange();
    // Brings the unassigned-work record of every task noted during the pause up to date.
    void EnterUnassignedWork();

    VARIANT_BOOL clearing_ = VARIANT_FALSE;
    CComBSTR guid_;
    CComPtr<RuxAttributes> attributes_;
    LONG defaultDurationUnit_ = duDay;
    VARIANT_BOOL criticalPath_ = VARIANT_FALSE;
    LONG colorSyncMode_ = 3;
    RuxTasks rootTasks_;
    // The last project cost and the model change count it was worked out at.
    double projectCost_ = 0;
    unsigned long long projectCostChange_ = 0;
    bool projectCostKnown_ = false;
    VARIANT_BOOL autocorrectTaskDates_ = VARIANT_TRUE;
    VARIANT_BOOL autoAlign_ = VARIANT_TRUE;
    RuxTaskAppearance defaultAppearance_;
    TaskIdMap tasks_;
    DATE rangeStart_ = 0;
    DATE rangeEnd_ = 0;
    bool rangeStale_ = true;
    ITaskTreeSink* treeSink_ = nullptr;
    ITaskResourcesSink* taskResourcesSink_ = nullptr;
    ITaskDependenciesSink* dependenciesSink_ = nullptr;
    IAttachmentsSink* attachmentsSink_ = nullptr;
    ITaskTreeView* view_ = nullptr;
    ResourcesRef resources_;
    PathSearchBuffers pathBuffers_;
    // Pauses of the undo recording made through this tree, and the tasks noted meanwhile.
    int ownPauses_ = 0;
    std::vector<LONG> unassignedWork_;
};

} // namespace rux::model
