/*
 * Carries out the commands on the selected tasks and decides when those commands are available.
 * The bodies reach the model through the owner: the chart control gives the single selected task,
 * the task tree a selection of several. The private helpers turn the various ways of having no
 * selection into a few result codes, so that the bodies can stop early, and S_FALSE is used where
 * a command found nothing to act on. The update rules first store a disabled state and raise it
 * only when their conditions hold.
 */
#include "app/shell/actions/TaskActions.h"

#include "app/shell/actions/ChartTransactionScope.h"
#include "app/shell/host/ShellHost.h"
#include "app/taskui/printnotes/InkPicture.h"
#include "app/taskui/recognition/RecognizeAllTasks.h"
#include "app/taskui/startdate/ProjectStartDateDialog.h"

#include "common/settings/Translator.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/choosers/ChooserServices.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/shell/WaitCursor.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"

#include <cmath>
#include <optional>
#include <vector>

using rux::common::Translator;

namespace rux::shell {

namespace {

// A key in the user's language.
std::wstring Tr(std::wstring_view key)
{
    return Translator::Translate(key);
}

// Whether a date lies exactly on midnight.
bool IsWholeDay(DATE date)
{
    return date == std::floor(date);
}

// Stores the disabled, unchecked state every rule starts from.
HRESULT Reset(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    // Both pointers are tested before either is written, so a bad call changes nothing.
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    *enabled = VARIANT_FALSE;
    *check = csUnchecked;
    return S_OK;
}

// A rule whose model read failed leaves the command disabled and returns that failure.
HRESULT Answer(HRESULT read, bool on, VARIANT_BOOL* enabled)
{
    if (FAILED(read))
        return read;
    // Only the enabled state is ever written here; the disabled one must already have been stored
    // by Reset.
    if (on)
        *enabled = VARIANT_TRUE;
    return S_OK;
}

// A missing task gives E_POINTER and an id of 0, so the id is defined whatever the result.
HRESULT IdOf(ITask* task, LONG* id)
{
    *id = 0;
    return task ? task->get_ID(id) : E_POINTER;
}

// The owner widget of the program's dialogs: the main window.
QWidget* DialogOwner(DocumentSite& owner)
{
    // Without a host, a frame or a window object for its handle the dialog simply gets no owner.
    IShellFrame* frame = owner.Host() ? owner.Host()->Frame() : nullptr;
    std::shared_ptr<win::Window> window = frame ? win::FindWindowObject(frame->Handle()) : nullptr;
    // The result is a plain pointer that keeps nothing alive, so it is fit for immediate use and
    // not for storing.
    return window ? window->frame.data() : nullptr;
}

// Gives the focus back to the window that had it before a dialog.
class FocusKeeper {
public:
    // The focus is read on construction, so the object has to be created before the dialog opens;
    // later it would remember the dialog's own window or none.
    FocusKeeper() : window_(GetFocus()) {}
    // There is no destructor that does this: a command must call it on the paths where the focus
    // should return.
    void Restore() const
    {
        if (window_)
            SetFocus(window_);
    }

private:
    HWND window_;
};

} // namespace

// A missing chart and a failed read both count as being outside the task views, which leaves the
// commands that depend on this disabled.
bool TaskActions::InTaskView() const
{
    IGanttChartControl* chart = owner_->ChartControl();
    RuxGanttChartView view = gcTasksView;
    return chart && SUCCEEDED(chart->get_CurrentView(&view)) && (view == gcTasksView || view == gcTaskscope);
}

// Hands on the tree's own result code. Since success does not promise an enumerator, callers test
// the pointer as well.
HRESULT TaskActions::Selection(bool skipChild, bool withSubtasks, IEnumTasks** tasks)
{
    *tasks = nullptr;
    CComPtr<ITaskTree> tree;
    HRESULT hr = owner_->Document().get_TaskTree(&tree);
    if (FAILED(hr))
        return hr;
    if (!tree)
        return E_FAIL;
    return tree->EnumSelectedTasks(skipChild ? VARIANT_TRUE : VARIANT_FALSE,
                                   withSubtasks ? VARIANT_TRUE : VARIANT_FALSE, tasks);
}

HRESULT TaskActions::SelectionCount(LONG* count)
{
    *count = 0;
    CComPtr<IEnumTasks> tasks;
    HRESULT hr = Selection(false, false, &tasks);
    // A selection without an enumerator counts as 0 tasks and is no error.
    if (SUCCEEDED(hr) && tasks)
        hr = tasks->get_Count(count);
    return hr;
}

// S_OK comes from the enumerator when exactly one task is selected. With none or several, say 3,
// the answer is S_FALSE and the task stays null.
HRESULT TaskActions::SoleSelected(ITask** task)
{
    *task = nullptr;
    CComPtr<IEnumTasks> tasks;
    HRESULT hr = Selection(false, false, &tasks);
    // A success code other than S_OK is turned into E_FAIL here, so that S_FALSE keeps the one
    // meaning of a count other than 1.
    if (hr != S_OK || !tasks)
        return FAILED(hr) ? hr : E_FAIL;
    LONG count = 0;
    hr = tasks->get_Count(&count);
    if (FAILED(hr) || count != 1)
        return FAILED(hr) ? hr : S_FALSE;
    return tasks->Item(0, task);
}

// Looks from the task towards one end of its parent's list for the nearest sibling the filter does
// not hide; S_FALSE when there is none. The step is -1 for up and 1 for down and must not be 0,
// since the search would then never leave the task's own index.
HRESULT TaskActions::FindUnfilteredSibling(ITask* task, int step, ITask** sibling)
{
    if (task == nullptr || sibling == nullptr)
        return E_POINTER;
    *sibling = nullptr;
    LONG index = 0, count = 0;
    CComPtr<ITasks> siblings;
    HRESULT hr = task->get_Index(&index);
    if (SUCCEEDED(hr))
        hr = task->get_ParentTasks(&siblings);
    if (SUCCEEDED(hr) && !siblings)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = siblings->get_Count(&count);
    if (FAILED(hr))
        return hr;
    // With 5 siblings, a task at index 3 and step -1, a hidden sibling at 2 is passed over and the
    // one at 1 is returned.
    for (LONG at = index + step; at >= 0 && at < count; at += step) {
        CComPtr<ITask> candidate;
        VARIANT_BOOL filtered = VARIANT_FALSE;
        hr = siblings->Item(at, &candidate);
        if (SUCCEEDED(hr) && !candidate)
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = candidate->get_Filtered(&filtered);
        if (FAILED(hr))
            return hr;
        // Detach hands the reference to the caller, who has to release it.
        if (filtered == VARIANT_FALSE) {
            *sibling = candidate.Detach();
            return S_OK;
        }
    }
    return S_FALSE;
}

// Turns a start and a duration into the end date to show. The result is written only on success.
HRESULT TaskActions::GetTaskEndDate(DATE start, double duration, ICalendar* calendar, DATE* end)
{
    if (calendar == nullptr || end == nullptr)
        return E_POINTER;
    DATE found = 0;
    const HRESULT hr = calendar->GetEndDateFromDuration(start, duration, &found);
    if (FAILED(hr))
        return hr;
    *end = found;
    // An end at midnight belongs to the day that has just finished: 101.0 becomes 100.0. A task
    // without duration keeps its date when it starts less than a day before that midnight, so
    // start 100.0 and end 100.0 stay 100.0 and do not move ahead of the start.
    if (IsWholeDay(found) && !(duration == 0 && start > found - 1.0))
        *end = found - 1.0;
    return S_OK;
}

// ---- Bodies

HRESULT TaskActions::AddTask(bool sameLevel)
{
    if (!owner_->IsDocumentOpen())
        return S_FALSE;
    IGanttChartControl* chart = owner_->ChartControl();
    if (!chart)
        return E_FAIL;
    // The wait cursor is wanted only for a subtask, yet has to last until the method returns,
    // which an optional at this level allows.
    std::optional<WaitCursor> wait;
    if (!sameLevel)
        wait.emplace();
    ChartTransactionScope transaction(L"ucAddTask");
    CComPtr<ITask> selected;
    HRESULT hr = chart->get_SelectedTask(&selected);
    if (FAILED(hr))
        return hr;
    // The parent id stays 0, the top level, when nothing is selected or when a task of the same
    // level is wanted beside one that has no parent.
    LONG parent = 0;
    if (hr == S_OK && selected) {
        CComPtr<ITask> above;
        if (!sameLevel)
            above = selected;
        else if (FAILED(hr = selected->get_ParentTask(&above)))
            return hr;
        if (above && FAILED(hr = above->get_ID(&parent)))
            return hr;
    }
    // In pen mode the task starts with an empty name and is marked as bitmapped below; otherwise
    // it gets the translated default name.
    const bool pen = owner_->PenMode();
    const std::wstring name = pen ? std::wstring() : Tr(L"sNewTaskDefName");
    CComPtr<ITaskTree> tree;
    if (FAILED(hr = owner_->Document().get_TaskTree(&tree)))
        return hr;
    if (!tree)
        return E_FAIL;
    CComPtr<ITask> task;
    if (FAILED(hr = tree->AddTask(parent, -1, CComBSTR(name.c_str()), &task)))
        return hr;
    if (!task)
        return E_FAIL;
    LONG id = 0;
    // The mark is set before the name editor opens, so the editor meets the task in its final
    // kind.
    if (FAILED(hr = task->put_BitmappedTask(pen ? VARIANT_TRUE : VARIANT_FALSE)) || FAILED(hr = task->get_ID(&id)))
        return hr;
    // A task of the same level opens the name editor only outside pen mode, while a subtask opens
    // it in both modes.
    if (sameLevel) {
        if (!pen)
            chart->EditTaskName(task);
        return S_OK;
    }
    chart->EditTaskName(task);
    if (!pen) {
        LONG window = 0;
        // The chart gives its window as a LONG, which is widened to pointer size before it is
        // turned into a handle.
        if (SUCCEEDED(chart->get_Hwnd(&window)) && window != 0)
            SendMessageW(reinterpret_cast<HWND>(static_cast<intptr_t>(window)), WM_SETFOCUS, 0, 0);
    }
    return S_OK;
}

// Deletes the selected tasks after a question whose default button is No. The result is S_OK as
// well when nothing was selected or the user declined.
HRESULT TaskActions::OnTaskDelete()
{
    ChartTransactionScope transaction(L"ucDeleteTasks");
    // Taken before the message box opens, because the box takes the focus.
    const FocusKeeper focus;
    const std::wstring question = Tr(L"sDelTaskQuestion");
    CComPtr<IEnumTasks> tasks;
    // A selected task whose ancestor is selected too goes with that ancestor.
    if (Selection(true, false, &tasks) == S_OK && tasks &&
        owner_->ShowMessage(question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES) {
        WaitCursor wait;
        CComPtr<ITaskTree> tree;
        HRESULT hr = owner_->Document().get_TaskTree(&tree);
        if (SUCCEEDED(hr) && !tree)
            hr = E_FAIL;
        LONG count = 0;
        if (SUCCEEDED(hr))
            hr = tasks->get_Count(&count);
        if (FAILED(hr))
            return hr;
        // A task that cannot be read is skipped and the remaining ones are still deleted.
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ITask> task;
            LONG id = 0;
            if (FAILED(tasks->Item(index, &task)) || !task || FAILED(task->get_ID(&id)))
                continue;
            tree->DeleteTask(id);
        }
    }
    focus.Restore();
    return S_OK;
}

HRESULT TaskActions::OnTaskColor()
{
    IGanttChartControl* chart = owner_->ChartControl();
    if (!chart)
        return E_FAIL;
    ChartTransactionScope transaction(L"ucModifyTask");
    CComPtr<ITask> task;
    HRESULT hr = chart->get_SelectedTask(&task);
    if (FAILED(hr))
        return hr;
    // Without a selected task there is nothing to colour.
    if (hr != S_OK || !task)
        return S_FALSE;
    CComPtr<ITaskAppearance> appearance;
    LONG color = 0;
    // The appearance object is kept from here on, since the chosen colour is written back through
    // it.
    if (FAILED(hr = task->get_Appearance(&appearance)) || (appearance && FAILED(hr = appearance->get_Color(&color))))
        return hr;
    if (!appearance)
        return E_FAIL;
    const FocusKeeper focus;
    choosers::ColorRequest request;
    request.owner = DialogOwner(*owner_);
    request.color = static_cast<COLORREF>(color);
    request.fullOpen = true;
    const choosers::ColorAnswer answer = choosers::ChooseColor(request);
    // Confirming the colour the task already has writes nothing, so the model sees no change.
    if (answer.accepted && static_cast<LONG>(answer.color) != color) {
        WaitCursor wait;
        hr = appearance->put_Color(static_cast<LONG>(answer.color));
    }
    // The focus returns before the result is examined, so a failed write gives it back too.
    focus.Restore();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT TaskActions::SelectedTask(ITask** task)
{
    *task = nullptr;
    IGanttChartControl* chart = owner_->ChartControl();
    if (!chart)
        return E_FAIL;
    const HRESULT hr = chart->get_SelectedTask(task);
    // Success without a task becomes S_FALSE, so a caller that stops on everything but S_OK can
    // use the pointer without a further test.
    return hr == S_OK && !*task ? S_FALSE : hr;
}

void TaskActions::RefreshSheets(LONG selectId)
{
    IGanttChartControl* chart = owner_->ChartControl();
    CComPtr<IGanttChartGrid> grid;
    if (!chart || FAILED(chart->get_GanttChartGrid(&grid)) || !grid)
        return;
    // The grid is refreshed before the row is selected, so the selection is made in the rows as
    // they are after the change. An id of 0 asks for the refresh alone.
    grid->RefreshGrid();
    if (selectId != 0)
        grid->SelectInGridTask(selectId);
}

// Moves the selected task up or down past its nearest visible sibling; at the end of the list the
// S_FALSE of the search is returned and nothing moves.
HRESULT TaskActions::ShiftTask(int step)
{
    WaitCursor wait;
    CComPtr<ITask> task;
    HRESULT hr = SelectedTask(&task);
    if (hr != S_OK)
        return hr;
    CComPtr<ITask> sibling;
    hr = FindUnfilteredSibling(task, step, &sibling);
    if (hr != S_OK)
        return hr;
    LONG index = 0, id = 0;
    // The task takes the sibling's index and not its own plus the step. From index 4 with a hidden
    // sibling at 3 and a visible one at 2 it goes to 2; going to 3 would look to the user as if
    // nothing had happened.
    if (FAILED(hr = sibling->get_Index(&index)) || FAILED(hr = task->put_Index(index)) ||
        FAILED(hr = task->get_ID(&id)))
        return hr;
    RefreshSheets(id);
    return S_OK;
}

HRESULT TaskActions::MoveAndReport(LONG id, LONG newParent, LONG index)
{
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = owner_->Document().get_TaskTree(&tree); FAILED(hr) || !tree)
        return FAILED(hr) ? hr : E_FAIL;
    const HRESULT moved = tree->MoveTask(id, newParent, index);
    // The sheets are refreshed whatever the move returned, and before the message box, so they are
    // up to date while it is open.
    RefreshSheets(0);
    if (moved == kCircularDependency) {
        owner_->ShowMessage(Tr(L"sCircularDependency"), MB_OK | MB_ICONERROR);
        return kCircularDependency;
    }
    return S_OK;
}

// Makes the selected task a child of the nearest visible sibling above it. A hidden sibling is
// never chosen as the parent, because the task would seem to vanish under it.
HRESULT TaskActions::OnTaskIndent()
{
    WaitCursor wait;
    CComPtr<ITask> task;
    HRESULT hr = SelectedTask(&task);
    if (hr != S_OK)
        return hr;
    CComPtr<ITask> sibling;
    // Unlike in ShiftTask, the lack of such a sibling is reported as a failure here.
    if ((hr = FindUnfilteredSibling(task, -1, &sibling)) != S_OK)
        return E_FAIL;
    LONG id = 0, parent = 0;
    if (FAILED(hr = task->get_ID(&id)) || FAILED(hr = sibling->get_ID(&parent)))
        return hr;
    return MoveAndReport(id, parent, -1);
}

HRESULT TaskActions::OnTaskOutdent()
{
    WaitCursor wait;
    CComPtr<ITask> task, parent;
    HRESULT hr = SelectedTask(&task);
    if (hr != S_OK)
        return hr;
    LONG id = 0;
    if (FAILED(hr = task->get_ID(&id)) || FAILED(hr = task->get_ParentTask(&parent)))
        return hr;
    // A task at the top level cannot go further out.
    if (!parent)
        return S_FALSE;
    // Without a grandparent the new parent id stays 0, which puts the task at the top level. With
    // the old parent at index 2 the task is moved to index 3.
    CComPtr<ITask> grandparent;
    LONG parentIndex = 0, newParent = 0;
    if (FAILED(hr = parent->get_Index(&parentIndex)) || FAILED(hr = parent->get_ParentTask(&grandparent)) ||
        (grandparent && FAILED(hr = grandparent->get_ID(&newParent))))
        return hr;
    // The task lands directly after its old parent.
    return MoveAndReport(id, newParent, parentIndex + 1);
}

// Chains the selected tasks in the order of the enumerator: A, B and C give links from A to B and
// from B to C. An empty or unreadable selection ends with S_OK.
HRESULT TaskActions::OnTaskDependencyLink()
{
    WaitCursor wait;
    ChartTransactionScope transaction(L"ucTaskDependenciesLink");
    CComPtr<IEnumTasks> tasks;
    CComPtr<ITaskTree> tree;
    CComPtr<ITask> previous;
    LONG count = 0;
    if (FAILED(Selection(false, false, &tasks)) || !tasks || FAILED(tasks->Item(0, &previous)) || !previous ||
        FAILED(owner_->Document().get_TaskTree(&tree)) || !tree || FAILED(tasks->get_Count(&count)))
        return S_OK;
    // Each task depends on the one selected before it; a link the model refuses is left out.
    for (LONG index = 1; index < count; ++index) {
        CComPtr<ITask> task;
        LONG source = 0, dependent = 0;
        if (SUCCEEDED(tasks->Item(index, &task)) && task && SUCCEEDED(IdOf(previous, &source)) &&
            SUCCEEDED(IdOf(task, &dependent)))
            tree->DependencyLink(source, dependent, dtFinishToStart);
        // This advances even when the link was not made. If B of A, B, C and D cannot be read, the
        // links A to B and B to C are both left out, and C to D is still made.
        previous = task;
    }
    return S_OK;
}

// Removes links: all those of a single selected task, or only the ones between the selected tasks
// when there are several.
HRESULT TaskActions::OnTaskDependencyUnlink()
{
    WaitCursor wait;
    ChartTransactionScope transaction(L"ucTaskDependencyUnlink");
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    HRESULT hr = Selection(false, false, &tasks);
    if (SUCCEEDED(hr) && !tasks)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = tasks->get_Count(&count);
    if (FAILED(hr))
        return hr;
    if (count == 0)
        return S_FALSE;
    // Tasks and ids are collected before any link is removed, so the changes cannot disturb the
    // reading of the selection.
    std::vector<CComPtr<ITask>> selected(static_cast<size_t>(count));
    std::vector<LONG> ids(static_cast<size_t>(count), 0);
    for (LONG index = 0; index < count; ++index)
        if (SUCCEEDED(tasks->Item(index, &selected[size_t(index)])))
            IdOf(selected[size_t(index)], &ids[size_t(index)]);
    if (count == 1) {
        // One task loses every link, in both directions.
        if (!selected[0])
            return E_FAIL;
        CComPtr<ITaskDependencies> predecessors, successors;
        // The two directions are handled separately, so a failure to get one list does not keep
        // the other from being emptied.
        if (SUCCEEDED(selected[0]->get_Predecessors(&predecessors)) && predecessors)
            predecessors->DeleteAll();
        if (SUCCEEDED(selected[0]->get_Successors(&successors)) && successors)
            successors->DeleteAll();
        return S_OK;
    }
    CComPtr<ITaskTree> tree;
    if (FAILED(hr = owner_->Document().get_TaskTree(&tree)) || !tree)
        return FAILED(hr) ? hr : E_FAIL;
    // All pairs are tried and not just neighbours, so with A, B and C a link between A and C goes
    // too. The work grows with the square of the selection: 3 tasks give 9 rounds of one or two
    // calls.
    for (LONG from : ids)
        for (LONG to : ids)
            if (tree->DependencyUnlink(from, to) != S_OK)
                tree->DependencyUnlink(to, from);
    return S_OK;
}

// Moves the project to a new start while each task keeps its distance from that start, measured by
// the default calendar. It works in two passes, first computing and then writing.
HRESULT TaskActions::ShiftProjectStart(DATE newStart)
{
    ChartTransactionScope transaction(L"ucModifyProjectStartDate");
    IGanttChartControl* chart = owner_->ChartControl();
    if (!chart)
        return E_FAIL;
    DATE oldStart = 0, projectEnd = 0;
    HRESULT hr = chart->get_ProjectStartEndDate(&oldStart, &projectEnd);
    if (FAILED(hr))
        return hr;
    // This has to precede the comparison below: a value that is not a number differs from every
    // date and would pass it.
    if (!std::isfinite(newStart))
        return E_INVALIDARG;
    if (newStart == oldStart)
        return S_FALSE;
    CComPtr<ICalendar> calendar;
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    if (FAILED(hr = chart->get_DefaultCalendar(&calendar)) || FAILED(hr = chart->get_TaskTree(&tree)))
        return hr;
    if (!calendar || !tree)
        return E_FAIL;
    if (FAILED(hr = tree->EnumTasks(&tasks)) || (tasks && FAILED(hr = tasks->get_Count(&count))))
        return hr;
    if (!tasks)
        return E_FAIL;
    // Every new start is worked out from the dates as they are before any
    // move: a move can drag linked tasks along, and reading their starts
    // afterwards would shift them twice.
    struct Move {
        CComPtr<ITask> task;
        // The new start, already computed, and not the date the task has now.
        DATE start;
    };
    std::vector<Move> moves;
    moves.reserve(static_cast<size_t>(count));
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        DATE start = 0;
        // A task whose start cannot be read is left where it is.
        if (FAILED(tasks->Item(index, &task)) || !task || FAILED(task->get_StartDate(&start)))
            continue;
        // A start at midnight is measured from the day before, as an end would be.
        if (IsWholeDay(start))
            start -= 1.0;
        double offset = 0;
        DATE moved = 0;
        // The distance from the old start to the task is laid off again from the new one, so days
        // the calendar leaves out are not carried over as plain differences. A task that starts at
        // 102.0 is measured as 101.0 after the step above. A failure here returns before any task
        // has been changed.
        if (FAILED(hr = calendar->GetDurationFromStartEndDate(oldStart, start, &offset)) ||
            FAILED(hr = calendar->GetEndDateFromDuration(newStart, offset, &moved)))
            return hr;
        moves.push_back({task, moved});
    }
    // A failed write stops the loop; the tasks before it in the list have their new starts by
    // then.
    for (Move& move : moves)
        if (FAILED(hr = move.task->put_StartDate(move.start)))
            return hr;
    return S_OK;
}

HRESULT TaskActions::OnProjectChangeStartDate()
{
    IGanttChartControl* chart = owner_->ChartControl();
    if (!chart)
        return E_FAIL;
    DATE start = 0, end = 0;
    if (HRESULT hr = chart->get_ProjectStartEndDate(&start, &end); FAILED(hr))
        return hr;
    startdate::ProjectStartDateDialog dialog;
    // The dialog starts from the current date, so an untouched dialog returns the very same value
    // and the comparison below can be exact.
    dialog.SetDate(start);
    if (dialog.DoModal() != IDOK || dialog.Date() == start)
        return S_OK;
    // The transaction is opened inside this call, so a cancelled dialog does not start one.
    return ShiftProjectStart(dialog.Date());
}

HRESULT TaskActions::OnRecognizeAllTasks()
{
    ChartTransactionScope transaction(L"ucRecognizeAllTasks");
    if (!owner_->ChartControl())
        return E_FAIL;
    // The tree is dereferenced below, so a successful read that gave no tree has to stop here.
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = owner_->Document().get_TaskTree(&tree); FAILED(hr) || !tree)
        return FAILED(hr) ? hr : E_FAIL;
    recognition::DialogReview review(printnotes::RenderInkTextPicture);
    return recognition::RecognizeAllTasks(*tree, review, recognition::ShowNoRecognizers);
}

// ---- Update rules

HRESULT TaskActions::OnUpdateTaskNew(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (HRESULT hr = Reset(enabled, check); FAILED(hr))
        return hr;
    // No selection is asked for, since a task can be added to an empty project.
    if (owner_->IsDocumentOpen() && InTaskView())
        *enabled = VARIANT_TRUE;
    return S_OK;
}

HRESULT TaskActions::OnUpdateTaskEditTabletTask(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return OnUpdateTaskNew(enabled, check);
}

HRESULT TaskActions::OnUpdateTaskDelete(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (HRESULT hr = Reset(enabled, check); FAILED(hr))
        return hr;
    IGanttChartControl* chart = owner_->ChartControl();
    CComPtr<ITask> task;
    // A missing chart gives S_FALSE, which Answer does not take for a failure: the command is
    // disabled and the rule succeeds.
    const HRESULT hr = chart ? chart->get_SelectedTask(&task) : S_FALSE;
    return Answer(hr, hr == S_OK && task && InTaskView(), enabled);
}

HRESULT TaskActions::OnUpdateAddAttachment(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (HRESULT hr = Reset(enabled, check); FAILED(hr))
        return hr;
    CComPtr<ITaskTree> tree;
    CComPtr<ITask> task;
    HRESULT hr = owner_->Document().get_TaskTree(&tree);
    // The selection is asked of the tree and not of the chart. Without a tree the task stays null,
    // so the command is disabled without an error.
    if (SUCCEEDED(hr) && tree)
        hr = tree->get_SelectedTask(&task);
    return Answer(hr, hr == S_OK && task && InTaskView(), enabled);
}

HRESULT TaskActions::OnUpdateTaskProperties(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (HRESULT hr = Reset(enabled, check); FAILED(hr))
        return hr;
    // The selection with its subtasks is empty exactly when the selection is: asked without the subtasks,
    // the rule costs what the selection does, not what the selected subtrees hold.
    LONG count = 0;
    const HRESULT hr = SelectionCount(&count);
    // A failed count is returned by Answer as the rule's failure, with the command left disabled.
    return Answer(hr, count > 0 && InTaskView(), enabled);
}

HRESULT TaskActions::OnUpdateOneSelected(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (HRESULT hr = Reset(enabled, check); FAILED(hr))
        return hr;
    CComPtr<ITask> task;
    // Failed reads are not passed on by this rule; they only leave the command disabled.
    if (InTaskView() && SoleSelected(&task) == S_OK && task)
        *enabled = VARIANT_TRUE;
    return S_OK;
}

// Uses the same search as ShiftTask with the same step, so a move is offered only when there is a
// visible sibling to pass. The cheaper tests stand first and spare the walk over the siblings.
HRESULT TaskActions::UpdateSibling(int step, VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (HRESULT hr = Reset(enabled, check); FAILED(hr))
        return hr;
    CComPtr<ITask> task, sibling;
    if (InTaskView() && SoleSelected(&task) == S_OK && task && FindUnfilteredSibling(task, step, &sibling) == S_OK)
        *enabled = VARIANT_TRUE;
    return S_OK;
}

HRESULT TaskActions::OnUpdateTaskOutdent(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (HRESULT hr = Reset(enabled, check); FAILED(hr))
        return hr;
    CComPtr<ITask> task, parent;
    // A task at the top level has no parent and therefore nothing to move out of, which matches
    // the early return in OnTaskOutdent.
    if (InTaskView() && SoleSelected(&task) == S_OK && task && SUCCEEDED(task->get_ParentTask(&parent)) && parent)
        *enabled = VARIANT_TRUE;
    return S_OK;
}

HRESULT TaskActions::OnUpdateSeveralSelected(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (HRESULT hr = Reset(enabled, check); FAILED(hr))
        return hr;
    LONG count = 0;
    const HRESULT hr = SelectionCount(&count);
    // Linking needs at least two tasks, so a count of 1 leaves the command disabled.
    return Answer(hr, count > 1 && owner_->IsDocumentOpen() && InTaskView(), enabled);
}

// Enabled whatever the document or view; the command itself returns E_FAIL when there is no chart.
HRESULT TaskActions::OnUpdateProjectChangeStartDate(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (HRESULT hr = Reset(enabled, check); FAILED(hr))
        return hr;
    *enabled = VARIANT_TRUE;
    return S_OK;
}

} // namespace rux::shell
