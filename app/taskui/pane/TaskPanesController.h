#pragma once
// The program-wide controller of the task panes: it holds the selected tasks,
// the task information pane and the task note pane, refreshes both when the
// chart reports a selection or a change, and writes a pending note back to
// the task it was written for. Bound once, after the main frame exists.
//
// A change of a task the panes show is not shown at once: the changes of one
// model operation are gathered and the panes are refreshed once, when the
// program returns to its event loop (before the next paint). The tasks shown
// are those of the selection last read, from whichever view selected them.

#include "app/taskui/pane/ResourceAssignments.h"
#include "app/taskui/pane/ShownTaskValues.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

#include <unordered_set>

namespace rux::pane {

class ITaskInfoView;
class ITaskNotePane;

class TaskPanesController {
public:
    static TaskPanesController& Instance();

    void Bind(IDocumentData* document, IGanttChartControl* chart);
    // Lets go of the document, the panes and the selection.
    void Unbind();
    void SetInfoView(ITaskInfoView* view) { infoView_ = view; }
    void SetNotePane(ITaskNotePane* pane) { notePane_ = pane; }

    // Reloads both panes for the properties of the mask; task null shows no
    // task. With commit what waits for the tasks shown (a pending note, a text
    // typed into the pane) is written first, to the tasks it was written for.
    // A selection of other tasks than those shown is shown whole; a text typed
    // for the tasks shown goes to them before the pane shows others or none.
    HRESULT UpdateTaskPanes(ITask* task, LONG mask, bool commit);
    // A text typed into the pane and not applied yet goes to the tasks shown,
    // as Enter sends it: what a command is about to read is what the user sees.
    void ApplyTypedText();
    // Forgets a text typed into the pane; its boxes show the tasks' values again.
    void DropTypedText();
    // Writes the note pane's pending text (and changed ink) to the task it showed.
    HRESULT CommitTaskNote();
    void MarkTaskNoteModified();

    // A task changed: when the panes show it they are refreshed once for all
    // the changes gathered until the program is idle again.
    // The selection changed: a pending note and a text typed into the pane are
    // applied at once to the tasks they were written for (without commit, as
    // undo and redo replay, the typed text is dropped), the panes show the new
    // selection once the events of this turn are handled (a Select All sends one
    // notification per row).
    void TaskSelected(bool commit);
    void TaskChanged(ITask* task, LONG property);
    // The parameters were applied: the panes show their dates again, in the date format now set.
    void ParametersChanged();
    // Shows the gathered changes now; the idle refresh comes here.
    void FlushRefresh();
    bool RefreshPending() const { return pendingMask_ != 0; }
    // Whether the task is one of the selected tasks the panes show.
    bool Shows(ITask* task);

    IDocumentData* Document() const { return document_; }
    IGanttChartControl* Chart() const { return chart_; }
    const TaskList& Selection() const { return selection_; }
    ResourceAssignments& Resources() { return resources_; }
    bool NoteModified() const { return noteModified_; }

private:
    void QueueRefresh(LONG property);
    HRESULT ReadSelection(TaskList& tasks);
    void TakeSelection(TaskList tasks);
    // Writes what waits for the tasks shown: the note and the text typed into the pane.
    void ApplyPending();
    void ShowNote(LONG mask);

    CComPtr<IDocumentData> document_;
    CComPtr<IGanttChartControl> chart_;
    ITaskInfoView* infoView_ = nullptr;
    ITaskNotePane* notePane_ = nullptr;
    TaskList selection_;
    std::unordered_set<ITask*> shown_; // selection_ for look-ups; made when first asked
    ResourceAssignments resources_;
    CComPtr<ITask> noteTask_; // the task whose note the note pane shows
    bool noteModified_ = false;
    LONG pendingMask_ = 0;
    bool flushQueued_ = false;
};

} // namespace rux::pane
