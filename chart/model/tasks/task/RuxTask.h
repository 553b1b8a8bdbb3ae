#pragma once
// One task of the project: a node of the task tree with its properties, its
// subtask list, its resource assignments, its attribute map and its bar
// appearance. Every property
// change a caller makes is recorded as an undo unit; the units store the value
// and announce it through NotifyChanged.
//
// A task with ID -1 is detached: it belongs to no tree, keeps its properties
// and answers its getters, and the members that need the tree fail.

#include "chart/model/attachments/RuxAttachments.h"
#include "chart/model/attributes/RuxAttributes.h"
#include "chart/model/attributes/RuxTaskAppearance.h"
#include "chart/model/dependencies/RuxTaskDependencies.h"
#include "chart/model/resources/assignments/RuxTaskResources.h"
#include "chart/model/tasks/task/RuxTaskProperties.h"
#include "chart/model/tasks/tree/RuxTasks.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <memory>

namespace rux::model {

class DatesCalendar;
class ITaskTreeItem;
class RuxTaskTree;

class RuxTask : public ComObject<DispatchImpl<ITask>>, private IAttachmentsHost, private ITaskResourcesHost {
public:
    RuxTask();
    ~RuxTask() override;

    // The task whose identity is given: the outer object of the lists and the appearance it embeds.
    static RuxTask& OfIdentity(IUnknown* identity) noexcept
    {
        return static_cast<RuxTask&>(*static_cast<ITask*>(identity));
    }

    // ITask, in interface order.
    HRESULT get_UserProperty(SHORT index, BSTR* value) override;
    HRESULT put_UserProperty(SHORT index, BSTR value) override;
    HRESULT get_IsValid(VARIANT_BOOL* isValid) override;
    HRESULT get_ID(LONG* id) override;
    HRESULT get_Index(LONG* index) override;
    HRESULT put_Index(LONG index) override;
    HRESULT get_ParentTask(ITask** parent) override;
    HRESULT get_ParentTasks(ITasks** tasks) override;
    HRESULT get_HasSubtasks(VARIANT_BOOL* hasSubtasks) override;
    HRESULT get_Subtasks(ITasks** tasks) override;
    HRESULT get_PrevSibling(ITask** task) override;
    HRESULT get_NextSibling(ITask** task) override;
    HRESULT get_TaskTree(ITaskTree** tree) override;
    HRESULT get_Name(BSTR* name) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT get_Priority(RuxPriority* priority) override;
    HRESULT put_Priority(RuxPriority priority) override;
    HRESULT get_StartDate(DATE* date) override;
    HRESULT put_StartDate(DATE date) override;
    HRESULT get_EndDate(DATE* date) override;
    HRESULT put_EndDate(DATE date) override;
    HRESULT put_EndDateWithDuration(DATE date) override;
    HRESULT get_Duration(DOUBLE* days) override;
    HRESULT put_Duration(DOUBLE days) override;
    HRESULT get_DurationUnit(RuxDurationUnit* unit) override;
    HRESULT put_DurationUnit(RuxDurationUnit unit) override;
    HRESULT get_PercentComplete(LONG* percent) override;
    HRESULT put_PercentComplete(LONG percent) override;
    HRESULT get_IsMilestone(VARIANT_BOOL* isMilestone) override;
    HRESULT put_IsMilestone(VARIANT_BOOL isMilestone) override;
    HRESULT get_Notes(BSTR* notes) override;
    HRESULT put_Notes(BSTR notes) override;
    HRESULT get_Predecessors(ITaskDependencies** dependencies) override;
    HRESULT get_Successors(ITaskDependencies** dependencies) override;
    HRESULT get_Resources(ITaskResources** resources) override;
    HRESULT get_Appearance(ITaskAppearance** appearance) override;
    HRESULT get_Filtered(VARIANT_BOOL* filtered) override;
    HRESULT put_Filtered(VARIANT_BOOL filtered) override;
    HRESULT SetStartEndDate(DATE newStartDate) override;
    HRESULT get_Attributes(IAttributes** attributes) override;
    HRESULT get_BitmappedTask(VARIANT_BOOL* bitmapped) override;
    HRESULT put_BitmappedTask(VARIANT_BOOL bitmapped) override;
    HRESULT get_TabletData(BSTR* data) override;
    HRESULT put_TabletData(BSTR data) override;
    HRESULT get_Calendar(ICalendar** calendar) override;
    HRESULT SetAttribute(BSTR name, BSTR value) override;
    HRESULT RecalcStartEndDate() override;
    HRESULT get_HasNonFilteredSubtasks(VARIANT_BOOL* hasNonFiltered) override;
    HRESULT CreateLink(BSTR linkName, BSTR link, BSTR linkArguments) override;
    HRESULT DeleteLink() override;
    HRESULT get_LinkName(BSTR* linkName) override;
    HRESULT get_Link(BSTR* link) override;
    HRESULT get_LinkArguments(BSTR* linkArguments) override;
    HRESULT get_Collapsed(VARIANT_BOOL* collapsed) override;
    HRESULT put_Collapsed(VARIANT_BOOL collapsed) override;
    HRESULT get_IsSelected(VARIANT_BOOL* selected) override;
    HRESULT GetCost(DOUBLE* fixedCost, DOUBLE* variableCost) override;
    HRESULT GetDuration(RuxDurationUnit unit, DOUBLE* duration) override;
    HRESULT SetDuration(RuxDurationUnit unit, LONG units) override;
    HRESULT get_RealStartDate(DATE* date) override;
    HRESULT get_RealEndDate(DATE* date) override;
    HRESULT get_Attachments(IAttachments** attachments) override;
    HRESULT Invalidate() override;

    // Place in the tree.
    LONG Id() const noexcept { return id_; }
    RuxTaskTree* Tree() const noexcept { return subtasks_.Tree(); }
    RuxTask* Parent() const noexcept { return parent_; }
    RuxTasks& Subtasks() noexcept { return subtasks_; }
    const RuxTasks& Subtasks() const noexcept { return subtasks_; }
    // The list that holds the task: the parent's subtasks, else the tree's root list; null when detached.
    RuxTasks* GetOwnerCollection() const noexcept;
    // True when task is this task's parent or a further ancestor.
    bool HasAncestor(const RuxTask* task) const noexcept;
    // True when some subtask is not filtered.
    bool IsSummary() const noexcept { return subtasks_.HasNonFilteredTask(); }
    bool IsFiltered() const noexcept { return properties_.filtered == VARIANT_TRUE; }

    // Binds a new task to its tree and list (before it gets its ID).
    void Init(RuxTaskTree* tree, RuxTask* parent, BSTR name);
    void SetId(LONG id) noexcept;
    void SetParent(RuxTask* parent) noexcept
    {
        parent_ = parent;
        ++ancestryChanges_;
    }
    // Leaves the tree: out of the unassigned work, subtasks detached first, ID -1,
    // tree cut. Properties and assignments stay.
    void Detach();
    // Leaves a tree that is emptied whole, as Detach but without touching the
    // subtasks, the ID map or the unassigned work: the tree sees to those at once.
    void LeaveEmptiedTree() noexcept;
    // Gives the assignment list the tree's resource collection and enters the
    // task as unassigned work (after it got its ID and its place in a list).
    void AttachToResources();
    // Enters the task as unassigned work when it is a leaf without assignments; else takes it out.
    void UpdateUnassignedEmployment();

    // After a change of the properties in bits (RuxTaskProperty): refreshes the
    // task's employment records, marks the tree's date range stale for date bits
    // and tells the chart control.
    void NotifyChanged(LONG bits, bool fire);

    // Stored properties, written directly by the undo units.
    RuxTaskProperties& Properties() noexcept { return properties_; }
    const RuxTaskProperties& Properties() const noexcept { return properties_; }
    RuxTaskAppearance& Appearance() noexcept { return appearance_; }
    // The attribute map, made on first use (std::bad_alloc when it cannot be).
    RuxAttributes& AttributeMap();
    // The attribute map when one was made; a task without one has no attributes.
    RuxAttributes* AttributeMapIfAny() const noexcept { return attributes_.p; }
    RuxTaskResources& Assignments() noexcept { return assignments_; }
    // The attachment list when one was made; a task without one has no attachments.
    IAttachments* AttachmentsIfAny() const noexcept { return attachments_.get(); }

    // Checked stores used by the undo units; E_INVALIDARG outside the range.
    HRESULT ApplyPriority(LONG priority) noexcept;
    HRESULT ApplyDurationUnit(LONG unit) noexcept;
    HRESULT ApplyPercentComplete(LONG percent) noexcept;
    HRESULT ApplyUserProperty(LONG index, BSTR text);
    VARIANT_BOOL GetItemCollapsed() const noexcept;
    void ApplyCollapsed(VARIANT_BOOL collapsed) noexcept;
    // Stores a start date, moved onto working time of the task calendar
    // (WorkingStart); a summary that follows its subtasks keeps the date as given.
    HRESULT ApplyStartDate(DATE date);
    // Dates of a task created next to (or below) reference: its start and one unit of duration.
    void InitDatesFrom(const RuxTask& reference, LONG durationUnit);

    // Link lists: links into the task and links out of it.
    RuxTaskDependencies& Predecessors() noexcept { return predecessors_; }
    RuxTaskDependencies& Successors() noexcept { return successors_; }

    // The calendar of the task's date arithmetic: its one resource's, else the default; counted.
    CComPtr<ICalendar> GetCalendar();
    // The same calendar, uncounted, for one computation that calls nothing able to change a calendar.
    DatesCalendar CalendarForComputation();

    // Date rules, recorded as schedule edits (TaskScheduleEdits) in the open transaction.
    // Summary dates follow the subtasks; upwards also corrects the ancestors.
    void FollowSubtasks(bool upwards);
    // Moves the task (or its subtasks) later so that it starts no earlier than date.
    void PushStartTo(DATE date);
    // The latest date the links into the task (and its ancestors) impose on its start or end; 0 for none.
    DATE GetPredecessorLimit(bool endSide) const;
    // The nearest ancestor that has predecessor links; null for none.
    const RuxTask* LinkedAncestor() const;
    // Moves the start to date (kept on working time), the end following the duration.
    void MoveStart(DATE date);
    // Moves the task to start at date, keeping its duration; links and summaries follow.
    void MoveKeepingDuration(DATE date);
    // Moves the task later, keeping its duration, so that it ends no earlier than date.
    void EnsureEndNotBefore(DATE date);
    // Moves or pushes the successors after the task's dates changed from old start and end.
    void PropagateToSuccessors(bool startMoved, bool endMoved, DATE oldStart, DATE oldEnd);
    // Recorded stores of one date field; nothing for an unchanged value.
    // onWorkingTime: date is what WorkingStart of the task calendar has just given.
    void SetStartDateRecorded(DATE date, bool onWorkingTime = false);
    void SetEndDateRecorded(DATE date);
    void SetDurationRecorded(double days);

    // Critical-path state, written only by the tree's critical-path run.
    struct CriticalPathState {
        double value = -1.0;
        RuxTask* next = nullptr;
        // Where the critical path through the subtasks ends; null when none does.
        RuxTask* pathEnd = nullptr;
    };
    CriticalPathState& CriticalPath() noexcept { return criticalPath_; }
    // Whether the run marked the task as on the critical path.
    bool IsCritical() const noexcept { return critical_; }
    void SetCritical(bool critical) noexcept { critical_ = critical; }

    // The task's row in the tree window, set and cleared by the chart control.
    ITaskTreeItem* TreeItem() const noexcept { return treeItem_; }
    void SetTreeItem(ITaskTreeItem* item) noexcept { treeItem_ = item; }

    // Scratch mark of the dependency and critical-path walks.
    BYTE visitMark = 0;

private:
    friend class RuxTasks;
    friend class TaskDatePropagation;

    IUnknown* Identity() noexcept { return static_cast<ITask*>(this); }
    LONG AttachmentsTaskId() override { return id_; }
    IAttachmentsSink* AttachmentsSink() override;
    void AttachmentsChanged() override { NotifyChanged(tpAttachments, true); }
    void AttachmentsUnused() override { attachments_.reset(); }
    ITaskResourcesSink* TaskResourcesSink() override;
    void AssignmentsChanged() override { NotifyChanged(tpResources, true); }
    void InitDates();
    // The attribute map, made on first use; null when out of memory.
    RuxAttributes* AttributeMapOrNull() noexcept;
    bool IsAutocorrecting() const noexcept;
    void CorrectAfterDateChange(bool startMoved, bool endMoved, DATE oldStart, DATE oldEnd);
    DATE StartOfLeafAgain() const;
    HRESULT SiblingAt(LONG offset, ITask** task);
    void SummaryCost(double& fixed, double& variable);
    HRESULT AssignmentCost(double& fixed, double& variable);
    // Adds what one assignment of the resource costs over the task's dates.
    void AddAssignmentCost(const RuxTaskResource& assignment, const RuxResource& resource, double& fixed,
                           double& variable) const;
    HRESULT RecordChange(RuxTaskProperty bit, CComVariant value);
    // A schedule field (start, end, duration, duration unit): joins the open transaction's run of such edits.
    HRESULT RecordSchedule(RuxTaskProperty bit, double value, bool onWorkingTime = false);
    HRESULT RecordFlag(RuxTaskProperty bit, VARIANT_BOOL current, VARIANT_BOOL requested);
    HRESULT RecordText(RuxTaskProperty bit, BSTR current, BSTR requested);

    // The dates its list's kept range counted for the task, when it counted them; the flags
    // sit beside visitMark, in room the alignment leaves there.
    bool rangeCounted_ = false;
    bool critical_ = false;
    RuxTaskProperties properties_;
    LONG id_ = -1;
    // Where RuxTasks last saw the task in its list; checked before a search.
    LONG positionHint_ = -1;
    // On the line of the dates they are read from, which a summary's scan of its subtasks
    // reads long after a change along links has passed them.
    DATE rangeFirst_ = 0;
    DATE rangeLast_ = 0;
    // Beside the dates and the subtask list that the critical-path walk reads with it.
    CriticalPathState criticalPath_;
    RuxTask* parent_ = nullptr;
    RuxTasks subtasks_;
    RuxTaskResources assignments_;
    RuxTaskDependencies predecessors_;
    RuxTaskDependencies successors_;
    RuxTaskAppearance appearance_;
    // Most tasks never get an attribute: the map is made when it is first asked
    // for and let go again when no client holds it empty.
    CComPtr<RuxAttributes> attributes_;
    // Most tasks never get an attachment either: the list is made when it is
    // first asked for, which keeps a task within a smaller allocation size, and
    // let go again when no client holds it empty.
    std::unique_ptr<RuxAttachments> attachments_;
    ITaskTreeItem* treeItem_ = nullptr;
    // The nearest ancestor with predecessor links, kept while no task changes
    // parent and no link changes: the sum of the two counts it was found at
    // (AncestorStampNow), 0 before it is first found.
    mutable const RuxTask* linkedAncestor_ = nullptr;
    mutable unsigned long long linkedAncestorStamp_ = 0;
    static unsigned long long AncestorStampNow() noexcept;
    // Moves with every change of any task's parent.
    static inline unsigned long long ancestryChanges_ = 1;
};

// A document holds one task object per task, a million in a large one: the allocator serves
// sizes in classes (..., 448, 512, 640 bytes), and a task past 512 bytes costs 128 more each.
static_assert(sizeof(RuxTask) <= 512, "a task outgrows its allocation size class");

} // namespace rux::model
