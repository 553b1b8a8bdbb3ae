// Task > Properties (also a double click on a task): the task properties
// sheet over the selected tasks inside one undo transaction, so that all
// writes of one OK are one undo step and a cancelled sheet writes nothing
// (a note pending in the note pane, and a text typed into the information
// pane, are saved before the sheet opens).

#include "app/shell/actions/ChartTransactionScope.h"
#include "app/shell/actions/TaskActions.h"
#include "app/shell/host/ShellHost.h"
#include "app/taskui/pane/TaskPanesController.h"
#include "app/taskui/sheet/TaskPropertiesSheet.h"
#include "platform/dialogs/Dialog.h"
#include "platform/win/windows/WindowApi.h"

using rux::taskui::TaskPropertiesSheet;

namespace rux::shell {

HRESULT TaskActions::OnTaskProperties()
{
    IGanttChartControl* chart = owner_->ChartControl();
    if (!owner_->IsDocumentOpen() || !chart)
        return E_FAIL;
    ChartTransactionScope transaction(L"ucModifyTask");
    CComPtr<ITask> selected;
    if (HRESULT hr = chart->get_SelectedTask(&selected); hr != S_OK)
        return hr;
    // What is typed in the panes is saved first, however the command was
    // started, so that the sheet starts from it and an edit in the sheet does
    // not reload the pane over it.
    pane::TaskPanesController::Instance().UpdateTaskPanes(selected, tpAll, true);
    TaskPropertiesSheet sheet(&TaskActions::GetTaskEndDate);
    // The Notes page only for a document type that stores task notes.
    VARIANT_BOOL notes = VARIANT_FALSE;
    if (IGanttAdapter* adapter = owner_->CurrentAdapter())
        adapter->get_SupportsTaskNotes(&notes);
    sheet.SetNotesSupported(notes != VARIANT_FALSE);
    sheet.SetDocument(chart);
    IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr;
    sheet.DoModalAndApply(frame ? dialogs::OwnerWidget(frame->Handle()) : nullptr);
    LONG window = 0;
    if (SUCCEEDED(chart->get_Hwnd(&window)) && window != 0)
        SendMessageW(reinterpret_cast<HWND>(static_cast<intptr_t>(window)), WM_SETFOCUS, 0, 0);
    return S_OK;
}

} // namespace rux::shell
