/*
 * Runs a real chart control in a window of its own and connects an XML adapter to it, so that
 * documents can be opened without the main program. Calls from the adapter go to HostDocumentData,
 * which passes most of them to the control and answers or counts the rest itself; events from the
 * control go through a sink and EventForwarder back to the adapter. RegisterModules makes the
 * classes known to the system, Create builds and joins the parts, and Open and the accessors need
 * a Create that succeeded. The destructor takes the parts down in a fixed order, as some hold
 * plain pointers to others.
 */
#include "adapters/xml/testhost/ControlDocumentHost.h"

#include "platform/com/activation/ModuleExports.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/WindowApi.h"

#include <dlfcn.h>

namespace rux::xmladapter {

namespace {

// The frame window and the control inside it both take this size, so the control fills the frame.
constexpr int kWidth = 1000;
constexpr int kHeight = 600;

// Hands out a new copy that the caller owns and frees, so later changes to the stored text do not
// reach it.
HRESULT CopyText(const CComBSTR& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = text.Copy();
    return S_OK;
}

// The name and description of the document, kept as copies of what is put. One object serves the
// host document for its whole life: Clear empties it between documents, so a pointer taken earlier
// stays usable.
class HostDocumentProperties : public ComObject<DispatchImpl<IDocumentProperties>> {
public:
    HRESULT get_Name(BSTR* name) override { return CopyText(name_, name); }
    HRESULT put_Name(BSTR name) override
    {
        name_ = name;
        return S_OK;
    }
    HRESULT get_Description(BSTR* description) override { return CopyText(description_, description); }
    HRESULT put_Description(BSTR description) override
    {
        description_ = description;
        return S_OK;
    }
    void Clear()
    {
        name_.Empty();
        description_.Empty();
    }

private:
    CComBSTR name_;
    CComBSTR description_;
};

} // namespace

// The host's document: the control's model, a name and description, a version
// text and the resource-pool path, whose file the control's pool reads. What a
// test host needs no more than that is not implemented.
class HostDocumentData : public ComObject<DispatchImpl<IDocumentData>> {
public:
    explicit HostDocumentData(IGanttChartControl* control) : control_(control)
    {
        properties_ = MakeComObject<HostDocumentProperties>();
    }

    // Runs on over the life of the document object; neither DeleteContents nor a new open sets it
    // back.
    int adjustments = 0;
    std::wstring cellVectorPut;
    // The progress of an open: shown and hidden, steps taken, and the step the user cancels at.
    int progressShown = 0;
    int progressHidden = 0;
    // Counted from the last ShowProgress, unlike the two totals above.
    long progressSteps = 0;
    // Compared with the step count after it was raised, so the first step is 1 and -1 never
    // matches.
    long cancelAtStep = -1;

    HRESULT get_TaskTree(ITaskTree** tree) override { return control_->get_TaskTree(tree); }
    HRESULT get_Resources(IResources** resources) override { return control_->get_Resources(resources); }
    HRESULT get_Properties(IDocumentProperties** properties) override
    {
        // The temporary pointer converts to the interface type, and CopyTo adds the reference that
        // the caller must release.
        return CComPtr<IDocumentProperties>(properties_).CopyTo(properties);
    }
    // The answer is the same after put_IsModified, which accepts the flag and drops it.
    HRESULT get_IsModified(VARIANT_BOOL* modified) override
    {
        if (modified == nullptr)
            return E_POINTER;
        *modified = VARIANT_FALSE;
        return S_OK;
    }
    HRESULT put_IsModified(VARIANT_BOOL) override { return S_OK; }
    // Empties the control's model and the host's own texts, so that a document without a GUID,
    // name, version or pool path does not show those of the one before. The flag passed in is
    // ignored, failures of single steps are not reported, and the counters for the progress and
    // time range stay.
    HRESULT DeleteContents(VARIANT_BOOL) override
    {
        CComPtr<ITaskTree> tree;
        CComPtr<IResources> resources;
        CComPtr<ICustomNamesMap> names;
        control_->get_TaskTree(&tree);
        tree->Reset();
        tree->put_GUID(CComBSTR(L""));
        control_->get_Resources(&resources);
        resources->DeleteAll();
        // The custom names are reached by asking the control for another interface; a control
        // without it simply skips this step.
        if (SUCCEEDED(control_->QueryInterface(ICustomNamesMap::iid, reinterpret_cast<void**>(&names))))
            names->ClearCustomNamesMap();
        properties_->Clear();
        version_.Empty();
        poolPath_.Empty();
        return S_OK;
    }
    HRESULT GetCustomNamesMap(ICustomNamesMap** names) override
    {
        return control_->QueryInterface(ICustomNamesMap::iid, reinterpret_cast<void**>(names));
    }
    HRESULT TranslateString(BSTR text, BSTR* translation) override
    {
        // There is no translation here: the caller gets its own copy of the same text, and Detach
        // gives up ownership so that the temporary does not free it.
        if (translation == nullptr)
            return E_POINTER;
        *translation = CComBSTR(text).Detach();
        return S_OK;
    }
    HRESULT RefreshTasks() override { return S_OK; }
    HRESULT InitGridPages() override { return control_->InitGridPages(); }
    // Only the one matching step reports the cancel. With cancelAtStep 3, steps 1 and 2 give S_OK,
    // step 3 gives E_ABORT, and a caller that went on regardless would get S_OK again at step 4.
    HRESULT ProgressNextTask() override { return ++progressSteps == cancelAtStep ? E_ABORT : S_OK; }
    HRESULT ShowProgress(LONG) override
    {
        ++progressShown;
        progressSteps = 0;
        return S_OK;
    }
    HRESULT HideProgress() override
    {
        ++progressHidden;
        return S_OK;
    }
    HRESULT get_PointerToCellVector(LONG sheet, BSTR* vector) override
    {
        CComPtr<IGanttChartGrid> grid;
        if (HRESULT hr = control_->get_GanttChartGrid(&grid); FAILED(hr))
            return hr;
        return grid->get_PointerToCellVector(sheet, vector);
    }
    HRESULT put_PointerToCellVector(LONG sheet, BSTR vector) override
    {
        // Only sheet 1 is recorded, for LastResourceColumnsPut, and before the grid is asked for,
        // so the text is kept even if the grid then fails. A null text is recorded as empty, and
        // the length comes from the BSTR, so embedded null characters survive.
        if (sheet == 1)
            cellVectorPut = vector == nullptr ? L"" : std::wstring(vector, SysStringLen(vector));
        CComPtr<IGanttChartGrid> grid;
        if (HRESULT hr = control_->get_GanttChartGrid(&grid); FAILED(hr))
            return hr;
        return grid->put_PointerToCellVector(sheet, vector);
    }
    HRESULT AdjustTimeRange() override
    {
        ++adjustments;
        return control_->AdjustTimeRange();
    }
    HRESULT ResetTimeRange() override { return control_->ResetTimeRange(); }
    HRESULT get_CurrentViewSettings(BSTR* settings) override { return control_->get_CurrentViewSettings(settings); }
    HRESULT put_CurrentViewSettings(BSTR settings) override { return control_->put_CurrentViewSettings(settings); }
    HRESULT SaveDocumentState() override { return S_OK; }
    HRESULT DocumentLoaded() override { return S_OK; }
    HRESULT GetCurrentGanttBitmap(LONG* bitmap) override
    {
        if (bitmap == nullptr)
            return E_POINTER;
        if (SUCCEEDED(control_->GetCurrentGanttBitmap(bitmap)))
            return S_OK;
        // A control that draws no picture yet: a plain one stands in, so the picture entry is still made.
        HDC screen = CreateCompatibleDC(nullptr);
        HBITMAP picture = CreateCompatibleBitmap(screen, 64, 32);
        // The device context was needed only to create the bitmap, which lives on without it; its
        // handle goes out to the caller.
        DeleteDC(screen);
        *bitmap = HandleToLong(picture);
        return picture != nullptr ? S_OK : E_FAIL;
    }
    HRESULT ShowSubHelp(BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT ShowTabletHelp(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT SetRedraw(VARIANT_BOOL redraw) override { return control_->SetRedrawTree(redraw); }
    HRESULT SetGuid(BSTR guid) override
    {
        CComPtr<ITaskTree> tree;
        if (HRESULT hr = control_->get_TaskTree(&tree); FAILED(hr))
            return hr;
        return tree->put_GUID(guid);
    }
    HRESULT BeginTransaction(BSTR caption) override { return control_->BeginTransaction(caption); }
    HRESULT EndTransaction() override { return control_->EndTransaction(); }
    HRESULT get_Grids(IGrids** grids) override { return control_->get_Grids(grids); }
    HRESULT Open(BSTR) override { return E_NOTIMPL; }
    HRESULT OpenAsNew(BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT Save() override { return E_NOTIMPL; }
    HRESULT SaveAs(BSTR) override { return E_NOTIMPL; }
    HRESULT Close() override { return E_NOTIMPL; }
    HRESULT get_UndoRedoInProgress(VARIANT_BOOL* progress) override
    {
        return control_->get_UndoRedoInProgress(progress);
    }
    HRESULT get_Calendars(ICalendars** calendars) override { return control_->get_Calendars(calendars); }
    HRESULT get_DefaultCalendar(ICalendar** calendar) override { return control_->get_DefaultCalendar(calendar); }
    HRESULT put_DefaultCalendar(ICalendar* calendar) override { return control_->put_DefaultCalendar(calendar); }
    HRESULT get_ParametersMap(IParametersMap** parameters) override
    {
        return control_->QueryInterface(IParametersMap::iid, reinterpret_cast<void**>(parameters));
    }
    HRESULT get_ResourcesPoolPath(BSTR* path) override { return CopyText(poolPath_, path); }
    // Only remembers the path. Reading the file is the separate call LoadResourcesPool, which in
    // turn does not store the path it is given.
    HRESULT put_ResourcesPoolPath(BSTR path) override
    {
        poolPath_ = path;
        return S_OK;
    }
    // The control's pool reads the file, as the main program has it read.
    HRESULT LoadResourcesPool(BSTR path) override
    {
        // A null or empty path means a document without a pool, which is no error.
        if (SysStringLen(path) == 0)
            return S_OK;
        CComPtr<IResourcesPool> pool;
        // A call that succeeds but gives no pool is turned into E_FAIL, so the pointer is never
        // used while null.
        if (HRESULT hr = control_->get_ResourcesPool(&pool); FAILED(hr) || !pool)
            return FAILED(hr) ? hr : E_FAIL;
        return pool->LoadResourcesPool(path);
    }
    HRESULT UnlinkResourcesPool() override
    {
        // Forgets the path alone; what the control's pool has already read is not touched.
        poolPath_.Empty();
        return S_OK;
    }
    HRESULT get_DefaultCurrencySymbol(BSTR* symbol) override { return control_->get_DefaultCostUnit(symbol); }
    HRESULT get_DefaultDateFormat(LONG* format) override { return control_->get_DefaultDateFormat(format); }
    HRESULT get_Sortable(VARIANT_BOOL* sortable) override
    {
        if (sortable == nullptr)
            return E_POINTER;
        *sortable = VARIANT_FALSE;
        return S_OK;
    }
    HRESULT GetGroupTaskFont(BSTR*, LONG*, VARIANT_BOOL*, VARIANT_BOOL*, VARIANT_BOOL*, OLE_COLOR*, OLE_COLOR*) override
    {
        return E_NOTIMPL;
    }
    HRESULT GetNonGroupTaskFont(BSTR*, LONG*, VARIANT_BOOL*, VARIANT_BOOL*, VARIANT_BOOL*, OLE_COLOR*,
                                OLE_COLOR*) override
    {
        return E_NOTIMPL;
    }
    HRESULT get_DocumentVersion(BSTR* version) override { return CopyText(version_, version); }
    HRESULT put_DocumentVersion(BSTR version) override
    {
        version_ = version;
        return S_OK;
    }
    HRESULT get_IsInkMode(VARIANT_BOOL* ink) override
    {
        if (ink == nullptr)
            return E_POINTER;
        *ink = VARIANT_FALSE;
        return S_OK;
    }

private:
    IGanttChartControl* control_; // the host holds the control longer than this object
    CComPtr<HostDocumentProperties> properties_;
    CComBSTR version_;
    CComBSTR poolPath_;
};

// Passes the control's events on to the adapter, as the main program does.
struct ControlDocumentHost::EventForwarder : _IGanttChartControlEventsHandler {
    // Set in Create before the sink is connected, as the handlers below use it unchecked. It holds
    // no reference: the host's adapter_ keeps the object alive until after the events are cut off.
    IGanttAdapter* adapter = nullptr;

    // The task itself is not passed on: this event and the next two give the adapter a plain 0,
    // and a change adds only which property it was. The attachment events below pass their
    // arguments through unchanged.
    HRESULT TaskAdded(ITask*) override { return adapter->TaskNew(0); }
    HRESULT TaskDeleted(ITask*) override { return adapter->TaskDelete(0); }
    HRESULT TaskChanged(ITask*, RuxTaskProperty property) override { return adapter->TaskUpdate(0, property); }
    HRESULT AddAttachment(LONG task, LONG index, BSTR source, BSTR name) override
    {
        return adapter->AddAttachment(task, index, source, name);
    }
    HRESULT OpenAttachment(LONG task, LONG index) override { return adapter->OpenAttachment(task, index); }
    HRESULT RenameAttachment(LONG task, LONG index, BSTR name) override
    {
        return adapter->RenameAttachment(task, index, name);
    }
    HRESULT AttachmentSaveAs(LONG task, LONG index, BSTR path) override
    {
        return adapter->AttachmentSaveAs(task, index, path);
    }
    HRESULT DeleteAttachment(LONG task, LONG index) override { return adapter->DeleteAttachment(task, index); }
};

// Loads each module and runs its registration, stopping at the first failure; modules registered
// before that stay registered. The folder should not be empty, as dlopen looks for a bare file
// name along the library search path instead.
HRESULT ControlDocumentHost::RegisterModules(const std::filesystem::path& moduleFolder)
{
    for (const char* file : {"libruxspread.so", "RuxGanttChartControl.so", "RuxXmlAdapter.so"}) {
        const std::string path = (moduleFolder / file).string();
        // The modules are never closed again, so they stay loaded for the rest of the process.
        // RTLD_NOW makes an unresolved symbol fail here and not at some later call.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            return E_FAIL;
        auto registerServer = reinterpret_cast<DllRegisterServerFunction>(dlsym(module, "DllRegisterServer"));
        if (registerServer == nullptr)
            return E_FAIL;
        if (HRESULT hr = registerServer(); FAILED(hr))
            return hr;
    }
    return S_OK;
}

ControlDocumentHost::ControlDocumentHost() = default;

// Also cleans up after a Create that stopped halfway, which is why each part is tested before use.
// The adapter is disconnected first, while the document and the control it works with still exist,
// and the control goes last.
ControlDocumentHost::~ControlDocumentHost()
{
    if (adapter_)
        adapter_->Disconnect();
    if (sink_ != nullptr) {
        CComPtr<IConnectionPointContainer> container;
        CComPtr<IConnectionPoint> point;
        if (SUCCEEDED(control_->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container))) &&
            SUCCEEDED(container->FindConnectionPoint(_IGanttChartControlEvents::iid, &point)))
            point->Unadvise(cookie_);
        // Release gives up only the host's own reference, so the sink is disconnected first: it
        // was created with a reference to the forwarder, which ends with this host.
        static_cast<DispatchEventSink<_IGanttChartControlEvents>*>(sink_)->Disconnect();
        sink_->Release();
    }
    adapter_.Release();
    // Released before the control, to which the document holds a plain pointer.
    document_.Release();
    // Destroying the frame also destroys its child windows, among them the control's; control_
    // still holds the control object itself until the next step.
    if (frame_ != nullptr)
        DestroyWindow(frame_);
    control_.Release();
}

HRESULT ControlDocumentHost::Create()
{
    // A null adapter asks for the registered one, so RegisterModules must have been run on this
    // system before.
    return Create(nullptr);
}

// With a null adapter the registered class is created and started on a new document; a given
// adapter is only connected, and starting a document is left to the caller. On failure the parts
// made so far stay in the members for the destructor to release.
HRESULT ControlDocumentHost::Create(IGanttAdapter* adapter)
{
    // A window class name can be registered only once in a process, so the static makes every
    // later host reuse the first result, including a failed one.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = L"RuxDocumentHost.Frame";
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!registered)
        return E_FAIL;
    frame_ = CreateWindowExW(0, L"RuxDocumentHost.Frame", L"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                             nullptr, nullptr, nullptr);
    HWND host = nullptr;
    HRESULT hr = ControlHost::Create(frame_, RECT{0, 0, kWidth, kHeight}, WS_CHILD | WS_VISIBLE, 0, 1,
                                     L"RuxGanttChart2.Control", IGanttChartControl::iid,
                                     reinterpret_cast<void**>(&control_), &host);
    if (FAILED(hr))
        return hr;
    adapter_ = adapter;
    if (!adapter_)
        hr = ControlHost::CreateControl(L"RuxGanttDisplay2.XmlAdapter", IGanttAdapter::iid,
                                        reinterpret_cast<void**>(&adapter_));
    if (FAILED(hr))
        return hr;
    // The order matters from here on: the document needs the control, the forwarder needs the
    // adapter, and the sink needs the forwarder.
    document_ = MakeComObject<HostDocumentData>(control_.p);
    forwarder_ = std::make_unique<EventForwarder>();
    forwarder_->adapter = adapter_;
    auto* sink = DispatchEventSink<_IGanttChartControlEvents>::Create(*forwarder_);
    // Stored before the connection is attempted, so the destructor releases the sink even if one
    // of the next steps fails.
    sink_ = sink;
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    hr = control_->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container));
    if (SUCCEEDED(hr))
        hr = container->FindConnectionPoint(_IGanttChartControlEvents::iid, &point);
    if (SUCCEEDED(hr))
        hr = point->Advise(sink, &cookie_);
    // The events are connected before the adapter is, so those the control raises during Connect
    // or FileNew already reach the adapter.
    if (SUCCEEDED(hr))
        hr = adapter_->Connect(document_);
    if (SUCCEEDED(hr) && adapter == nullptr)
        hr = adapter_->FileNew(0);
    return hr;
}

// A borrowed pointer, null before Create; a caller that keeps it beyond the host's life must add
// its own reference.
IDocumentData* ControlDocumentHost::Document() const
{
    return document_;
}

// The caller gets a counted reference. The control's result code is dropped, so a failure shows
// only as a null pointer; Resources and Grids below work the same way.
CComPtr<ITaskTree> ControlDocumentHost::Tree() const
{
    CComPtr<ITaskTree> tree;
    control_->get_TaskTree(&tree);
    return tree;
}

CComPtr<IResources> ControlDocumentHost::Resources() const
{
    CComPtr<IResources> resources;
    control_->get_Resources(&resources);
    return resources;
}

CComPtr<IGrids> ControlDocumentHost::Grids() const
{
    CComPtr<IGrids> grids;
    control_->get_Grids(&grids);
    return grids;
}

HRESULT ControlDocumentHost::Open(const std::wstring& fileName)
{
    // As the main program does: the tree is drawn once, after the whole document is read.
    control_->SetRedrawTree(VARIANT_FALSE);
    // The adapter reads into the model as it stands, so the previous document is removed first.
    document_->DeleteContents(VARIANT_FALSE);
    const HRESULT result = adapter_->FileOpen(0, CComBSTR(fileName));
    // Reached whether or not the open succeeded, as the result is held back until drawing is on
    // again; an early return above would leave the tree undrawn.
    control_->SetRedrawTree(VARIANT_TRUE);
    return result;
}

// A total since Create: to learn what one open did, take the difference between the values before
// and after it.
int ControlDocumentHost::TimeRangeAdjustments() const
{
    return document_->adjustments;
}

// Needs a created document, and stays in force for later opens, since each ShowProgress starts the
// count again; -1 turns it off.
void ControlDocumentHost::CancelOpenAtStep(long step)
{
    document_->cancelAtStep = step;
}

ControlDocumentHost::Progress ControlDocumentHost::OpenProgress() const
{
    // The first two numbers are totals over all opens and the third covers the latest one, so
    // after two complete opens of five steps each this gives 2, 2 and 5 if each shows the progress
    // once.
    return {document_->progressShown, document_->progressHidden, document_->progressSteps};
}

std::wstring ControlDocumentHost::LastResourceColumnsPut() const
{
    // Empty until the first put for sheet 1, and kept when the contents are deleted, so after an
    // open that puts nothing it still holds the earlier text.
    return document_->cellVectorPut;
}

} // namespace rux::xmladapter
