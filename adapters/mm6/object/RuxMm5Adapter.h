/*
 * Declares one COM object that works in two directions. Calls from the main program arrive through
 * IGanttAdapter and IHostAppSupport, and events from the map program arrive through two sinks that
 * call back into MapEventTarget. Both directions meet in a single AdapterState member, so a change
 * made by one is seen by the other. A caller connects a Gantt document and a map program, works,
 * and then disconnects; the destructor cleans up whatever is still held.
 */
#pragma once
// The map document adapter: keeps the main program's Gantt document in step
// with one open map of the map program. Topics are tasks; relationships or
// topic attributes are dependencies; the document's own data lives in the
// map's attributes. The object forwards its members to the adapter's parts,
// which share its state.

#include "adapters/mm6/AdapterState.h"
#include "adapters/mm6/connection/MapEventSink.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/dispatch/ErrorInfo.h"

namespace rux::mm6adapter {

// Registration and the class object both use this id, so it must stay as it is: a changed value
// would no longer match existing registry entries.
inline constexpr CLSID CLSID_RuxMm6Adapter = MakeGuid("F5F50B1B-5225-4370-B90A-424C277BB185");
// The name without a version. The module registers it beside the same name ending in ".1".
inline constexpr const wchar_t* kMm6AdapterProgId = L"RuxGanttDisplay2.Mm6Adapter";

// Two dispatch interfaces sit side by side, so IUnknown is reachable by more than one path and a
// conversion to it must name its base.
class RuxMm5Adapter : public ComObject<DispatchImpl<IGanttAdapter>, DispatchImpl<IHostAppSupport>, ISupportErrorInfo>,
                      public MapEventTarget {
public:
    // The one document type (index 0); it shares the adapter's life and count.
    class RuxMm5DocTypes : public ComEmbeddedObject<DispatchImpl<IAdapterDocTypes>> {
    public:
        // The owner is the adapter that contains this object. A reference taken on the types
        // therefore holds the adapter, and none can outlive it.
        explicit RuxMm5DocTypes(IUnknown* owner) : ComEmbeddedObject(owner) {}
        // The count is fixed at 1, so index 0 is the only one that the three text members accept;
        // others give E_INVALIDARG.
        HRESULT get_Count(LONG* count) override;
        HRESULT get_DocTypeNames(LONG index, BSTR* name) override;
        HRESULT get_FilterNames(LONG index, BSTR* filter) override;
        HRESULT get_Extensions(LONG index, BSTR* extension) override;
    };

    // Reads the stored dependency setting, so a new adapter starts with the last choice written by
    // put_AutoDependencies.
    RuxMm5Adapter();
    ~RuxMm5Adapter() override;

    // The state the adapter's parts share; tests look at it.
    AdapterState& State() { return state_; }

    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

    // IGanttAdapter
    HRESULT get_DocIsOpened(VARIANT_BOOL* value) override;
    HRESULT get_IsModified(VARIANT_BOOL* value) override;
    HRESULT put_IsModified(VARIANT_BOOL value) override;
    HRESULT get_IsNeedAutoSave(VARIANT_BOOL* value) override;
    HRESULT put_IsNeedAutoSave(VARIANT_BOOL value) override;
    HRESULT get_FileName(BSTR* value) override;
    // Answers E_NOTIMPL.
    HRESULT put_FileName(BSTR value) override;
    HRESULT get_SupportsAutocorrectTaskDates(VARIANT_BOOL* value) override;
    HRESULT get_SupportsMatchColors(VARIANT_BOOL* value) override;
    HRESULT get_SupportsTaskNotes(VARIANT_BOOL* value) override;
    HRESULT get_SupportsFilter(VARIANT_BOOL* value) override;
    HRESULT get_IncludeFiltered(VARIANT_BOOL* value) override;
    // Not a plain setter: it runs a full Refresh and returns that result, as put_AutoDependencies
    // does.
    HRESULT put_IncludeFiltered(VARIANT_BOOL value) override;
    HRESULT get_AutoDependencies(VARIANT_BOOL* value) override;
    HRESULT put_AutoDependencies(VARIANT_BOOL value) override;
    // Connecting a document does not connect the map program; that is the work of
    // ConnectToHostApp. Disconnect undoes both.
    HRESULT Connect(IDocumentData* document) override;
    HRESULT Disconnect() override;
    HRESULT GetName(BSTR* name) override;
    HRESULT GetDescription(BSTR* description) override;
    HRESULT GetDocTypes(IAdapterDocTypes** docTypes) override;
    HRESULT SaveAttributes() override;
    HRESULT get_FileIsNew(VARIANT_BOOL* value) override;
    HRESULT put_FileIsNew(VARIANT_BOOL value) override;
    HRESULT FileNew(LONG docType) override;
    HRESULT FileOpen(LONG docType, BSTR fileName) override;
    // Answers S_FALSE when there is no map to save. This is a success code, so a caller that tests
    // only for failure will not notice.
    HRESULT FileSave() override;
    HRESULT FileSaveAs(BSTR fileName) override;
    HRESULT FileExport(LONG docType, BSTR fileName, VARIANT_BOOL selectedOnly) override;
    // Empties the Gantt document as well as closing the map, and returns S_OK even if the map
    // program fails to close it.
    HRESULT FileClose() override;
    HRESULT FilePropertiesUpdate() override;
    HRESULT TaskNew(LONG taskId) override;
    HRESULT TaskDelete(LONG taskId) override;
    HRESULT TaskMove(LONG taskId) override;
    HRESULT TaskUpdate(LONG taskId, RuxTaskProperty property) override;
    HRESULT TaskDependencyLink(LONG fromTaskId, LONG toTaskId, RuxDependencyType type) override;
    HRESULT TaskDependencyUnlink(LONG fromTaskId, LONG toTaskId) override;
    HRESULT TaskDependencyUpdate(LONG fromTaskId, LONG toTaskId) override;
    HRESULT TaskResourceNew(LONG taskId, LONG resourceId) override;
    HRESULT TaskResourceDelete(LONG taskId, LONG resourceId) override;
    HRESULT TaskResourceUpdate(LONG taskId, LONG resourceId) override;
    HRESULT ResourceNew(LONG resourceId) override;
    HRESULT ResourceDelete(LONG resourceId) override;
    HRESULT ResourceUpdate(LONG resourceId, RuxResourceProperty property) override;
    HRESULT DocumentViewUpdate() override;
    HRESULT Refresh() override;
    HRESULT AddAttachment(LONG taskId, LONG index, BSTR sourcePath, BSTR name) override;
    HRESULT OpenAttachment(LONG taskId, LONG index) override;
    HRESULT RenameAttachment(LONG taskId, LONG index, BSTR newName) override;
    HRESULT AttachmentSaveAs(LONG taskId, LONG index, BSTR path) override;
    HRESULT DeleteAttachment(LONG taskId, LONG index) override;

    // IHostAppSupport
    HRESULT SupportsHostApp(BSTR hostAppId, VARIANT_BOOL* supports) override;
    HRESULT ConnectToHostApp(IUnknown* hostApp, BSTR hostAppId, VARIANT additional) override;
    HRESULT DisconnectFromHostApp() override;

    // The adapter's own members after the interface's.
    virtual HRESULT RestoreAttributes();
    // Called by the sinks and not by the main program; the result is that of the function that
    // handles the event.
    HRESULT DocObjectEvent(LONG kind, short phase, IDispatch* object, VARIANT* data) override;
    HRESULT DocumentEvent(LONG kind, short phase, IDispatch* object, VARIANT* data) override;

private:
    RuxMm5DocTypes docTypes_;
    // Declared before the sinks, so it is destroyed after them while still holding their
    // addresses. The destructor's body must therefore end all use of the sinks before the members
    // are destroyed.
    AdapterState state_;
    MapEventSink objectSink_;
    MapEventSink documentSink_;
};

} // namespace rux::mm6adapter
