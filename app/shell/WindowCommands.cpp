// The IActionHandler members of the central object that are written by hand
// rather than forwarded to an action part: closing the program, printing,
// which the view carries out, saving as a template, which the template bar
// carries out, and the double clicks on a task's note and attachment markers. (The add-ins dialog's pair lives with the add-in hosting.)

#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/commands/ShellCommandIds.h"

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
