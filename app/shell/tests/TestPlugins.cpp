// A small document adapter and two add-ins for the shell's tests, in one
// module registered into the test's own registry.
//
// The adapter keeps a document as a text file of task names, one per line
// (type "Test document", extension "ruxt"; a second type "Test export",
// extension "ruxe", is only exported); a line "name|file" gives its task an
// attachment of that name while the document is read, with no file to copy,
// as a reader that restores attachments itself adds them. A file whose name contains "broken"
// cannot be read and one whose name contains "readonly" cannot be written:
// both fail with an error text. GetDescription answers the calls made so
// far, one per line, so tests see what the host asked.
//
// The add-in "RuxShellTest.Addin" adds the command "Add two tasks" to the
// Task menu; its Click adds two tasks. "RuxShellTest.FailingAddin" refuses
// to connect. "RuxShellTest.PaneAddin" shows a window of its own in a docking
// pane named "Site notes" and another, holding a static text "diGeneral"
// (control 1), as the parameter pane "Test options"; what the parameters
// sheet tells that pane is written into its static text 2, one word each:
// "OK;", "Cancel;", "Apply <index>;". "RuxShellTest.CommandsAddin" puts one
// command into each place a command can have, two into the File menu and two
// into the Import/Export menu (see CommandsAddin), and takes them away when
// it disconnects.

#include "interfaces/RuxExtensibility/RuxExtensibility.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/registry/Registry.h"
#include "platform/win/windows/WindowApi.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// These identifiers are the keys of the table in TestClasses, so each must stay distinct; a new
// class needs a new value here and an entry there.
constexpr CLSID CLSID_TestAdapter = MakeGuid("6D1C2A10-5B7E-4C0A-9A41-3F2E8B9C7D01");
constexpr CLSID CLSID_TestAddin = MakeGuid("6D1C2A10-5B7E-4C0A-9A41-3F2E8B9C7D02");
constexpr CLSID CLSID_FailingAddin = MakeGuid("6D1C2A10-5B7E-4C0A-9A41-3F2E8B9C7D03");
constexpr CLSID CLSID_PaneAddin = MakeGuid("6D1C2A10-5B7E-4C0A-9A41-3F2E8B9C7D04");
constexpr CLSID CLSID_CommandsAddin = MakeGuid("6D1C2A10-5B7E-4C0A-9A41-3F2E8B9C7D05");
constexpr CLSID CLSID_SheetAddin = MakeGuid("6D1C2A10-5B7E-4C0A-9A41-3F2E8B9C7D06");

// Converts each wide character to a char on its own, with no code page involved, so paths handed
// to the file streams need to be plain ASCII to arrive unchanged.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Returns E_FAIL itself so that a caller can set the error text and leave in one statement, as
// FileOpen and Write do.
HRESULT Fail(const wchar_t* text)
{
    ReportError(E_FAIL, L"TestAdapter", text, uuidof<IGanttAdapter>());
    return E_FAIL;
}

// Index 0 is the document type and index 1 the export-only type. The three lists must keep that
// same order, since a caller matches name, filter and extension by index alone.
class TestDocTypes final : public ComObject<DispatchImpl<IAdapterDocTypes>> {
public:
    HRESULT get_Count(LONG* count) override
    {
        *count = 2;
        return S_OK;
    }
    HRESULT get_DocTypeNames(LONG index, BSTR* name) override
    {
        return Answer(index, L"Test document", L"Test export", name);
    }
    HRESULT get_FilterNames(LONG index, BSTR* name) override
    {
        return Answer(index, L"Test document (*.ruxt)", L"Test export (*.ruxe)", name);
    }
    HRESULT get_Extensions(LONG index, BSTR* name) override { return Answer(index, L"ruxt", L"ruxe", name); }

private:
    // An index other than 0 or 1 gives E_INVALIDARG and leaves the out parameter untouched. On
    // success the caller owns the string and frees it.
    static HRESULT Answer(LONG index, const wchar_t* first, const wchar_t* second, BSTR* out)
    {
        if (index < 0 || index > 1)
            return E_INVALIDARG;
        *out = SysAllocString(index == 0 ? first : second);
        return S_OK;
    }
};

// Keeps little state of its own: the tasks live in the host's document, reached through document_.
// FileOpen and the saving methods use that pointer directly, so Connect has to come before them
// and Disconnect after them.
class TestAdapter final : public ComObject<DispatchImpl<IGanttAdapter>> {
public:
    HRESULT get_DocIsOpened(VARIANT_BOOL* open) override { return Flag(open, open_); }
    HRESULT get_IsModified(VARIANT_BOOL* modified) override { return Flag(modified, modified_); }
    HRESULT put_IsModified(VARIANT_BOOL modified) override
    {
        // Folds any nonzero value into true, so a put of 1 is read back through Flag as
        // VARIANT_TRUE, which is -1.
        modified_ = modified != VARIANT_FALSE;
        return S_OK;
    }
    HRESULT get_IsNeedAutoSave(VARIANT_BOOL* need) override { return Flag(need, false); }
    // Accepts the value and drops it; the getter goes on answering false.
    HRESULT put_IsNeedAutoSave(VARIANT_BOOL) override { return S_OK; }
    HRESULT get_FileName(BSTR* name) override
    {
        *name = SysAllocString(fileName_.c_str());
        return S_OK;
    }
    HRESULT put_FileName(BSTR name) override
    {
        // A null BSTR stands for an empty string in COM, but a std::wstring must not be assigned
        // from a null pointer, hence the test.
        fileName_ = name ? name : L"";
        return S_OK;
    }
    HRESULT get_SupportsAutocorrectTaskDates(VARIANT_BOOL* on) override { return Flag(on, true); }
    HRESULT get_SupportsMatchColors(VARIANT_BOOL* on) override { return Flag(on, true); }
    HRESULT get_SupportsTaskNotes(VARIANT_BOOL* on) override { return Flag(on, true); }
    HRESULT get_SupportsFilter(VARIANT_BOOL* on) override { return Flag(on, true); }
    // The two switches keep what they were given, as it was given.
    HRESULT get_IncludeFiltered(VARIANT_BOOL* on) override { return Keep(on, includeFiltered_); }
    HRESULT put_IncludeFiltered(VARIANT_BOOL on) override
    {
        includeFiltered_ = on;
        // The number is logged as stored, so switching on with VARIANT_TRUE gives the line
        // "IncludeFiltered -1" and switching off gives "IncludeFiltered 0".
        return Log(L"IncludeFiltered " + std::to_wstring(on));
    }
    HRESULT get_AutoDependencies(VARIANT_BOOL* on) override { return Keep(on, autoDependencies_); }
    HRESULT put_AutoDependencies(VARIANT_BOOL on) override
    {
        autoDependencies_ = on;
        return Log(L"AutoDependencies " + std::to_wstring(on));
    }
    HRESULT Connect(IDocumentData* document) override
    {
        Log(L"Connect");
        // The smart pointer takes a reference, which keeps the document alive until Disconnect
        // gives it back.
        document_ = document;
        return S_OK;
    }
    HRESULT Disconnect() override
    {
        Log(L"Disconnect");
        document_.Release();
        return S_OK;
    }
    HRESULT GetName(BSTR* name) override
    {
        *name = SysAllocString(L"TestAdapter");
        return S_OK;
    }
    // Returns the log since this object was created; reading does not clear it. After Connect and
    // FileNew(0) it holds the lines "Connect" and "FileNew 0", so a test that looks for one later
    // call has to allow for the earlier ones.
    HRESULT GetDescription(BSTR* description) override
    {
        *description = SysAllocString(log_.c_str());
        return S_OK;
    }
    HRESULT GetDocTypes(IAdapterDocTypes** types) override
    {
        return CreateComObject<TestDocTypes>(uuidof<IAdapterDocTypes>(), reinterpret_cast<void**>(types));
    }
    HRESULT SaveAttributes() override { return Log(L"SaveAttributes"); }
    HRESULT get_FileIsNew(VARIANT_BOOL* isNew) override { return Flag(isNew, isNew_); }
    HRESULT put_FileIsNew(VARIANT_BOOL isNew) override
    {
        isNew_ = isNew != VARIANT_FALSE;
        return S_OK;
    }
    // Resets only the adapter's own flags and name. The type goes into the log and has no other
    // effect, and the document's task tree is not touched.
    HRESULT FileNew(LONG type) override
    {
        Log(L"FileNew " + std::to_wstring(type));
        fileName_ = L"Untitled";
        open_ = true;
        isNew_ = true;
        modified_ = false;
        return S_OK;
    }
    // Logs before anything can fail, so refused files show up in GetDescription too. The name and
    // flags change only at the end, which leaves them as they were when reading fails.
    HRESULT FileOpen(LONG type, BSTR fileName) override
    {
        const std::wstring path = fileName ? fileName : L"";
        Log(L"FileOpen " + std::to_wstring(type) + L" " + path);
        std::wifstream file(Narrow(path));
        // The search covers the whole path, so a folder with "broken" in its name makes the files
        // below it unreadable as well.
        if (!file || path.find(L"broken") != std::wstring::npos)
            return Fail(L"The test document cannot be read.");
        CComPtr<ITaskTree> tree;
        document_->get_TaskTree(&tree);
        std::wstring line;
        while (std::getline(file, line))
            if (!line.empty()) {
                // Only the first bar splits the line: "Paint|plan.pdf" has its bar at 5 and gives
                // task "Paint" with attachment "plan.pdf", while "a|b|c" gives "a" and "b|c".
                // Without a bar, find returns npos and substr(0, npos) is the whole line.
                const std::size_t bar = line.find(L'|');
                // Declared inside the loop so that each line starts with empty pointers and drops
                // its references before the next one.
                CComPtr<ITask> task;
                tree->AddTask(0, -1, CComBSTR(line.substr(0, bar).c_str()), &task);
                CComPtr<IAttachments> attachments;
                CComPtr<IAttachment> attachment;
                // The npos test must stay in front of the Add: npos + 1 wraps to 0, which would
                // make the whole line the name of an attachment.
                if (bar != std::wstring::npos && task && SUCCEEDED(task->get_Attachments(&attachments)))
                    attachments->Add(CComBSTR(L""), CComBSTR(line.substr(bar + 1).c_str()), &attachment);
            }
        fileName_ = path;
        open_ = true;
        isNew_ = false;
        return S_OK;
    }
    HRESULT FileSave() override
    {
        Log(L"FileSave");
        return Write(fileName_);
    }
    HRESULT FileSaveAs(BSTR fileName) override
    {
        const std::wstring path = fileName ? fileName : L"";
        Log(L"FileSaveAs " + path);
        HRESULT hr = Write(path);
        // The document takes the new name only once the file is written. With "a.ruxt" open, a
        // failed save as "readonly.ruxt" leaves "a.ruxt" as the name that the next FileSave uses.
        if (SUCCEEDED(hr)) {
            fileName_ = path;
            isNew_ = false;
        }
        return hr;
    }
    HRESULT FileExport(LONG type, BSTR fileName, VARIANT_BOOL) override
    {
        const std::wstring path = fileName ? fileName : L"";
        Log(L"FileExport " + std::to_wstring(type) + L" " + path);
        // An export is a copy on the side: passing false keeps the modified flag, and the
        // document's name and its new state stay as they are.
        return Write(path, false);
    }
    HRESULT FileClose() override
    {
        Log(L"FileClose");
        // Only the open flag changes. The log, the file name and the connection to the document
        // outlast the close.
        open_ = false;
        return S_OK;
    }
    HRESULT FilePropertiesUpdate() override { return Log(L"FilePropertiesUpdate"); }
    HRESULT TaskNew(LONG id) override { return Log(L"TaskNew " + std::to_wstring(id)); }
    HRESULT TaskDelete(LONG id) override { return Log(L"TaskDelete " + std::to_wstring(id)); }
    HRESULT TaskMove(LONG id) override { return Log(L"TaskMove " + std::to_wstring(id)); }
    HRESULT TaskUpdate(LONG id, RuxTaskProperty property) override
    {
        // The property is logged as its enumeration number, so a test compares numbers rather than
        // names.
        return Log(L"TaskUpdate " + std::to_wstring(id) + L" " + std::to_wstring(property));
    }
    HRESULT TaskDependencyLink(LONG, LONG, RuxDependencyType) override { return Log(L"TaskDependencyLink"); }
    HRESULT TaskDependencyUnlink(LONG, LONG) override { return Log(L"TaskDependencyUnlink"); }
    HRESULT TaskDependencyUpdate(LONG, LONG) override { return Log(L"TaskDependencyUpdate"); }
    // The notifications that return S_OK directly leave no line in the log, so GetDescription
    // cannot show whether the host made them.
    HRESULT TaskResourceNew(LONG, LONG) override { return S_OK; }
    HRESULT TaskResourceDelete(LONG, LONG) override { return S_OK; }
    HRESULT TaskResourceUpdate(LONG, LONG) override { return S_OK; }
    HRESULT ResourceNew(LONG) override { return S_OK; }
    HRESULT ResourceDelete(LONG) override { return S_OK; }
    HRESULT ResourceUpdate(LONG, RuxResourceProperty) override { return S_OK; }
    HRESULT DocumentViewUpdate() override { return S_OK; }
    HRESULT Refresh() override { return Log(L"Refresh"); }
    HRESULT AddAttachment(LONG, LONG, BSTR, BSTR name) override
    {
        // Of the four arguments only the name is logged, with null written as empty text.
        return Log(L"AddAttachment " + std::wstring(name ? name : L""));
    }
    HRESULT OpenAttachment(LONG, LONG) override { return S_OK; }
    HRESULT RenameAttachment(LONG, LONG, BSTR) override { return S_OK; }
    HRESULT AttachmentSaveAs(LONG, LONG, BSTR) override { return S_OK; }
    HRESULT DeleteAttachment(LONG, LONG) override { return S_OK; }

private:
    // Hands the stored value back bit for bit, unlike Flag, which answers only VARIANT_TRUE or
    // VARIANT_FALSE. A switch that was put as 1 therefore reads as 1 here.
    static HRESULT Keep(VARIANT_BOOL* out, VARIANT_BOOL value)
    {
        if (out == nullptr)
            return E_POINTER;
        *out = value;
        return S_OK;
    }
    static HRESULT Flag(VARIANT_BOOL* out, bool on)
    {
        if (out == nullptr)
            return E_POINTER;
        *out = on ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // Returns S_OK so that a method with nothing else to do can end with it. Each call adds
    // exactly one newline-ended line.
    HRESULT Log(const std::wstring& call)
    {
        log_ += call + L"\n";
        return S_OK;
    }
    // Writes the task names one per line in the order of the enumeration. Attachments are not
    // written, so a task read from "Paint|plan.pdf" is saved as "Paint".
    HRESULT Write(const std::wstring& path, bool clearModified = true)
    {
        // Tested before the stream is opened, because opening it for output would already empty an
        // existing file.
        if (path.find(L"readonly") != std::wstring::npos)
            return Fail(L"The test document cannot be written.");
        CComPtr<ITaskTree> tree;
        CComPtr<IEnumTasks> tasks;
        LONG count = 0;
        document_->get_TaskTree(&tree);
        tree->EnumTasks(&tasks);
        tasks->get_Count(&count);
        std::wofstream file(Narrow(path));
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ITask> task;
            CComBSTR name;
            tasks->Item(index, &task);
            task->get_Name(&name);
            // A task without a name yields a null BSTR, which must not go to the stream; it
            // becomes an empty line, which FileOpen skips.
            file << (name ? static_cast<BSTR>(name) : L"") << L"\n";
        }
        // A stream that could not be opened stays in the failed state and ignores the writes, so
        // one test after the loop catches it. The modified flag is then left alone.
        if (!file)
            return Fail(L"The test document cannot be written.");
        if (clearModified)
            modified_ = false;
        return S_OK;
    }

    CComPtr<IDocumentData> document_;
    std::wstring fileName_;
    std::wstring log_;
    bool open_ = false;
    bool modified_ = false;
    // Held as raw VARIANT_BOOL and not as bool, because a bool would lose the exact value that
    // Keep has to return.
    VARIANT_BOOL includeFiltered_ = VARIANT_TRUE;
    VARIANT_BOOL autoDependencies_ = VARIANT_FALSE;
    bool isNew_ = true;
};

// The add-in's side of a command: enabled, and Click adds two tasks.
class AddTwoTasks : public _ICommandEventsHandler {
public:
    explicit AddTwoTasks(IApplication* application) : application_(application) {}
    HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL*) override
    {
        *enabled = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT Click() override
    {
        CComPtr<IDocumentData> document;
        CComPtr<ITaskTree> tree;
        application_->get_DocumentData(&document);
        document->get_TaskTree(&tree);
        // Each click adds both tasks again, in this order; nothing checks whether they are there
        // already.
        for (const wchar_t* name : {L"First added", L"Second added"}) {
            CComPtr<ITask> task;
            tree->AddTask(0, -1, CComBSTR(name), &task);
        }
        return S_OK;
    }

private:
    // Not counted as a reference, so the handler must be gone before the add-in releases its
    // application pointer. The add-in's Drop sees to that by calling Unadvise first.
    IApplication* application_;
};

// The add-in's side of a command that adds a user sheet that may be edited and
// formatted, shown at once, as the sheet add-ins do.
class AddEditableSheet : public _ICommandEventsHandler {
public:
    explicit AddEditableSheet(IApplication* application) : application_(application) {}
    HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL*) override
    {
        *enabled = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT Click() override
    {
        CComPtr<IDocumentData> document;
        CComPtr<IGrids> grids;
        CComPtr<IGrid> sheet;
        application_->get_DocumentData(&document);
        // Each step needs the pointer the one before it delivered, and || stops at the first that
        // fails. With no document the click ends in E_FAIL and nothing is added.
        if (!document || FAILED(document->get_Grids(&grids)) || !grids ||
            FAILED(grids->Add(CComBSTR(L"Workbook"), &sheet)) || !sheet)
            return E_FAIL;
        // Both switches are set before the sheet is activated, so it is already editable when it
        // comes up. Their results are not looked at; the click reports that of the activation.
        sheet->put_EnableEdit(VARIANT_TRUE);
        sheet->put_EnableFormatingBar(VARIANT_TRUE);
        return sheet->put_Active(VARIANT_TRUE);
    }

private:
    // An uncounted pointer, under the same rule as in AddTwoTasks: the owning add-in drops this
    // handler before its application pointer.
    IApplication* application_;
};

// What the test add-ins share: no type information, and nothing to do but
// connect and disconnect.
class AddinBase : public ComObject<_IDTExtensibility2> {
public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Calls by name or DISPID are refused, so the host has to call the add-in through the
    // interface's own methods.
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
    // These three succeed without doing anything, so a derived add-in has to supply only
    // OnConnection and OnDisconnection.
    HRESULT OnAddInsUpdate(SAFEARRAY**) override { return S_OK; }
    HRESULT OnStartupComplete(SAFEARRAY**) override { return S_OK; }
    HRESULT OnBeginShutdown(SAFEARRAY**) override { return S_OK; }
};

// An add-in's handler of the events of one object, advised until Unadvise.
template <class Events>
class AdvisedHandler {
public:
    ~AdvisedHandler() { Unadvise(); }
    // Takes ownership of the handler first, since the sink is made over a reference to it. Call
    // Unadvise before advising again: sink_ is a raw pointer and would be overwritten without its
    // Release. A source that has no such connection point is no error; the handler is kept and
    // simply hears nothing.
    void Advise(IUnknown* source, std::unique_ptr<typename DispatchTraits<Events>::Handler> handler)
    {
        handler_ = std::move(handler);
        sink_ = DispatchEventSink<Events>::Create(*handler_);
        CComQIPtr<IConnectionPointContainer> container(source);
        if (container && SUCCEEDED(container->FindConnectionPoint(uuidof<Events>(), &point_)))
            point_->Advise(sink_, &cookie_);
    }
    // The order matters. The source is told to stop first, then the sink is cut off from the
    // handler and released, and only then is the handler destroyed, so no event can reach a
    // deleted object even if someone else still holds the sink. A second call finds all members
    // empty and does nothing.
    void Unadvise()
    {
        if (point_)
            point_->Unadvise(cookie_);
        point_.Release();
        if (sink_) {
            sink_->Disconnect();
            sink_->Release();
            sink_ = nullptr;
        }
        handler_.reset();
    }

private:
    std::unique_ptr<typename DispatchTraits<Events>::Handler> handler_;
    DispatchEventSink<Events>* sink_ = nullptr;
    CComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

// A command of the add-in's own at a place, with a tool-tip, as add-ins make them.
HRESULT AddPlacedCommand(IApplication* application, const wchar_t* name, RuxGUIPlace place, const wchar_t* toolTip,
                         CComPtr<ICommand>& command)
{
    // The caller passes an empty pointer, as its raw slot is handed to AddCommand to be filled. On
    // failure the error goes back before the place or tool-tip is set.
    const HRESULT hr = application->AddCommand(CComBSTR(name), &command);
    if (FAILED(hr))
        return hr;
    command->put_GUIPlace(place);
    command->put_ToolTip(CComBSTR(toolTip));
    return S_OK;
}

// The application deletes commands by number, so the ID is asked of the command itself. The
// command pointer must therefore still be held here; callers release it afterwards.
void DeleteAddedCommand(IApplication* application, ICommand* command)
{
    LONG id = 0;
    command->get_ID(&id);
    application->DeleteCommand(id);
}

// One body serves two registered classes: TestAddin<false> connects, and TestAddin<true> refuses
// before it stores anything, which leaves Drop nothing to undo.
template <bool Fails>
class TestAddin final : public AddinBase {
public:
    // Cleans up when the object is let go without OnDisconnection, or after a connection that
    // failed part way.
    ~TestAddin() override { Drop(); }
    HRESULT OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**) override
    {
        if (Fails)
            return E_FAIL;
        // The query leaves the pointer null when the host object does not offer IApplication,
        // which the next line turns into E_NOINTERFACE.
        application_ = CComQIPtr<IApplication>(application);
        if (!application_)
            return E_NOINTERFACE;
        const HRESULT hr = AddPlacedCommand(application_, L"Add two tasks", gpTaskMenu, L"Adds two tasks", command_);
        if (FAILED(hr))
            return hr;
        events_.Advise(command_, std::make_unique<AddTwoTasks>(application_));
        return S_OK;
    }
    HRESULT OnDisconnection(ext_DisconnectMode, SAFEARRAY**) override
    {
        Drop();
        return S_OK;
    }

private:
    // Runs from both OnDisconnection and the destructor. The handler goes first because it holds
    // an uncounted application pointer, and the application goes last because deleting the command
    // needs it. Once command_ is released its test fails, so a second run never uses the released
    // application.
    void Drop()
    {
        events_.Unadvise();
        if (command_) {
            DeleteAddedCommand(application_, command_);
            command_.Release();
        }
        application_.Release();
    }
    CComPtr<IApplication> application_;
    CComPtr<ICommand> command_;
    AdvisedHandler<_ICommandEvents> events_;
};

// One command in the Task menu that adds an editable user sheet.
class SheetAddin final : public AddinBase {
public:
    ~SheetAddin() override { Drop(); }
    HRESULT OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**) override
    {
        application_ = CComQIPtr<IApplication>(application);
        if (!application_)
            return E_NOINTERFACE;
        const HRESULT hr =
            AddPlacedCommand(application_, L"Add an editable sheet", gpTaskMenu, L"Adds a user sheet", command_);
        if (FAILED(hr))
            return hr;
        events_.Advise(command_, std::make_unique<AddEditableSheet>(application_));
        return S_OK;
    }
    HRESULT OnDisconnection(ext_DisconnectMode, SAFEARRAY**) override
    {
        Drop();
        return S_OK;
    }

private:
    // Same order as in TestAddin: handler, command, application. The test of command_ also covers
    // a connection that failed before a command was made.
    void Drop()
    {
        events_.Unadvise();
        if (command_) {
            DeleteAddedCommand(application_, command_);
            command_.Release();
        }
        application_.Release();
    }
    CComPtr<IApplication> application_;
    CComPtr<ICommand> command_;
    AdvisedHandler<_ICommandEvents> events_;
};

// Commands in every place, in this order; none is advised, so all show disabled.
class CommandsAddin final : public AddinBase {
public:
    ~CommandsAddin() override { Drop(); }
    HRESULT OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**) override
    {
        application_ = CComQIPtr<IApplication>(application);
        if (!application_)
            return E_NOINTERFACE;
        static const struct {
            const wchar_t* name;
            RuxGUIPlace place;
            const wchar_t* toolTip;
        } kCommands[] = {
            {L"Check plan", gpFileMenu, L"Checks the plan"},
            {L"Publish plan", gpFileMenu, L"Publishes the plan"},
            {L"Import from tracker", gpImportExportMenu, L"Imports tasks"},
            {L"Export to tracker", gpImportExportMenu, L"Exports tasks"},
            {L"Sync now", gpToolBar, L"Synchronises the plan"},
            {L"About the tracker", gpHelpMenu, L"Tells about the tracker"},
        };
        for (const auto& command : kCommands) {
            // A new empty pointer for each entry, since AddPlacedCommand fills the slot it is
            // given.
            CComPtr<ICommand> made;
            const HRESULT hr = AddPlacedCommand(application_, command.name, command.place, command.toolTip, made);
            if (FAILED(hr))
                return hr;
            // Listed only once it has been made. If the third entry fails, commands_ holds the
            // first two, and Drop takes away just those.
            commands_.push_back(made);
        }
        return S_OK;
    }
    HRESULT OnDisconnection(ext_DisconnectMode, SAFEARRAY**) override
    {
        Drop();
        return S_OK;
    }

private:
    // The commands must be deleted while application_ is still held. Clearing the list makes a
    // second run, from the destructor after OnDisconnection, pass over the loop.
    void Drop()
    {
        for (const auto& command : commands_)
            DeleteAddedCommand(application_, command);
        commands_.clear();
        application_.Release();
    }
    CComPtr<IApplication> application_;
    std::vector<CComPtr<ICommand>> commands_;
};

HWND MakeChild(HWND parent, const wchar_t* className, const wchar_t* text, int id, int x, int y, int width, int height,
               DWORD style = 0)
{
    // For a child window the menu parameter carries the control ID. Going through intptr_t widens
    // the int to pointer size before the cast.
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

// Writes what the parameters sheet says into the pane's log text.
class OptionsEvents : public _IParameterPaneEventsHandler {
public:
    explicit OptionsEvents(HWND log) : log_(log) {}
    HRESULT ClickedOK() override { return Log(L"OK;"); }
    HRESULT ClickedCancel() override { return Log(L"Cancel;"); }
    HRESULT ClickedApply(LONG index) override { return Log(L"Apply " + std::to_wstring(index) + L";"); }

private:
    // The window text is the only store: it is read, extended and set again. "OK" followed by
    // Apply for index 0 leaves "OK;Apply 0;".
    HRESULT Log(const std::wstring& word)
    {
        // GetWindowTextW copies at most 511 characters and the ending null, so a longer log would
        // be cut there before the new word is added.
        wchar_t text[512] = {};
        GetWindowTextW(log_, text, 512);
        SetWindowTextW(log_, (std::wstring(text) + word).c_str());
        return S_OK;
    }
    HWND log_;
};

class PaneAddin final : public AddinBase {
public:
    HRESULT OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**) override
    {
        // Needed only while connecting, so it is local; the add-in keeps just its two panes and
        // the event connection.
        CComQIPtr<IApplication> app(application);
        CComPtr<IPanes> panes;
        CComPtr<IParameterPanes> parameterPanes;
        if (!app || FAILED(app->get_Panes(&panes)) || FAILED(app->get_ParameterPanes(&parameterPanes)))
            return E_FAIL;
        // Window handles have only 32 significant bits, even in a 64-bit process, so the handle
        // fits the LONG that the interface takes.
        HRESULT hr = panes->Add(HandleToLong(MakeNotesWindow()), nullptr, CComBSTR(L"Site notes"), &pane_);
        if (FAILED(hr))
            return hr;
        // Created without WS_VISIBLE, so the window and its children do not appear on the desktop
        // by themselves before the host shows them.
        const HWND options =
            CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        MakeChild(options, L"Static", L"diGeneral", 1, 8, 8, 200, 20);
        const HWND log = MakeChild(options, L"Static", L"", 2, 8, 36, 280, 20);
        hr = parameterPanes->Add(HandleToLong(options), CComBSTR(L"Test options"), &options_);
        if (FAILED(hr))
            return hr;
        // Comes after Add because the pane returned there is the source of the events. The handler
        // receives the handle of static text 2 and writes into it.
        events_.Advise(options_, std::make_unique<OptionsEvents>(log));
        return S_OK;
    }
    HRESULT OnDisconnection(ext_DisconnectMode, SAFEARRAY**) override
    {
        // Stops the events before the pane that sends them is released.
        events_.Unadvise();
        options_.Release();
        pane_.Release();
        return S_OK;
    }

private:
    static HWND MakeNotesWindow()
    {
        const HWND notes =
            CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 260, 400, nullptr, nullptr, nullptr, nullptr);
        const wchar_t* lines[] = {L"Open questions for the move:", L"- Lift booked for 7:00?",
                                  L"- Parking permit for the van", L"- Who keeps the spare keys?",
                                  L"Last visit: Monday, 9:30"};
        // The five lines stand 24 apart, at 10, 34, 58, 82 and 106. That leaves y at 130, so the
        // edit box below them starts at 136.
        int y = 10;
        for (const wchar_t* line : lines) {
            MakeChild(notes, L"Static", line, 1, 10, y, 236, 20);
            y += 24;
        }
        MakeChild(notes, L"Edit", L"Call the landlord", 2, 10, y + 6, 236, 24, WS_BORDER);
        return notes;
    }
    CComPtr<IPane> pane_;
    CComPtr<IParameterPane> options_;
    // Declared last and so destroyed first: without an OnDisconnection, its destructor still ends
    // the connection before options_ is released.
    AdvisedHandler<_IParameterPaneEvents> events_;
};

// The table is built on the first call and then shared by the exported functions, so creating,
// registering and unregistering work from one list. Each entry joins the identifier, a
// description, the ProgID with and without version, and the function that makes the class object.
ClassObjectTable& TestClasses()
{
    static ClassObjectTable table{
        {{CLSID_TestAdapter, L"Shell test adapter", L"RuxShellTest.Adapter.1", L"RuxShellTest.Adapter"},
         &CreateClassObject<ClassFactory<TestAdapter>>},
        {{CLSID_TestAddin, L"Shell test add-in", L"RuxShellTest.Addin.1", L"RuxShellTest.Addin"},
         &CreateClassObject<ClassFactory<TestAddin<false>>>},
        {{CLSID_FailingAddin, L"Shell failing add-in", L"RuxShellTest.FailingAddin.1", L"RuxShellTest.FailingAddin"},
         &CreateClassObject<ClassFactory<TestAddin<true>>>},
        {{CLSID_PaneAddin, L"Shell pane add-in", L"RuxShellTest.PaneAddin.1", L"RuxShellTest.PaneAddin"},
         &CreateClassObject<ClassFactory<PaneAddin>>},
        {{CLSID_CommandsAddin, L"Shell commands add-in", L"RuxShellTest.CommandsAddin.1",
          L"RuxShellTest.CommandsAddin"},
         &CreateClassObject<ClassFactory<CommandsAddin>>},
        {{CLSID_SheetAddin, L"Shell sheet add-in", L"RuxShellTest.SheetAddin.1", L"RuxShellTest.SheetAddin"},
         &CreateClassObject<ClassFactory<SheetAddin>>},
    };
    return table;
}

// Creates missing parent keys as well, and opens the key if it exists. A failure is not reported
// to the caller.
void CreateKey(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
}

} // namespace

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return TestClasses().GetClassObject(clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

// Registers the classes and lists the adapter under the Adapters key; the
// tests list the add-ins themselves, with the values they need.
HRESULT DllRegisterServer()
{
    HRESULT hr = TestClasses().RegisterInprocServer();
    // The key is made only when the classes were registered, so no adapter is listed that could
    // not be created. Its last part must match the adapter's ProgID without version in
    // TestClasses.
    if (SUCCEEDED(hr))
        CreateKey(L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Adapters\\RuxShellTest.Adapter");
    return hr;
}

HRESULT DllUnregisterServer()
{
    // The path must stay the same as in DllRegisterServer. The result is not looked at, so a key
    // that is already gone does not keep the classes from being unregistered.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Adapters\\RuxShellTest.Adapter");
    return TestClasses().UnregisterServer();
}
