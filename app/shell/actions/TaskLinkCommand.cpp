// Task > Hyperlink: the hyperlink dialog over the selected task's link. On OK
// the three texts are written back; an emptied target removes the link (its
// name and arguments with it), so that no task keeps a link that opens nothing.
// The model makes the write one undo step.

#include "app/shell/actions/TaskActions.h"
#include "app/shell/host/ShellHost.h"
#include "app/taskui/notes/HyperlinkDialog.h"
#include "platform/dialogs/Dialog.h"
#include "platform/oleaut/text/ComBstr.h"

using rux::notes::HyperlinkDialog;

namespace rux::shell {

namespace {

std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str, text.Length()) : std::wstring();
}

} // namespace

HRESULT TaskActions::OnTaskEditLink()
{
    IGanttChartControl* chart = owner_->ChartControl();
    if (!owner_->IsDocumentOpen() || !chart)
        return E_FAIL;
    CComPtr<ITask> task;
    if (chart->get_SelectedTask(&task) != S_OK || !task)
        return S_OK;
    HyperlinkDialog dialog;
    CComBSTR link;
    CComBSTR name;
    CComBSTR arguments;
    task->get_Link(&link);
    task->get_LinkName(&name);
    task->get_LinkArguments(&arguments);
    dialog.hyperlink = Text(link);
    dialog.linkName = Text(name);
    dialog.arguments = Text(arguments);
    IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr;
    if (dialog.DoModal(frame ? dialogs::OwnerWidget(frame->Handle()) : nullptr) != IDOK)
        return S_OK;
    if (dialog.hyperlink.empty())
        return task->DeleteLink();
    return task->CreateLink(CComBSTR(dialog.linkName.c_str()), CComBSTR(dialog.hyperlink.c_str()),
                            CComBSTR(dialog.arguments.c_str()));
}

} // namespace rux::shell
