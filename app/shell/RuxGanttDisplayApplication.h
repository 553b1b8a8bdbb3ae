#pragma once
// The one central object of a program process: the automation root
// (IApplication), the document (IDocumentData), the handler of every built-in
// command (IActionHandler), the sink of the chart control's events and the
// source of the document events, the host of the document adapters and the
// add-ins, and the owner of the commands it made for add-ins.

#include "app/options/projectgrid/ProjectGridActions.h"
#include "app/shell/actions/ChartInkEditing.h"
#include "app/shell/actions/EditActions.h"
#include "app/shell/actions/ExportActions.h"
#include "app/shell/actions/FileActions.h"
#include "app/shell/actions/TaskActions.h"
#include "app/shell/actions/ViewActions.h"
#include "app/shell/addins/AddinCommand.h"
#include "app/shell/addins/AddinPanes.h"
#include "app/shell/addins/ParameterPanes.h"
#include "app/shell/dialogs/ProgressWindow.h"
#include "app/shell/host/MainFrameSite.h"
#include "app/shell/host/ShellHost.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/activation/ExternalConnection.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rux::shell {

inline constexpr CLSID CLSID_RuxGanttDisplayApplication = MakeGuid("BBF9DFCA-B48B-4A77-BF43-AC9527D5C25C");
inline constexpr DWORD kNotAdvised = 0xFEFEFEFE;

// One listed add-in.
struct AddinRecord {
    std::wstring progId;
    CComPtr<IUnknown> addin; // its _IDTExtensibility2 while connected
    std::wstring friendlyName;
    std::wstring description;
    bool connected = false;
    bool toggle = false;
};

class RuxGanttDisplayApplication;

// The document properties, living inside the central object.
class DocumentProperties final : public ComEmbeddedObject<DispatchImpl<IDocumentProperties>> {
public:
    explicit DocumentProperties(RuxGanttDisplayApplication& owner);
    HRESULT get_Name(BSTR* name) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT get_Description(BSTR* description) override;
    HRESULT put_Description(BSTR description) override;

private:
    RuxGanttDisplayApplication& owner_;
    CComBSTR name_;
    CComBSTR description_;
};

class RuxGanttDisplayApplication
    : public ComObject<DispatchImpl<IApplication>, DispatchImpl<IDocumentData>, DispatchImpl<IExternalDocEvents>,
                       IActionHandler, ConnectionPointContainerImpl, IExternalConnection>,
      public MainFrameSite,
      private _IGanttChartControlEventsHandler {
public:
    RuxGanttDisplayApplication();
    ~RuxGanttDisplayApplication() override;

    // The program around the object; tests give their own. Not owned.
    void SetHost(IShellHost* host) { host_ = host; }
    IShellHost* Host() const { return host_; }

    // The object of this process, set while it lives.
    static RuxGanttDisplayApplication* Instance();

    IGanttChartControl* ChartControl() const { return chart_; }
    HRESULT GetChartControl(IGanttChartControl** control);
    HRESULT GetSpreadSheetControl(IDispatch** spreadsheet);

    // MainFrameSite
    HRESULT SetChartControl(IGanttChartControl* control) override;
    HRESULT LoadAdapters() override;
    HRESULT OpenFile(const std::wstring& path) override;
    BOOL QuerySaveModified() override;
    HRESULT Shutdown(BOOL force, BOOL* continueExit) override;
    BOOL IsStandalone() override { return standalone_; }

    // Adapters.
    const std::vector<CComPtr<IGanttAdapter>>& Adapters() const { return adapters_; }
    IGanttAdapter* CurrentAdapter() const { return currentAdapter_; }
    long CurrentDocTypeIndex() const { return currentDocType_; }
    void SetCurrentAdapter(IGanttAdapter* adapter, long docTypeIndex = 0);
    HRESULT UnloadAdapters();
    // The adapter's error text, or "sFaildOperation", in an error box.
    void ReportAdapterError();
    // A current adapter whose DocIsOpened answers TRUE.
    bool IsDocumentOpen();

    // Add-ins.
    HRESULT LoadAddins();
    // Connects the add-in when load is set and lists its record; the record's per-user registry entry is the
    // caller's to write.
    HRESULT ConnectAddin(const std::wstring& progId, const std::wstring& friendlyName, const std::wstring& description,
                         bool load);
    void DisconnectAddins();
    std::vector<AddinRecord>& Addins() { return addins_; }

    // Commands made for add-ins.
    AddinCommand* FindCommandById(LONG id);
    const std::vector<CComPtr<AddinCommand>>& Commands() const { return commands_; }
    // The add-ins' parameter panes, for the parameters sheet; null when they cannot be made.
    ParameterPanes* ParameterPaneList();

    // Document notifications.
    HRESULT NotifyFileOpened(const std::wstring& name);
    // The task panes reload their resource list when the assignment changed is of a task they show.
    void RefreshTaskPaneResources(ITaskResource* taskResource);
    void NotifyFileSaving(const std::wstring& name);
    void NotifyFileSave(const std::wstring& name);
    void NotifyFileClosed(const std::wstring& name);
    void NotifyNewDocument();
    // Removes this instance's autosave copy: the document on disk is current again.
    void DiscardAutoSaveCopy();
    // Set while an autosave copy is written; the main window shows it at once.
    bool AutoSaveIndicator() const { return autoSaveIndicator_; }
    void SetAutoSaveIndicator(bool on);
    bool DocumentEventsOn() const { return documentEvents_; }
    void SetCheckOldVersion(bool check) { checkOldVersion_ = check; }

    FileActions& Files() { return files_; }
    ViewActions& Views() { return views_; }
    TaskActions& Tasks() { return tasks_; }
    EditActions& Edits() { return edits_; }
    projectgrid::ProjectGridActions& ProjectGrid() { return grid_; }
    UINT TaskClipboardFormat() const { return taskClipboardFormat_; }
    bool PenMode() const;
    void SetPenMode(bool on);
    // Runs the parameters sheet on the open document, on the calendar page or
    // the main page, then refills the main frame's calendar box.
    HRESULT ShowParametersSheet(bool calendarFirst);
    // The message box the object shows: the text as given, its owner the main window.
    int ShowMessage(const std::wstring& text, UINT type);
    // The translation of a key.
    static std::wstring Tr(std::wstring_view key);
    void SetStandaloneMode(bool standalone);

    // IApplication
    HRESULT Connect(IUnknown* hostApp, BSTR hostAppId, LONG hwndHost, VARIANT additional) override;
    HRESULT Disconnect() override;
    HRESULT get_Visible(VARIANT_BOOL* visible) override;
    HRESULT put_Visible(VARIANT_BOOL visible) override;
    HRESULT get_hWnd(LONG* window) override;
    HRESULT Quit() override;
    HRESULT GetIsDocOpen(VARIANT_BOOL* open) override;
    HRESULT get_DocumentData(IDocumentData** document) override;
    HRESULT AddCommand(BSTR name, ICommand** command) override;
    HRESULT DeleteCommand(LONG id) override;
    HRESULT CreateMenu(IMenu** menu) override;
    HRESULT get_Panes(IPanes** panes) override;
    HRESULT get_Version(BSTR* version) override;
    HRESULT get_ObjectModelVersion(BSTR* version) override;
    HRESULT get_ParameterPanes(IParameterPanes** panes) override;

    // IDocumentData
    HRESULT get_TaskTree(ITaskTree** tree) override;
    HRESULT get_Resources(IResources** resources) override;
    HRESULT get_Properties(IDocumentProperties** properties) override;
    HRESULT get_IsModified(VARIANT_BOOL* modified) override;
    HRESULT put_IsModified(VARIANT_BOOL modified) override;
    HRESULT DeleteContents(VARIANT_BOOL createNew) override;
    HRESULT GetCustomNamesMap(ICustomNamesMap** map) override;
    HRESULT TranslateString(BSTR key, BSTR* translation) override;
    HRESULT RefreshTasks() override;
    HRESULT InitGridPages() override;
    HRESULT ProgressNextTask() override;
    HRESULT ShowProgress(LONG count) override;
    HRESULT HideProgress() override;
    HRESULT get_PointerToCellVector(LONG sheet, BSTR* vector) override;
    HRESULT put_PointerToCellVector(LONG sheet, BSTR vector) override;
    HRESULT AdjustTimeRange() override;
    HRESULT ResetTimeRange() override;
    HRESULT get_CurrentViewSettings(BSTR* settings) override;
    HRESULT put_CurrentViewSettings(BSTR settings) override;
    HRESULT SaveDocumentState() override;
    HRESULT DocumentLoaded() override;
    HRESULT GetCurrentGanttBitmap(LONG* bitmap) override;
    HRESULT ShowSubHelp(BSTR folder, BSTR file) override;
    HRESULT ShowTabletHelp(VARIANT_BOOL show) override;
    HRESULT SetRedraw(VARIANT_BOOL redraw) override;
    HRESULT SetGuid(BSTR guid) override;
    HRESULT BeginTransaction(BSTR caption) override;
    HRESULT EndTransaction() override;
    HRESULT get_Grids(IGrids** grids) override;
    HRESULT Open(BSTR fileName) override;
    HRESULT OpenAsNew(BSTR fileName, BSTR customName) override;
    HRESULT Save() override;
    HRESULT SaveAs(BSTR fileName) override;
    HRESULT Close() override;
    HRESULT get_UndoRedoInProgress(VARIANT_BOOL* inProgress) override;
    HRESULT get_Calendars(ICalendars** calendars) override;
    HRESULT get_DefaultCalendar(ICalendar** calendar) override;
    HRESULT put_DefaultCalendar(ICalendar* calendar) override;
    HRESULT get_ParametersMap(IParametersMap** map) override;
    HRESULT get_ResourcesPoolPath(BSTR* path) override;
    HRESULT put_ResourcesPoolPath(BSTR path) override;
    HRESULT LoadResourcesPool(BSTR path) override;
    HRESULT UnlinkResourcesPool() override;
    HRESULT get_DefaultCurrencySymbol(BSTR* symbol) override;
    HRESULT get_DefaultDateFormat(LONG* format) override;
    HRESULT get_Sortable(VARIANT_BOOL* sortable) override;
    HRESULT GetGroupTaskFont(BSTR* name, LONG* size, VARIANT_BOOL* bold, VARIANT_BOOL* italic, VARIANT_BOOL* underline,
                             OLE_COLOR* back, OLE_COLOR* fore) override;
    HRESULT GetNonGroupTaskFont(BSTR* name, LONG* size, VARIANT_BOOL* bold, VARIANT_BOOL* italic,
                                VARIANT_BOOL* underline, OLE_COLOR* back, OLE_COLOR* fore) override;
    HRESULT get_DocumentVersion(BSTR* version) override;
    HRESULT put_DocumentVersion(BSTR version) override;
    HRESULT get_IsInkMode(VARIANT_BOOL* inkMode) override;

    // IExternalDocEvents
    HRESULT ExternalDocClosed() override;
    HRESULT ExternalDocSaved() override;

    // IExternalConnection
    DWORD AddConnection(DWORD kind, DWORD reserved) override;
    DWORD ReleaseConnection(DWORD kind, DWORD reserved, BOOL lastReleaseCloses) override;

    // IActionHandler (generated from its description; most members forward to the action parts)
#include "interfaces/RuxInterfaces/IActionHandlerMembers.inc"

    // The chart-event handlers.
    HRESULT SelectView(LONG view) override;
    HRESULT RefreshLists() override;
    HRESULT AddView(LONG position, BSTR caption) override;
    HRESULT DeleteView(LONG view) override;
    HRESULT IndentTask() override;
    HRESULT OutdentTask() override;
    HRESULT ShiftUpTask() override;
    HRESULT ShiftDownTask() override;
    HRESULT TaskDblClick(ITask* task) override;
    HRESULT TaskAdd() override;
    HRESULT TaskTreeKeyDown(LONG key, VARIANT_BOOL* handled) override;
    HRESULT TaskTreeContextMenu(LONG x, LONG y) override;
    HRESULT HeaderTreeContextMenu(LONG x, LONG y) override;
    HRESULT ProjectGridContextMenu(LONG x, LONG y) override;
    HRESULT TemplateGridContextMenu(LONG x, LONG y) override;
    HRESULT ResourceAdd(IResource* resource) override;
    HRESULT ResourceDelete(IResource* resource) override;
    HRESULT ResourceModify(IResource* resource, RuxResourceProperty property) override;
    HRESULT ResourceListContextMenu(LONG x, LONG y) override;
    HRESULT TaskChanged(ITask* task, RuxTaskProperty property) override;
    HRESULT TaskAttachmentsDblClick(ITask* task) override;
    HRESULT DocumentChanged() override;
    HRESULT TaskDelete() override;
    HRESULT TaskDeleted(ITask* task) override;
    HRESULT TaskAdded(ITask* task) override;
    HRESULT TaskResourceDeleted(ITaskResource* taskResource) override;
    HRESULT TaskResourceAdded(ITaskResource* taskResource) override;
    HRESULT TaskResourceChanged(ITaskResource* taskResource) override;
    HRESULT TimeRangeChanged() override;
    HRESULT UserListSelectedCell(BSTR font, LONG size, LONG fill, LONG text) override;
    HRESULT ShowFormatingBar() override;
    HRESULT HideFormatingBar() override;
    HRESULT TaskSelected() override;
    HRESULT Gesture(LONG id) override;
    HRESULT TaskEdit(ITask* task) override;
    HRESULT TaskDependencyAdded(LONG source, LONG task, RuxDependencyType type) override;
    HRESULT TaskDependencyDeleted(LONG source, LONG task) override;
    HRESULT TaskDependencyChanged(LONG source, LONG task) override;
    HRESULT ToggleNotesWnd() override;
    HRESULT TaskMoved(LONG task) override;
    HRESULT ClipboardCopy() override;
    HRESULT ClipboardCut() override;
    HRESULT ClipboardPaste() override;
    HRESULT AddAttachment(LONG task, LONG index, BSTR source, BSTR name) override;
    HRESULT OpenAttachment(LONG task, LONG index) override;
    HRESULT RenameAttachment(LONG task, LONG index, BSTR name) override;
    HRESULT AttachmentSaveAs(LONG task, LONG index, BSTR path) override;
    HRESULT DeleteAttachment(LONG task, LONG index) override;
    HRESULT BeginningTransaction(BSTR caption) override;
    HRESULT EndingTransaction() override;

    ConnectionPoint& DocumentEvents()
    {
        return documentEvents_point_;
    }
    // The progress box, once a client has shown it.
    ProgressWindow* Progress() const
    {
        return progress_.get();
    }
    // Around the program's own read of a document: the progress box offers
    // Cancel, and a pressed Cancel fails the reader's next step. The end
    // tells whether the user cancelled.
    void BeginCancellableLoad();
    bool EndCancellableLoad();
    // Around an adapter's read of a whole document: its tasks open no ink editor.
    void BeginDocumentRead()
    {
        ++documentReads_;
    }
    void EndDocumentRead();
    DWORD ChartSinkCookie() const
    {
        return sinkCookie_;
    }
    // Add-in commands made so far (never reused in a process).
    static LONG NextCommandId();

protected:
    void* FindOtherInterface(REFIID riid) noexcept override;

private:
    // Calls the current adapter's member, reporting a failure.
    void CallAdapter(const std::function<HRESULT(IGanttAdapter*)>& call);
    HRESULT FireDocumentEvent(const std::function<HRESULT(IDispatch*)>& call, bool gated = true);
    void UnadviseChart();
    HRESULT SaveResourcePool();
    HRESULT ReadGroupFont(LONG field, BSTR* name, LONG* size, VARIANT_BOOL* bold, VARIANT_BOOL* italic,
                          VARIANT_BOOL* underline, OLE_COLOR* back, OLE_COLOR* fore);

    IShellHost* host_ = nullptr;
    bool standalone_ = true;
    CComPtr<IGanttChartControl> chart_;
    HWND chartWindow_ = nullptr;
    DispatchEventSink<_IGanttChartControlEvents>* sink_ = nullptr;
    DWORD sinkCookie_ = kNotAdvised;
    FileActions files_;
    ExportActions exports_;
    ViewActions views_;
    TaskActions tasks_;
    EditActions edits_;
    ChartInkEditing inkEditing_;
    int documentReads_ = 0;
    bool selectedInRead_ = false; // the selection changed while a document was read
    projectgrid::ProjectGridActions grid_;
    std::vector<CComPtr<IGanttAdapter>> adapters_;
    CComPtr<IGanttAdapter> currentAdapter_;
    long currentDocType_ = 0;
    std::vector<AddinRecord> addins_;
    std::vector<CComPtr<AddinCommand>> commands_;
    CComPtr<AddinPanes> panes_;
    CComPtr<ParameterPanes> parameterPanes_;
    DocumentProperties properties_;
    CComBSTR documentVersion_;
    UINT taskClipboardFormat_ = 0;
    UINT resourceClipboardFormat_ = 0;
    bool checkOldVersion_ = true;
    bool documentEvents_ = false;
    bool autoSaveIndicator_ = false;
    ConnectionPoint& documentEvents_point_;
    ULONG strongConnections_ = 0;
    std::unique_ptr<ProgressWindow> progress_;
};

} // namespace rux::shell
