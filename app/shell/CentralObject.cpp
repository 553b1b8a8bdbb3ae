// The central object: construction, IApplication, the frame site, the
// shutdown sequence and external connections.

#include "app/shell/CentralDocumentSite.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/addins/AddinMenu.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/host/ProcessState.h"

#include "common/settings/SettingsStore.h"
#include "common/settings/TraceLog.h"
#include "common/settings/Translator.h"
#include "platform/clipboard/ClipboardFormats.h"
#include "platform/com/objects/ComModule.h"
#include "platform/win/services/DialogServices.h"

namespace SettingsStore = rux::common::SettingsStore;
using rux::common::Translator;
using rux::common::WriteLogLine;

namespace rux::shell {

namespace {

// Set at the end of the constructor and cleared by the destructor, so Instance() returns null
// before the first object exists and after the registered one is gone.
RuxGanttDisplayApplication* g_instance = nullptr;
// The site through which the rest of the shell reaches the object of this process; made with it, gone with it.
std::unique_ptr<CentralDocumentSite> g_site;
// The id the next add-in command will get. It only grows: DeleteCommand does not give an id back,
// so an id held by an add-in never comes to mean another command.
LONG g_nextCommandId = kAddinCommandFirst;

} // namespace

RuxGanttDisplayApplication* RuxGanttDisplayApplication::Instance()
{
    return g_instance;
}

LONG RuxGanttDisplayApplication::NextCommandId()
{
    return g_nextCommandId;
}

// Each part gets a site of its own over this object. The lambdas read files_, host_ and chart_
// when they are called, not here, because the chart and the frame may arrive, change or go away
// long after construction.
RuxGanttDisplayApplication::RuxGanttDisplayApplication()
    : files_(std::make_unique<CentralDocumentSite>(*this)),
      exports_(std::make_unique<CentralDocumentSite>(*this), [this] { return files_.DocumentName(); }),
      views_(std::make_unique<CentralDocumentSite>(*this)), tasks_(std::make_unique<CentralDocumentSite>(*this)),
      edits_(std::make_unique<CentralDocumentSite>(*this)),
      inkEditing_(std::make_unique<CentralDocumentSite>(*this),
                  [this]() -> ink::IInkControl* {
                      // Looked up on each call, so a frame that has gone yields null instead of a
                      // stale control.
                      IShellFrame* frame = host_ ? host_->Frame() : nullptr;
                      return frame ? frame->InkControl() : nullptr;
                  }),
      grid_([this] { return chart_.p; }), properties_(*this), documentVersion_(L"2.5"),
      documentEvents_point_(AddConnectionPoint(uuidof<_IDocumentEvents>()))
{
    SetPenMode(SettingsStore::ReadSettingString(L"PenMode") == L"TRUE");
    // The sheets' Parameters command opens the document parameters sheet.
    grid_.SetParametersCommand([this] { return ShowParametersSheet(false); });
    // The object is published only after its members are built, so code that comes in through
    // Instance() or the site finds them ready.
    g_instance = this;
    g_site = std::make_unique<CentralDocumentSite>(*this);
    SetCurrentDocumentSite(g_site.get());
    // Windows gives the same format id to every program that registers the same name, which lets
    // two running copies exchange data. Changing either string would cut that exchange off.
    taskClipboardFormat_ = RegisterClipboardFormatW(L"RuxGanttDisplay Task Clipboard Format");
    resourceClipboardFormat_ = RegisterClipboardFormatW(L"RuxGanttDisplay Resource Clipboard Format");
}

// Add-ins may still hold references to commands and panes after this object is gone, while the
// callbacks given to those objects capture this. Hence each is told to forget the frame before the
// members are destroyed.
RuxGanttDisplayApplication::~RuxGanttDisplayApplication()
{
    UnadviseChart();
    for (auto& command : commands_)
        command->ForgetFrame();
    if (panes_)
        panes_->ForgetFrame();
    // Only the object still registered clears the globals; if a later one has taken the slot, its
    // registration stays. The current site pointer is set to null before the site itself is
    // destroyed, so it does not dangle.
    if (g_instance == this) {
        g_instance = nullptr;
        SetCurrentDocumentSite(nullptr);
        g_site.reset();
    }
}

void* RuxGanttDisplayApplication::FindOtherInterface(REFIID) noexcept
{
    return nullptr;
}

std::wstring RuxGanttDisplayApplication::Tr(std::wstring_view key)
{
    return Translator::Translate(key);
}

// Returns the MessageBoxW result, that is the id of the button pressed. Without a frame the box
// has no owner and so disables no window of the program.
int RuxGanttDisplayApplication::ShowMessage(const std::wstring& text, UINT type)
{
    IShellFrame* frame = host_ ? host_->Frame() : nullptr;
    return MessageBoxW(frame ? frame->Handle() : nullptr, text.c_str(), Tr(L"sAppTitle").c_str(), type);
}

HRESULT RuxGanttDisplayApplication::GetChartControl(IGanttChartControl** control)
{
    // A missing chart is not an error here: the caller gets S_OK with a null pointer and must test
    // it. A chart that is returned carries a reference the caller has to release.
    if (control == nullptr)
        return E_POINTER;
    *control = chart_;
    if (*control)
        (*control)->AddRef();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::GetSpreadSheetControl(IDispatch** spreadsheet)
{
    if (spreadsheet == nullptr)
        return E_POINTER;
    *spreadsheet = nullptr;
    // Unlike GetChartControl, this fails when there is no chart; the output has been set to null
    // by then.
    return chart_ ? chart_->GetSpreadSheetControl(spreadsheet) : E_FAIL;
}

// ---- MainFrameSite

HRESULT RuxGanttDisplayApplication::SetChartControl(IGanttChartControl* control)
{
    // The old chart is unadvised while chart_ still points to it, since UnadviseChart needs both
    // the chart and its cookie. Passing null therefore just detaches the present chart.
    if (chart_) {
        UnadviseChart();
        chart_.Release();
    }
    chart_ = control;
    if (!chart_)
        return S_OK;
    if (sinkCookie_ == kNotAdvised) {
        sink_ = DispatchEventSink<_IGanttChartControlEvents>::Create(*this);
        if (sink_ == nullptr)
            return E_OUTOFMEMORY;
        DWORD cookie = 0;
        // If the advise fails, the cookie stays at kNotAdvised. UnadviseChart then skips the
        // unadvise call but still disconnects and releases the sink.
        if (SUCCEEDED(AdviseSink(chart_, sink_, uuidof<_IGanttChartControlEvents>(), &cookie)))
            sinkCookie_ = cookie;
    }
    LONG window = 0;
    chart_->get_Hwnd(&window);
    // The control hands out its window as a LONG. Window handles have 32 significant bits, so
    // widening with sign extension restores the handle in a 64-bit process as well.
    chartWindow_ = reinterpret_cast<HWND>(static_cast<intptr_t>(window));
    // Panes stay off until Connect has gone through and turns them on.
    chart_->put_PanesEnabled(VARIANT_FALSE);
    return S_OK;
}

// Can be called repeatedly: SetChartControl, Shutdown and the destructor all do so, and after the
// first call the cookie and sink are already cleared.
void RuxGanttDisplayApplication::UnadviseChart()
{
    if (sinkCookie_ != kNotAdvised && chart_)
        UnadviseSink(chart_, uuidof<_IGanttChartControlEvents>(), sinkCookie_);
    sinkCookie_ = kNotAdvised;
    if (sink_) {
        // The sink is reference counted and may be held elsewhere, so it is cut from this object
        // before our own reference is dropped.
        sink_->Disconnect();
        sink_->Release();
        sink_ = nullptr;
    }
}

HRESULT RuxGanttDisplayApplication::OpenFile(const std::wstring& path)
{
    return files_.OpenFile(path, true, false);
}

BOOL RuxGanttDisplayApplication::QuerySaveModified()
{
    // Only S_OK lets the caller go on. Any other result, even a success code such as S_FALSE,
    // becomes FALSE.
    return files_.SaveModified() == S_OK;
}

HRESULT RuxGanttDisplayApplication::SaveResourcePool()
{
    return files_.RewriteResourcePool();
}

// Whether the exit may proceed is told through continueExit, not through the HRESULT: a refused
// close returns S_OK with FALSE, and callers must look at both.
HRESULT RuxGanttDisplayApplication::Shutdown(BOOL force, BOOL* continueExit)
{
    if (continueExit == nullptr)
        return E_POINTER;
    // The document is closed before anything is torn down, so when the close does not go through
    // the program can carry on with its chart, adapters and add-ins intact.
    if (!force && standalone_ && currentAdapter_) {
        if (OnFileClose() != S_OK) {
            *continueExit = FALSE;
            return S_OK;
        }
    }
    // A forced or hosted shutdown does not go through OnFileClose: it writes the resource pool and
    // drops the contents directly.
    if (force || !standalone_) {
        SaveResourcePool();
        DeleteContents(VARIANT_FALSE);
    }
    *continueExit = TRUE;
    // Chart events are cut off first, so that nothing the chart raises during the rest of the
    // teardown is passed to adapters or add-ins being unloaded.
    UnadviseChart();
    UnloadAdapters();
    DisconnectAddins();
    for (auto& command : commands_)
        command->ForgetFrame();
    WriteLogLine(L"Central object shut down");
    // Breaks the links of clients in other processes, whose later calls then fail instead of
    // reaching an object that has been shut down. Pointers held inside this process are not
    // affected.
    return CoDisconnectObject(static_cast<IApplication*>(this), 0);
}

// ---- IApplication

void RuxGanttDisplayApplication::SetStandaloneMode(bool standalone)
{
    // The mode and the host are updated even when there is no frame; only the menu work below
    // needs one.
    standalone_ = standalone;
    if (host_)
        host_->SetStandaloneInterface(standalone);
    IShellFrame* frame = host_ ? host_->Frame() : nullptr;
    if (!frame)
        return;
    frame->SetMainMenuMode(standalone);
    if (!standalone)
        return;
    // Add-in commands placed on menus are added again on the return to standalone mode; toolbar
    // commands are left out. The places are compared as numbers, so a new menu place must lie
    // between gpFileMenu and gpImportExportMenu to be included.
    for (auto& command : commands_)
        if (command->Place() != gpToolBar && command->Place() >= gpFileMenu && command->Place() <= gpImportExportMenu)
            frame->AddCommandToFrame(command->Id(), command->Place(), command->Name(), command->ToolTip(),
                                     command->ImagePath());
}

HRESULT RuxGanttDisplayApplication::Connect(IUnknown* hostApp, BSTR hostAppId, LONG, VARIANT additional)
{
    // A failed connection leaves the program standalone, as it was before.
    const bool wasStandalone = standalone_;
    // Cleared before EnsureMainFrame, so whatever that call sets up already sees the hosted mode.
    standalone_ = false;
    if (host_)
        host_->SetStandaloneInterface(false);
    IShellFrame* frame = host_ ? host_->EnsureMainFrame() : nullptr;
    if (frame == nullptr || !chart_) {
        standalone_ = wasStandalone;
        if (host_)
            host_->SetStandaloneInterface(wasStandalone);
        return E_FAIL;
    }
    // Redrawing is held back while adapters are switched. Each way out below this point has to
    // turn it on again, or the tree would stay frozen.
    chart_->SetRedrawTree(VARIANT_FALSE);
    for (const auto& adapter : adapters_) {
        CComQIPtr<IHostAppSupport> support(adapter);
        VARIANT_BOOL supports = VARIANT_FALSE;
        // The first adapter that accepts the host id is used. One that lacks IHostAppSupport,
        // fails the query or answers anything but VARIANT_TRUE is passed over.
        if (!support || FAILED(support->SupportsHostApp(hostAppId, &supports)) || supports != VARIANT_TRUE)
            continue;
        CComPtr<IGanttAdapter> previous = currentAdapter_;
        const long previousIndex = currentDocType_;
        // The adapter becomes current before it connects, so events raised during the connection
        // reach it. The smart pointer above keeps the previous one alive for the way back if the
        // connection fails.
        SetCurrentAdapter(adapter, 0);
        const HRESULT hr = support->ConnectToHostApp(hostApp, hostAppId, additional);
        if (FAILED(hr)) {
            SetCurrentAdapter(previous, previousIndex);
            chart_->SetRedrawTree(VARIANT_TRUE);
            standalone_ = wasStandalone;
            if (host_)
                host_->SetStandaloneInterface(wasStandalone);
            return hr;
        }
        break;
    }
    chart_->put_PanesEnabled(VARIANT_TRUE);
    chart_->SetRedrawTree(VARIANT_TRUE);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::Disconnect()
{
    // The adapter is told to disconnect while it is still the current one. Then the pool is saved,
    // the standalone menus return and a default document is opened, whose result is the result of
    // the call.
    if (currentAdapter_) {
        if (CComQIPtr<IHostAppSupport> support(currentAdapter_); support)
            support->DisconnectFromHostApp();
        SetCurrentAdapter(nullptr);
    }
    SaveResourcePool();
    SetStandaloneMode(true);
    return OnFileNewDefault();
}

HRESULT RuxGanttDisplayApplication::get_Visible(VARIANT_BOOL* visible)
{
    if (visible == nullptr)
        return E_POINTER;
    // Asking does not create a frame: without one the answer is VARIANT_FALSE with S_OK.
    IShellFrame* frame = host_ ? host_->Frame() : nullptr;
    *visible = frame && frame->IsVisible() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::put_Visible(VARIANT_BOOL visible)
{
    IShellFrame* frame = host_ ? host_->EnsureMainFrame() : nullptr;
    if (frame == nullptr)
        return E_FAIL;
    // VARIANT_TRUE is -1, and only that value shows the frame: a caller that passes 1 hides it.
    if (visible == VARIANT_TRUE) {
        frame->Show(true);
        frame->BringToFront();
        host_->SetUserControl(true);
    } else {
        frame->Show(false);
        host_->SetUserControl(false);
    }
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::get_hWnd(LONG* window)
{
    if (window == nullptr)
        return E_POINTER;
    IShellFrame* frame = host_ ? host_->Frame() : nullptr;
    *window = frame ? static_cast<LONG>(reinterpret_cast<intptr_t>(frame->Handle())) : 0;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::Quit()
{
    // The process ends only when the exit went through: a user who kept the
    // document at the save prompt keeps the program too.
    BOOL goOn = TRUE;
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr) {
        frame->SendCommand(kAppExit);
        // SendCommand gives no answer, so the outcome is read from the frame: if it is gone, the
        // exit went through.
        goOn = host_->Frame() == nullptr;
    } else {
        // With no frame there is nobody to ask, so the shutdown is forced.
        Shutdown(TRUE, &goOn);
    }
    if (goOn && host_)
        host_->PostQuit();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::GetIsDocOpen(VARIANT_BOOL* open)
{
    if (open == nullptr)
        return E_POINTER;
    *open = VARIANT_FALSE;
    // An adapter failure is reported through ReportAdapterError, while the caller still gets S_OK.
    if (currentAdapter_ && FAILED(currentAdapter_->get_DocIsOpened(open)))
        ReportAdapterError();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::get_DocumentData(IDocumentData** document)
{
    if (document == nullptr)
        return E_POINTER;
    *document = this;
    AddRef();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::AddCommand(BSTR name, ICommand** command)
{
    if (command == nullptr)
        return E_INVALIDARG;
    *command = nullptr;
    // Ids beyond the routed range would make dead items: refuse them.
    if (g_nextCommandId > static_cast<LONG>(kAddinCommandLast))
        return E_FAIL;
    // Both callbacks run when the add-in changes the command later, and find the frame anew each
    // time. AddCommand itself puts nothing on the frame; an item appears once the command reports
    // a place.
    auto placeChanged = [this](AddinCommand& changed, RuxGUIPlace) {
        IShellFrame* frame = host_ ? host_->Frame() : nullptr;
        if (frame)
            frame->AddCommandToFrame(changed.Id(), changed.Place(), changed.Name(), changed.ToolTip(),
                                     changed.ImagePath());
    };
    auto described = [this](AddinCommand& changed) {
        if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
            frame->SetCommandDescription(changed.Id(), changed.ToolTip(), changed.ImagePath());
    };
    CComPtr<AddinCommand> created = MakeComObject<AddinCommand>(
        g_nextCommandId, name ? std::wstring(name) : std::wstring(), placeChanged, described);
    if (!created)
        return E_OUTOFMEMORY;
    // The id is used up only after the command was created, so a failed creation leaves no gap.
    // Once kAddinCommandLast is given out, the counter stands one above it and the check at the
    // top refuses further commands.
    ++g_nextCommandId;
    // The list keeps one reference and Detach hands the other to the caller, so the command
    // survives whichever side lets go first.
    commands_.push_back(created);
    *command = created.Detach();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::DeleteCommand(LONG id)
{
    // An unknown id is not an error. The loop must end after the erase, which invalidates the
    // iterator.
    for (auto it = commands_.begin(); it != commands_.end(); ++it) {
        if ((*it)->Id() != id)
            continue;
        if (IShellFrame* frame = host_ ? host_->Frame() : nullptr; frame && (*it)->Place() != 0)
            frame->RemoveCommandFromFrame(id, (*it)->Place());
        (*it)->ForgetFrame();
        commands_.erase(it);
        break;
    }
    return S_OK;
}

// The pointer is borrowed from commands_; the caller gets no reference of its own.
AddinCommand* RuxGanttDisplayApplication::FindCommandById(LONG id)
{
    for (auto& command : commands_)
        if (command->Id() == id)
            return command;
    return nullptr;
}

HRESULT RuxGanttDisplayApplication::CreateMenu(IMenu** menu)
{
    if (menu == nullptr)
        return E_POINTER;
    return CreateComObject<AddinMenu>(uuidof<IMenu>(), reinterpret_cast<void**>(menu));
}

HRESULT RuxGanttDisplayApplication::get_Panes(IPanes** panes)
{
    if (panes == nullptr)
        return E_POINTER;
    *panes = nullptr;
    // Made on first use and then shared by all callers. The pane host is looked up on each call
    // because the frame can come and go.
    if (!panes_)
        panes_ = MakeComObject<AddinPanes>([this]() -> IPaneHost* {
            IShellFrame* frame = host_ ? host_->Frame() : nullptr;
            return frame ? frame->PaneHost() : nullptr;
        });
    if (!panes_)
        return E_OUTOFMEMORY;
    *panes = panes_;
    (*panes)->AddRef();
    return S_OK;
}

// Returns a borrowed pointer, or null if the list could not be made; get_ParameterPanes adds the
// reference its caller needs.
ParameterPanes* RuxGanttDisplayApplication::ParameterPaneList()
{
    if (!parameterPanes_)
        parameterPanes_ = MakeComObject<ParameterPanes>();
    return parameterPanes_;
}

HRESULT RuxGanttDisplayApplication::get_ParameterPanes(IParameterPanes** panes)
{
    if (panes == nullptr)
        return E_POINTER;
    *panes = ParameterPaneList();
    if (!*panes)
        return E_OUTOFMEMORY;
    (*panes)->AddRef();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::get_Version(BSTR* version)
{
    if (version == nullptr)
        return E_POINTER;
    *version = SysAllocString(ProgramVersionText().c_str());
    return *version ? S_OK : E_OUTOFMEMORY;
}

HRESULT RuxGanttDisplayApplication::get_ObjectModelVersion(BSTR* version)
{
    if (version == nullptr)
        return E_POINTER;
    *version = SysAllocString(L"2.2.0.8");
    return *version ? S_OK : E_OUTOFMEMORY;
}

// ---- IExternalConnection: strong connections hold the program.

DWORD RuxGanttDisplayApplication::AddConnection(DWORD kind, DWORD)
{
    if (!(kind & EXTCONN_STRONG))
        return 0;
    // Each counted connection holds one module lock, and ReleaseConnection gives it back. Two
    // strong connections and two releases run 1, 2, 1, 0, and the host is told once, at 0.
    CurrentModule().Lock();
    return ++strongConnections_;
}

DWORD RuxGanttDisplayApplication::ReleaseConnection(DWORD kind, DWORD, BOOL)
{
    // The test for zero keeps a surplus release from wrapping the unsigned count and from undoing
    // a module lock taken by someone else.
    if (!(kind & EXTCONN_STRONG) || strongConnections_ == 0)
        return 0;
    --strongConnections_;
    CurrentModule().Unlock();
    if (strongConnections_ == 0 && host_)
        host_->LastClientGone();
    return strongConnections_;
}

bool RuxGanttDisplayApplication::PenMode() const
{
    return PenModeFlag();
}

void RuxGanttDisplayApplication::SetPenMode(bool on)
{
    SetPenModeFlag(on);
}

} // namespace rux::shell
