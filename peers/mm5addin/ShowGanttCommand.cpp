/*
 * Starts RuxGantt out of process on a click and keeps the connected instance for later clicks. The
 * gantt_ pointer is set only once Connect has succeeded, so a non-null pointer stands for a
 * connection that the destructor has to end. The enabled state is worked out separately, from the
 * number of maps the map program has open.
 */
#include "peers/mm5addin/ShowGanttCommand.h"

#include "interfaces/RuxInterfaces/RuxInterfacesProxies.h"
#include "peers/mm5addin/Mm5AddinIdentity.h"
#include "peers/mm5addin/Mm5AddinStrings.h"
#include "platform/com/activation/Activation.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::mm5addin {

ShowGanttCommand::ShowGanttCommand(IMindMapApplication5* application)
    : MmAddInCommand(application, L"ShowGanttDisplayCommand", LoadAddinString(sShowCommandCaption),
                     std::filesystem::path("sys") / "RuxGantt.bmp")
{
}

ShowGanttCommand::~ShowGanttCommand()
{
    if (gantt_)
        gantt_->Disconnect();
}

void ShowGanttCommand::LaunchGanttApplication()
{
    if (gantt_) {
        if (SUCCEEDED(gantt_->put_Visible(VARIANT_TRUE)))
            return;
        gantt_.Release();
    }
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(kGanttProgId, &clsid)))
        return;
    // RuxGantt lives in a process of its own: its interfaces cross as typed proxies.
    RegisterRuxInterfacesProxies();
    // Held in a local until Connect succeeds: an early return releases the server and leaves
    // gantt_ null, so the next click starts over.
    CComPtr<IApplication> gantt;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IApplication::iid,
                                reinterpret_cast<void**>(&gantt))) ||
        !gantt)
        return;
    LONG window = 0;
    // The handle stays 0 if this call fails, and Connect is still tried.
    Application()->get_hWnd(&window);
    if (FAILED(gantt->Connect(Application(), CComBSTR(kHostId), window, CComVariant())))
        return;
    gantt->put_Visible(VARIANT_TRUE);
    gantt_ = gantt;
}

void ShowGanttCommand::RefreshState()
{
    // If either call fails, enabled_ keeps its former value.
    CComPtr<IMindMapDocuments> documents;
    LONG count = 0;
    if (SUCCEEDED(Application()->get_Documents(VARIANT_FALSE, &documents)) && documents &&
        SUCCEEDED(documents->get_Count(&count)))
        enabled_ = count > 0;
}

} // namespace rux::mm5addin
