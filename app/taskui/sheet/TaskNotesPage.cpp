/*
 * Carries a task's notes between a string held by the page and a rich-text control. OnInitDialog
 * loads the control, OnApply reads it back if the length is accepted, and ApplyToTask writes the
 * string to a task. Edits therefore reach the task only after OnApply has succeeded.
 */
#include "app/taskui/sheet/TaskNotesPage.h"

#include "app/taskui/notes/RichTextCalls.h"
#include "app/taskui/pane/NoteLengthCheck.h"
#include "app/taskui/sheet/TaskPropertiesSheet.h"
#include "app/taskui/sheet/TaskSheetTemplates.h"
#include "platform/host/HostedControlWidget.h"
#include "platform/oleaut/text/ComBstr.h"

using rux::notes::RichTextCalls;

namespace rux::taskui {

TaskNotesPage::TaskNotesPage(TaskPropertiesSheet& owner) : TaskSheetPage(NotesPageTemplate(), owner) {}

// Gives a borrowed pointer, or null without a hosted control. It is fetched anew for each use and
// must not be kept beyond the window's life.
IDispatch* TaskNotesPage::Control() const
{
    IUnknown* hosted = host::HostedControlOfWidget(Item(kControlId));
    IDispatch* control = nullptr;
    if (hosted && SUCCEEDED(hosted->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&control))))
        control->Release(); // the host keeps it alive while the page's window lives
    return control;
}

bool TaskNotesPage::OnInitDialog()
{
    const bool result = TaskSheetPage::OnInitDialog();
    RichTextCalls control(Control());
    if (control) {
        if (Owner().SingleTask())
            control.SetText(notes_);
        else
            control.ShowSeveralTasks();
        // A page that was shown counts as changed.
        changed_ = true;
    }
    TranslateDialog();
    DisableSharedBoxes();
    return result;
}

bool TaskNotesPage::OnCommand(int id, WORD code)
{
    return OnSharedBoxChange(id, code) || TaskSheetPage::OnCommand(id, code);
}

bool TaskNotesPage::OnKillActive()
{
    // The duration is checked first, so one that is not accepted stops the page change before the
    // base class acts on it.
    return DurationAccepted() && TaskSheetPage::OnKillActive();
}

bool TaskNotesPage::OnApply()
{
    RichTextCalls control(Control());
    if (Owner().SingleTask() && control) {
        control.SelectFormat(3);
        std::wstring notes = control.Text();
        // The sheet stays open with the note, for the user to shorten it.
        if (!pane::AcceptNoteLength(notes))
            return false;
        // Reached only with an accepted length, so a refused note leaves the stored one unchanged.
        notes_ = std::move(notes);
    }
    return TaskSheetPage::OnApply();
}

void TaskNotesPage::ApplyToTask(ITask* task)
{
    if (task)
        task->put_Notes(CComBSTR(notes_.c_str()));
}

} // namespace rux::taskui
