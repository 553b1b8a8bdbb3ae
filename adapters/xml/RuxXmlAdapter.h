/*
 * Gives the host one COM object with the whole adapter interface and, embedded in it, a small one
 * that lists the document types. The host connects a document, then creates, opens, saves or
 * closes files and reports model changes in between. The bodies written here either go to
 * MarkModified or accept the call and do nothing. The private flags are the shared state: the file
 * calls set them and the getters report them.
 */
#pragma once
// The document adapter through which the main program opens, saves and exports
// its own documents (packages and plain XML). It keeps no copy of the project:
// every save writes the whole document from the host's document data, and the
// model's notifications only mark the document modified. It also keeps the
// working copies of the open document's attachments.

#include "adapters/xml/AttachmentStore.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::xmladapter {

inline constexpr CLSID CLSID_RuxXmlAdapter = MakeGuid("1A0A6249-8009-48AF-9B5F-F1C3E7476CC4");

// The three document types the adapter lists; it shares the adapter's life and count.
class XmlAdapterDocTypes : public ComEmbeddedObject<DispatchImpl<IAdapterDocTypes>> {
public:
    // The owner is the adapter that holds this object as a member, so the pointer stays valid for
    // as long as this object exists.
    explicit XmlAdapterDocTypes(IUnknown* owner) : ComEmbeddedObject(owner) {}

    HRESULT get_Count(LONG* count) override;
    HRESULT get_DocTypeNames(LONG index, BSTR* name) override;
    HRESULT get_FilterNames(LONG index, BSTR* filter) override;
    HRESULT get_Extensions(LONG index, BSTR* extension) override;

private:
    // A list of more than three IDs does not compile, but a shorter one would be filled up with
    // zeros.
    HRESULT Text(LONG index, const unsigned (&ids)[3], BSTR* text);
};

// Implements ISupportErrorInfo beside the adapter interface so that the host can ask whose error
// text the thread holds. A new notification belongs with MarkModified if it changes what a save
// writes.
class RuxXmlAdapter : public ComObject<DispatchImpl<IGanttAdapter>, ISupportErrorInfo> {
public:
    RuxXmlAdapter();
    ~RuxXmlAdapter() override;

    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

    HRESULT get_DocIsOpened(VARIANT_BOOL* value) override;
    HRESULT get_IsModified(VARIANT_BOOL* value) override;
    HRESULT put_IsModified(VARIANT_BOOL value) override;
    HRESULT get_IsNeedAutoSave(VARIANT_BOOL* value) override;
    HRESULT put_IsNeedAutoSave(VARIANT_BOOL value) override;
    HRESULT get_FileName(BSTR* value) override;
    HRESULT put_FileName(BSTR value) override;
    HRESULT get_SupportsAutocorrectTaskDates(VARIANT_BOOL* value) override;
    HRESULT get_SupportsMatchColors(VARIANT_BOOL* value) override;
    HRESULT get_SupportsTaskNotes(VARIANT_BOOL* value) override;
    HRESULT get_SupportsFilter(VARIANT_BOOL* value) override;
    HRESULT get_IncludeFiltered(VARIANT_BOOL* value) override;
    // Accepted and dropped: the getter answers VARIANT_TRUE whatever was set here, and the same
    // goes for put_AutoDependencies.
    HRESULT put_IncludeFiltered(VARIANT_BOOL) override { return S_OK; }
    HRESULT get_AutoDependencies(VARIANT_BOOL* value) override;
    HRESULT put_AutoDependencies(VARIANT_BOOL) override { return S_OK; }
    HRESULT Connect(IDocumentData* document) override;
    HRESULT Disconnect() override;
    HRESULT GetName(BSTR* name) override;
    HRESULT GetDescription(BSTR* description) override;
    HRESULT GetDocTypes(IAdapterDocTypes** docTypes) override;
    HRESULT SaveAttributes() override { return S_OK; }
    HRESULT get_FileIsNew(VARIANT_BOOL* value) override;
    HRESULT put_FileIsNew(VARIANT_BOOL value) override;
    HRESULT FileNew(LONG docType) override;
    // The definition ignores docType, as those of FileNew and FileExport do; only the path is
    // handed on.
    HRESULT FileOpen(LONG docType, BSTR fileName) override;
    HRESULT FileSave() override;
    HRESULT FileSaveAs(BSTR fileName) override;
    HRESULT FileExport(LONG docType, BSTR fileName, VARIANT_BOOL selectedOnly) override;
    HRESULT FileClose() override;

    // The arguments of the notifications stay unnamed because the flags cover the whole document:
    // one changed task or a hundred leave the same state.
    HRESULT FilePropertiesUpdate() override { return MarkModified(); }
    HRESULT TaskNew(LONG) override { return MarkModified(); }
    HRESULT TaskDelete(LONG) override { return MarkModified(); }
    HRESULT TaskMove(LONG) override { return MarkModified(); }
    HRESULT TaskUpdate(LONG, RuxTaskProperty) override { return MarkModified(); }
    HRESULT TaskDependencyLink(LONG, LONG, RuxDependencyType) override { return MarkModified(); }
    HRESULT TaskDependencyUnlink(LONG, LONG) override { return MarkModified(); }
    HRESULT TaskDependencyUpdate(LONG, LONG) override { return MarkModified(); }
    HRESULT TaskResourceNew(LONG, LONG) override { return MarkModified(); }
    HRESULT TaskResourceDelete(LONG, LONG) override { return MarkModified(); }
    HRESULT TaskResourceUpdate(LONG, LONG) override { return MarkModified(); }
    HRESULT ResourceNew(LONG) override { return MarkModified(); }
    HRESULT ResourceDelete(LONG) override { return MarkModified(); }
    HRESULT ResourceUpdate(LONG, RuxResourceProperty) override { return MarkModified(); }
    // A changed view or a refresh does not mark the document modified.
    HRESULT DocumentViewUpdate() override { return S_OK; }
    HRESULT Refresh() override { return S_OK; }

    // In the attachment calls, index is the position in the task's attachment list and goes to its
    // Item method unchanged.
    HRESULT AddAttachment(LONG taskId, LONG index, BSTR sourcePath, BSTR name) override;
    HRESULT OpenAttachment(LONG taskId, LONG index) override;
    HRESULT RenameAttachment(LONG taskId, LONG index, BSTR newName) override;
    HRESULT AttachmentSaveAs(LONG taskId, LONG index, BSTR path) override;
    HRESULT DeleteAttachment(LONG taskId, LONG index) override;

private:
    HRESULT MarkModified();
    HRESULT FindAttachment(LONG taskId, LONG index, CComPtr<IAttachment>& attachment, std::wstring& id);
    HRESULT Report(HRESULT result, const std::wstring& text);

    XmlAdapterDocTypes docTypes_;
    IDocumentData* document_ = nullptr; // the host outlives the connection
    // Raised by FileNew and by a successful FileOpen, lowered only by FileClose; a failed open
    // leaves it as it was.
    bool docIsOpened_ = false;
    bool isModified_ = false;
    // Follows isModified_ at each put_IsModified and can also be set alone.
    bool isNeedAutoSave_ = false;
    // True from FileNew until an open, a save or a close succeeds, unless the host sets it.
    bool fileIsNew_ = false;
    // True only while FileOpen runs; AddAttachment reads it to choose between recording a file and
    // copying it.
    bool loading_ = false;
    // The target of FileSave, replaced only after a save has succeeded.
    CComBSTR fileName_;
    AttachmentStore attachments_;
};

} // namespace rux::xmladapter
