// The IActionHandler members of the central object that are written by hand
// rather than forwarded to an action part: closing the program, printing,
// which the view carries out, adding an attachment to the selected task, the
// print parameters sheet, saving as a template, which the template bar carries
// out, and the double clicks on a task's note and attachment markers. (The
// add-ins dialog's pair lives with the add-in hosting.)

#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/dialogs/FooterHeaderDialog.h"

#include "app/options/printsetup/RuxPrintParamsSheet.h"
#include "platform/dialogs/Dialog.h"

#include "app/taskui/attachments/RuxManageAttachmentsDlg.h"

#include "platform/dialogs/Dialog.h"
#include "platform/win/windows/WindowApi.h"

namespace rux::shell {

HRESULT RuxGanttDisplayApplication::OnCloseWindow()
{
    // The adapter stays current: the exit's save prompt needs it, and the
    // shutdown sequence lets it go once the user has answered.
    if (currentAdapter_ && FAILED(currentAdapter_->SaveAttributes()))
        ReportAdapterError();
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->SendCommand(kAppExit);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnFilePrint()
{
    // The view prints the chart or hands the shown sheet to the control.
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        SendMessageW(frame->ViewHandle(), WM_COMMAND, kFilePrint, 0);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnFilePrintPreview()
{
    // The view prints the chart or hands the shown sheet to the control.
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        SendMessageW(frame->ViewHandle(), WM_COMMAND, kFilePrintPreview, 0);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnFilePrintParameters()
{
    if (!chart_)
        return E_FAIL;
    IShellFrame* frame = host_ ? host_->Frame() : nullptr;
    QWidget* owner = frame ? dialogs::OwnerWidget(frame->Handle()) : nullptr;
    return options::RunPrintParameters(
        *chart_,
        [owner](std::wstring& header, std::wstring& footer) { return EditHeaderFooter(owner, header, footer); }, owner);
}

HRESULT RuxGanttDisplayApplication::OnFileSaveAsTemplate()
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->ExportTemplate(false);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnFileSaveSelectedAsTemplate()
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->ExportTemplate(true);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnTaskNotesDblClick()
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->ShowTaskNotePane();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnAddAttachment()
{
    if (!chart_)
        return E_FAIL;
    CComPtr<ITask> task;
    if (const HRESULT hr = chart_->get_SelectedTask(&task); hr != S_OK || !task)
        return hr;
    // Only the manager's add step runs: the user picks a file and it joins the task's attachments.
    taskui::RuxManageAttachmentsDlg manager(task);
    IShellFrame* frame = host_ ? host_->Frame() : nullptr;
    manager.SetOwner(frame ? dialogs::OwnerWidget(frame->Handle()) : nullptr);
    manager.OnAdd();
    LONG id = 0;
    if (const HRESULT hr = task->get_ID(&id); FAILED(hr))
        return hr;
    // Whether or not a file was added, the adapter, the add-ins and the chart hear of the task's attachments.
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->TaskUpdate(id, tpAttachments); });
    FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::TaskUpdate(sink, id, tpAttachments); });
    task->Invalidate();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnTaskAttachmentDblClick()
{
    if (!chart_)
        return E_FAIL;
    CComPtr<ITask> task;
    const HRESULT hr = chart_->get_SelectedTask(&task);
    if (hr != S_OK || !task)
        return hr;
    return TaskAttachmentsDblClick(task);
}

} // namespace rux::shell
