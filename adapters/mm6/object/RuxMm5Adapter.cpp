/*
 * Answers the main program's calls for one map document. Short members read or change the shared
 * AdapterState themselves; the larger ones pass that state to free functions, and map events enter
 * the same state through DocObjectEvent and DocumentEvent. Connect stores the Gantt document and
 * ConnectToHostApp takes the map program, while saving and get_FileName fetch the active map
 * before they use it. A missing map is not an error there: saving answers S_FALSE, and
 * get_FileName gives a null name with S_OK. Disconnect lets go of the map program first and of the
 * Gantt document last.
 */
#include "adapters/mm6/object/RuxMm5Adapter.h"

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/Mm6AdapterStrings.h"
#include "adapters/mm6/attachments/TopicAttachments.h"
#include "adapters/mm6/attachments/WorkingFolder.h"
#include "adapters/mm6/connection/MindMapConnection.h"
#include "adapters/mm6/host/HostConnection.h"
#include "adapters/mm6/object/AdapterSettings.h"

#include "common/settings/LogScope.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <string>

using rux::common::LogScope;

namespace rux::mm6adapter {

namespace {

constexpr const wchar_t* kSupportedHost = L"MindManager.Application.6";

// Shared ending of the boolean getters. It checks the pointer, so getters that only report a flag
// need no check of their own. VARIANT_TRUE is -1 and not 1, which is why the value is chosen and
// not cast from bool.
HRESULT Flag(VARIANT_BOOL* out, bool value)
{
    if (out == nullptr)
        return E_POINTER;
    *out = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Hands out a new BSTR that the caller must free. A null pointer gives E_INVALIDARG here, where
// Flag gives E_POINTER. SysAllocString returns a BSTR of length zero for empty text, so a null
// result means that memory ran out.
HRESULT NewText(BSTR* out, const std::wstring& text)
{
    if (out == nullptr)
        return E_INVALIDARG;
    *out = SysAllocString(text.c_str());
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Indexes count from zero and there is one type: index 0 gets its text, while 1 or -1 gives
// E_INVALIDARG and leaves the output untouched.
HRESULT DocTypeText(LONG index, unsigned id, BSTR* text)
{
    if (text == nullptr || index != 0)
        return E_INVALIDARG;
    return NewText(text, AdapterString(id));
}

// Saves the active map as save does; on success the map is neither new nor modified.
// S_FALSE without a map; the map program's failure changes nothing.
template <class Save>
HRESULT SaveActiveMap(AdapterState& state, Save save)
{
    // A failed fetch ends the save only while the map program is connected. Without the program
    // the failure is passed over, and the test for a held map decides the result.
    if (HRESULT hr = FetchActiveMap(state); FAILED(hr) && state.mmApplication)
        return hr;
    if (!state.mmDocument)
        return S_FALSE;
    const HRESULT hr = save(state.mmDocument.p);
    // The flags are cleared only after the map program reports success, so a failed save still
    // leaves the document marked as modified.
    if (SUCCEEDED(hr)) {
        state.fileIsNew = false;
        state.PutModified(false);
    }
    return hr;
}

} // namespace

HRESULT RuxMm5Adapter::RuxMm5DocTypes::get_Count(LONG* count)
{
    if (count == nullptr)
        return E_INVALIDARG;
    *count = 1;
    return S_OK;
}

HRESULT RuxMm5Adapter::RuxMm5DocTypes::get_DocTypeNames(LONG index, BSTR* name)
{
    return DocTypeText(index, sMapDocType, name);
}

HRESULT RuxMm5Adapter::RuxMm5DocTypes::get_FilterNames(LONG index, BSTR* filter)
{
    return DocTypeText(index, sMapFilter, filter);
}

HRESULT RuxMm5Adapter::RuxMm5DocTypes::get_Extensions(LONG index, BSTR* extension)
{
    return DocTypeText(index, sMapExtension, extension);
}

// The adapter reaches IUnknown through several COM bases, so the cast names the one that docTypes_
// gets as its owner; a plain conversion would be ambiguous.
RuxMm5Adapter::RuxMm5Adapter()
    : docTypes_(static_cast<IGanttAdapter*>(this)), objectSink_(*this, 1), documentSink_(*this, 2)
{
    // Both values are in place before a caller can connect a document, so no later step runs with
    // an unset namespace or dependency mode.
    state_.namespaceUri = AdapterString(sNamespaceUri);
    state_.autoDependencies = ReadAutoDependenciesSetting();
    // The sinks are members of this object, so the state points back into its own owner. That is
    // why the destructor has to end the event connections before the members go.
    state_.objectSink = &objectSink_;
    state_.documentSink = &documentSink_;
}

RuxMm5Adapter::~RuxMm5Adapter()
{
    LogScope scope(L"RuxMm5Adapter::~RuxMm5Adapter()");
    EmptyWorkingFolder(state_);
    // Events are unadvised while their sources are still held; releasing the sources first would
    // leave nothing to unadvise from. The map is let go before the program that it belongs to.
    UnadviseMmEvents(state_);
    state_.ClearMaps();
    state_.documentEventSource.Release();
    state_.objectEventSource.Release();
    state_.mmDocument.Release();
    state_.mmApplication.Release();
    state_.documentData.Release();
}

HRESULT RuxMm5Adapter::InterfaceSupportsErrorInfo(REFIID riid)
{
    // Only IGanttAdapter is reported as giving rich error information; for IHostAppSupport and
    // other interfaces the answer is S_FALSE.
    return riid == IGanttAdapter::iid ? S_OK : S_FALSE;
}

// -- Properties ---------------------------------------------------------------

HRESULT RuxMm5Adapter::get_DocIsOpened(VARIANT_BOOL* value)
{
    LogScope scope(L"RuxMm5Adapter::get_DocIsOpened");
    if (value == nullptr)
        return E_POINTER;
    // Without the map program the question cannot be answered, so this is a failure and not a
    // plain "no".
    if (!state_.mmApplication)
        return E_FAIL;
    // A map already held answers at once. The active map is fetched only when none is held, so
    // repeated calls need not ask the map program again.
    if (!state_.mmDocument) {
        LogScope fetch(L"RuxMm5Adapter::get_DocIsOpened - Get Active Document");
        if (HRESULT hr = FetchActiveMap(state_); FAILED(hr))
            return hr;
    }
    // A fetch can succeed without yielding a map; the answer is then false with S_OK.
    return Flag(value, state_.mmDocument != nullptr);
}

HRESULT RuxMm5Adapter::get_IsModified(VARIANT_BOOL* value)
{
    LogScope scope(L"RuxMm5Adapter::get_IsModified");
    return Flag(value, state_.isModified);
}

HRESULT RuxMm5Adapter::put_IsModified(VARIANT_BOOL value)
{
    LogScope scope(L"RuxMm5Adapter::put_IsModified");
    // Goes through PutModified, as saving and closing do, instead of setting isModified directly.
    // A new place that changes the flag should take the same way.
    state_.PutModified(value != VARIANT_FALSE);
    return S_OK;
}

HRESULT RuxMm5Adapter::get_IsNeedAutoSave(VARIANT_BOOL* value)
{
    LogScope scope(L"RuxMm5Adapter::get_IsNeedAutoSave");
    return Flag(value, state_.isNeedAutoSave);
}

HRESULT RuxMm5Adapter::put_IsNeedAutoSave(VARIANT_BOOL value)
{
    LogScope scope(L"RuxMm5Adapter::put_IsNeedAutoSave");
    state_.isNeedAutoSave = value != VARIANT_FALSE;
    return S_OK;
}

HRESULT RuxMm5Adapter::get_FileName(BSTR* value)
{
    LogScope scope(L"RuxMm5Adapter::get_FileName");
    if (value == nullptr)
        return E_POINTER;
    *value = nullptr;
    // The output is already null here, so each early return leaves the caller with a defined
    // value. As in saving, a failed fetch counts only while the map program is connected.
    if (HRESULT hr = FetchActiveMap(state_); FAILED(hr) && state_.mmApplication)
        return hr;
    if (!state_.mmDocument)
        return S_OK;
    return state_.mmDocument->get_FullName(value);
}

// The name cannot be set as a property; a map gets a new name through FileSaveAs.
HRESULT RuxMm5Adapter::put_FileName(BSTR)
{
    LogScope scope(L"RuxMm5Adapter::put_FileName");
    return E_NOTIMPL;
}

HRESULT RuxMm5Adapter::get_SupportsAutocorrectTaskDates(VARIANT_BOOL* value)
{
    LogScope scope(L"RuxMm5Adapter::get_SupportsAutocorrectTaskDates");
    return Flag(value, true);
}

HRESULT RuxMm5Adapter::get_SupportsMatchColors(VARIANT_BOOL* value)
{
    LogScope scope(L"RuxMm5Adapter::get_SupportsMatchColors");
    return Flag(value, true);
}

HRESULT RuxMm5Adapter::get_SupportsTaskNotes(VARIANT_BOOL* value)
{
    LogScope scope(L"RuxMm5Adapter::get_SupportsTaskNotes");
    return Flag(value, true);
}

HRESULT RuxMm5Adapter::get_SupportsFilter(VARIANT_BOOL* value)
{
    LogScope scope(L"RuxMm5Adapter::get_SupportsFilter");
    return Flag(value, true);
}

HRESULT RuxMm5Adapter::get_IncludeFiltered(VARIANT_BOOL* value)
{
    LogScope scope(L"RuxMm5Adapter::get_IncludeFiltered");
    return Flag(value, state_.includeFiltered);
}

HRESULT RuxMm5Adapter::put_IncludeFiltered(VARIANT_BOOL value)
{
    LogScope scope(L"RuxMm5Adapter::put_IncludeFiltered");
    // The flag must be set before Refresh, which works from the state. It keeps its new value when
    // the refresh fails, and the caller gets the refresh's result.
    state_.includeFiltered = value != VARIANT_FALSE;
    return Refresh();
}

HRESULT RuxMm5Adapter::get_AutoDependencies(VARIANT_BOOL* value)
{
    LogScope scope(L"RuxMm5Adapter::get_AutoDependencies");
    return Flag(value, state_.autoDependencies);
}

HRESULT RuxMm5Adapter::put_AutoDependencies(VARIANT_BOOL value)
{
    LogScope scope(L"RuxMm5Adapter::put_AutoDependencies");
    state_.autoDependencies = value != VARIANT_FALSE;
    WriteAutoDependenciesSetting(state_.autoDependencies); // kept even when the refresh fails
    return Refresh();
}

HRESULT RuxMm5Adapter::get_FileIsNew(VARIANT_BOOL* value)
{
    LogScope scope(L"RuxMm5Adapter::get_FileIsNew");
    return Flag(value, state_.fileIsNew);
}

HRESULT RuxMm5Adapter::put_FileIsNew(VARIANT_BOOL value)
{
    LogScope scope(L"RuxMm5Adapter::put_FileIsNew");
    state_.fileIsNew = value != VARIANT_FALSE;
    return S_OK;
}

// -- Connection ---------------------------------------------------------------

HRESULT RuxMm5Adapter::Connect(IDocumentData* document)
{
    LogScope scope(L"RuxMm5Adapter::Connect");
    state_.documentData = document;
    // Also records the document outside this object, where ConnectedDocument finds it. Disconnect
    // compares against that record before clearing it.
    SetConnectedDocument(document);
    // Each connection starts with an emptied working folder; the destructor empties it once more.
    EmptyWorkingFolder(state_);
    return S_OK;
}

HRESULT RuxMm5Adapter::Disconnect()
{
    LogScope scope(L"RuxMm5Adapter::Disconnect");
    // The result is dropped on purpose of order: the Gantt document is let go even when leaving
    // the map program fails.
    DisconnectFromHostApp();
    // The record is cleared only if it still names this adapter's document; another adapter may
    // have connected since. The comparison has to come before the release below, which sets the
    // pointer to null.
    if (ConnectedDocument() == state_.documentData.p)
        SetConnectedDocument(nullptr);
    state_.documentData.Release();
    return S_OK;
}

HRESULT RuxMm5Adapter::GetName(BSTR* name)
{
    LogScope scope(L"RuxMm5Adapter::GetName");
    return NewText(name, AdapterString(sAdapterName));
}

HRESULT RuxMm5Adapter::GetDescription(BSTR* description)
{
    LogScope scope(L"RuxMm5Adapter::GetDescription");
    return NewText(description, AdapterString(sAdapterDescription));
}

HRESULT RuxMm5Adapter::GetDocTypes(IAdapterDocTypes** docTypes)
{
    LogScope scope(L"RuxMm5Adapter::GetDocTypes");
    if (docTypes == nullptr)
        return E_INVALIDARG;
    *docTypes = &docTypes_;
    // No new object is made: every call hands out the same member. The AddRef is the reference
    // that the caller must release, and it keeps the whole adapter alive.
    docTypes_.AddRef();
    return S_OK;
}

// -- File commands ------------------------------------------------------------

HRESULT RuxMm5Adapter::FileNew(LONG docType)
{
    // The full qualification is needed. Inside the class the plain name FileNew finds the member,
    // which takes one argument, and the lookup stops there. The other members that share a name
    // with their free function are written the same way.
    return rux::mm6adapter::FileNew(state_, docType);
}

HRESULT RuxMm5Adapter::FileOpen(LONG docType, BSTR fileName)
{
    return rux::mm6adapter::FileOpen(state_, docType, fileName);
}

HRESULT RuxMm5Adapter::FileSave()
{
    LogScope scope(L"RuxMm5Adapter::FileSave");
    return SaveActiveMap(state_, [](IMindMapDocument* map) { return map->Save(); });
}

HRESULT RuxMm5Adapter::FileSaveAs(BSTR fileName)
{
    LogScope scope(L"RuxMm5Adapter::FileSaveAs");
    // The lambda keeps only the BSTR pointer, not a copy. That is enough because SaveActiveMap
    // runs it before it returns.
    return SaveActiveMap(state_, [fileName](IMindMapDocument* map) { return map->SaveAs(fileName, 0); });
}

HRESULT RuxMm5Adapter::FileExport(LONG, BSTR, VARIANT_BOOL)
{
    LogScope scope(L"RuxMm5Adapter::FileExport");
    return E_NOTIMPL; // so the program's autosave never goes through this adapter
}

HRESULT RuxMm5Adapter::FileClose()
{
    LogScope scope(L"RuxMm5Adapter::FileClose");
    // Cleared even when no map is held, unlike the modified flag, which is reset only after a map
    // was closed.
    state_.fileIsNew = false;
    // The Gantt document is emptied while the map is still held, and the map is closed after that.
    if (state_.documentData)
        state_.documentData->DeleteContents(VARIANT_TRUE);
    if (state_.mmDocument) {
        // The map program tells of the close as of any other; the main program,
        // which is closing the document itself, is not told again.
        state_.closingMap = true;
        state_.mmDocument->Close();
        // The flag must cover the Close call and nothing more; left on, it would also mark the
        // closing of a later map. The result of Close is not looked at, so the map is released and
        // S_OK returned in either case.
        state_.closingMap = false;
        state_.mmDocument.Release();
        state_.PutModified(false);
    }
    return S_OK;
}

HRESULT RuxMm5Adapter::Refresh()
{
    // put_IncludeFiltered and put_AutoDependencies end in this member too, so a failure here
    // becomes their result.
    return rux::mm6adapter::Refresh(state_);
}

// -- Map attributes and the document's data -----------------------------------

HRESULT RuxMm5Adapter::SaveAttributes()
{
    return rux::mm6adapter::SaveAttributes(state_);
}

HRESULT RuxMm5Adapter::DocumentViewUpdate()
{
    return rux::mm6adapter::DocumentViewUpdate(state_);
}

HRESULT RuxMm5Adapter::RestoreAttributes()
{
    return rux::mm6adapter::RestoreAttributes(state_);
}

HRESULT RuxMm5Adapter::FilePropertiesUpdate()
{
    return rux::mm6adapter::FilePropertiesUpdate(state_);
}

// -- Task and resource notifications -------------------------------------------

HRESULT RuxMm5Adapter::TaskNew(LONG taskId)
{
    // Task and resource notifications carry ids, not objects. The function behind each one finds
    // the task or resource through the state.
    return rux::mm6adapter::TaskNew(state_, taskId);
}

HRESULT RuxMm5Adapter::TaskDelete(LONG taskId)
{
    return rux::mm6adapter::TaskDelete(state_, taskId);
}

HRESULT RuxMm5Adapter::TaskMove(LONG taskId)
{
    return rux::mm6adapter::TaskMove(state_, taskId);
}

HRESULT RuxMm5Adapter::TaskUpdate(LONG taskId, RuxTaskProperty property)
{
    return rux::mm6adapter::TaskUpdate(state_, taskId, property);
}

HRESULT RuxMm5Adapter::TaskDependencyLink(LONG fromTaskId, LONG toTaskId, RuxDependencyType type)
{
    return rux::mm6adapter::TaskDependencyLink(state_, fromTaskId, toTaskId, type);
}

HRESULT RuxMm5Adapter::TaskDependencyUnlink(LONG fromTaskId, LONG toTaskId)
{
    return rux::mm6adapter::TaskDependencyUnlink(state_, fromTaskId, toTaskId);
}

HRESULT RuxMm5Adapter::TaskDependencyUpdate(LONG fromTaskId, LONG toTaskId)
{
    return rux::mm6adapter::TaskDependencyUpdate(state_, fromTaskId, toTaskId);
}

HRESULT RuxMm5Adapter::TaskResourceNew(LONG taskId, LONG resourceId)
{
    return rux::mm6adapter::TaskResourceNew(state_, taskId, resourceId);
}

HRESULT RuxMm5Adapter::TaskResourceDelete(LONG taskId, LONG resourceId)
{
    return rux::mm6adapter::TaskResourceDelete(state_, taskId, resourceId);
}

HRESULT RuxMm5Adapter::TaskResourceUpdate(LONG taskId, LONG resourceId)
{
    return rux::mm6adapter::TaskResourceUpdate(state_, taskId, resourceId);
}

HRESULT RuxMm5Adapter::ResourceNew(LONG resourceId)
{
    return rux::mm6adapter::ResourceNew(state_, resourceId);
}

HRESULT RuxMm5Adapter::ResourceDelete(LONG resourceId)
{
    return rux::mm6adapter::ResourceDelete(state_, resourceId);
}

HRESULT RuxMm5Adapter::ResourceUpdate(LONG resourceId, RuxResourceProperty property)
{
    return rux::mm6adapter::ResourceUpdate(state_, resourceId, property);
}

// -- Attachments --------------------------------------------------------------

HRESULT RuxMm5Adapter::AddAttachment(LONG taskId, LONG index, BSTR sourcePath, BSTR name)
{
    // No qualification is needed here, since the class has no member called OnAddAttachment.
    return OnAddAttachment(state_, taskId, index, sourcePath, name);
}

HRESULT RuxMm5Adapter::OpenAttachment(LONG taskId, LONG index)
{
    return rux::mm6adapter::OpenAttachment(state_, taskId, index);
}

HRESULT RuxMm5Adapter::RenameAttachment(LONG taskId, LONG index, BSTR newName)
{
    return rux::mm6adapter::RenameAttachment(state_, taskId, index, newName);
}

HRESULT RuxMm5Adapter::AttachmentSaveAs(LONG taskId, LONG index, BSTR path)
{
    return rux::mm6adapter::AttachmentSaveAs(state_, taskId, index, path);
}

HRESULT RuxMm5Adapter::DeleteAttachment(LONG taskId, LONG index)
{
    return rux::mm6adapter::DeleteAttachment(state_, taskId, index);
}

// -- Host mode ----------------------------------------------------------------

HRESULT RuxMm5Adapter::SupportsHostApp(BSTR hostAppId, VARIANT_BOOL* supports)
{
    LogScope scope(L"RuxMm5Adapter::SupportsHostApp");
    if (supports == nullptr)
        return E_POINTER;
    // Exactly this id, with case: a blank or another version is not this adapter's host.
    const bool same = hostAppId != nullptr && std::wstring(hostAppId, SysStringLen(hostAppId)) == kSupportedHost;
    // A null id is answered with false and S_OK, not with an error. The BSTR's own length is used,
    // so text after an embedded null character also counts as a difference.
    return Flag(supports, same);
}

HRESULT RuxMm5Adapter::ConnectToHostApp(IUnknown* hostApp, BSTR, VARIANT)
{
    LogScope scope(L"RuxMm5Adapter::ConnectToHostApp");
    // The id and the extra value are ignored, so the id is not checked again here; a caller that
    // wants the check must ask SupportsHostApp first.
    return rux::mm6adapter::ConnectToHostApp(state_, hostApp);
}

// Reached both from the main program and from Disconnect, so it can run twice for one connection.
HRESULT RuxMm5Adapter::DisconnectFromHostApp()
{
    LogScope scope(L"RuxMm5Adapter::DisconnectFromHostApp");
    return rux::mm6adapter::DisconnectFromHostApp(state_);
}

// -- Map events ---------------------------------------------------------------

HRESULT RuxMm5Adapter::DocObjectEvent(LONG kind, short phase, IDispatch* object, VARIANT* data)
{
    // Events take the opposite road to the notifications above: they start in the map program and
    // arrive through a sink, but end in a function on the same state.
    return rux::mm6adapter::DocObjectEvent(state_, kind, phase, object, data);
}

HRESULT RuxMm5Adapter::DocumentEvent(LONG kind, short phase, IDispatch* object, VARIANT* data)
{
    return rux::mm6adapter::DocumentEvent(state_, kind, phase, object, data);
}

} // namespace rux::mm6adapter
