/*
 * Plays the adapter's side of an export in memory, set up and read back through public fields. A
 * test sets the extensions, the result and the bytes to write before the code under test runs.
 * That code can then fetch the document types, which come as a separate list object with its own
 * copy of the extensions, and call the export with a type number and a file name. An export is
 * recorded first, then written to disk if there are bytes for it, and ends with the preset result.
 */
#pragma once
// A document adapter for the export tests: it offers the extensions it is
// given, records what FileExport was asked and may write the file; everything
// else does nothing.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/Bstr.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rux::templates::tests {

// One list answers for type names, filter names and extensions alike, so an index means the same
// type whichever of the three is asked.
class FakeDocTypes final : public ComObject<DispatchImpl<IAdapterDocTypes>> {
public:
    std::vector<std::wstring> extensions;

    HRESULT get_Count(LONG* count) override
    {
        *count = LONG(extensions.size());
        return S_OK;
    }
    HRESULT get_DocTypeNames(LONG index, BSTR* name) override { return get_Extensions(index, name); }
    HRESULT get_FilterNames(LONG index, BSTR* name) override { return get_Extensions(index, name); }
    // The string is allocated anew for each call and belongs to the caller, who frees it with
    // SysFreeString.
    HRESULT get_Extensions(LONG index, BSTR* name) override
    {
        // Indexes run from 0 to the count less one: with a single extension 0 succeeds, while -1
        // and 1 give E_INVALIDARG and leave the out argument as it was.
        if (index < 0 || std::size_t(index) >= extensions.size())
            return E_INVALIDARG;
        *name = SysAllocString(extensions[std::size_t(index)].c_str());
        return S_OK;
    }
};

class FakeExportAdapter final : public ComObject<DispatchImpl<IGanttAdapter>> {
public:
    // The file name is copied into a string of its own, so the record stays readable after the
    // caller has freed its BSTR.
    struct ExportCall {
        LONG type;
        std::wstring file;
        VARIANT_BOOL selected;
    };
    std::vector<std::wstring> extensions;
    // Returned only after the call is recorded and the bytes are written, so a test can stage an
    // export that fails and still leaves a file behind.
    HRESULT exportResult = S_OK;
    std::string written; // the bytes FileExport writes into the file; nothing when empty
    std::vector<ExportCall> exports;
    int connects = 0;

    // The list is made from the extensions as they are now. A test may change them between two
    // exports; a list handed out earlier keeps its copy.
    HRESULT GetDocTypes(IAdapterDocTypes** types) override
    {
        CComPtr<FakeDocTypes> made = MakeComObject<FakeDocTypes>();
        if (!made)
            return E_OUTOFMEMORY;
        made->extensions = extensions;
        // QueryInterface takes a reference for the caller, and made gives up its own on return, so
        // the caller's reference is what keeps the list alive.
        return made->QueryInterface(uuidof<IAdapterDocTypes>(), reinterpret_cast<void**>(types));
    }
    HRESULT Connect(IDocumentData*) override
    {
        ++connects;
        return S_OK;
    }
    HRESULT FileExport(LONG type, BSTR file, VARIANT_BOOL selected) override
    {
        // A null name is recorded as an empty string, because a wstring must not be built from a
        // null pointer.
        exports.push_back({type, file ? file : L"", selected});
        // Written as any writer does, through a link to where it leads.
        if (!written.empty() && file)
            std::ofstream(std::filesystem::path(std::wstring(file)), std::ios::binary) << written;
        // The stream above is a temporary that closes at the end of its statement, so the bytes
        // have left its buffer before the caller sees the result. A file that cannot be opened
        // does not change the result.
        return exportResult;
    }
    // From here on the calls only complete the interface. The getters report success without
    // writing, so the caller's variable keeps the value it had.
    HRESULT get_DocIsOpened(VARIANT_BOOL*) override { return S_OK; }
    HRESULT get_IsModified(VARIANT_BOOL*) override { return S_OK; }
    HRESULT put_IsModified(VARIANT_BOOL) override { return S_OK; }
    HRESULT get_IsNeedAutoSave(VARIANT_BOOL*) override { return S_OK; }
    HRESULT put_IsNeedAutoSave(VARIANT_BOOL) override { return S_OK; }
    HRESULT get_FileName(BSTR*) override { return S_OK; }
    HRESULT put_FileName(BSTR) override { return S_OK; }
    HRESULT get_SupportsAutocorrectTaskDates(VARIANT_BOOL*) override { return S_OK; }
    HRESULT get_SupportsMatchColors(VARIANT_BOOL*) override { return S_OK; }
    HRESULT get_SupportsTaskNotes(VARIANT_BOOL*) override { return S_OK; }
    HRESULT get_SupportsFilter(VARIANT_BOOL*) override { return S_OK; }
    HRESULT get_IncludeFiltered(VARIANT_BOOL*) override { return S_OK; }
    HRESULT put_IncludeFiltered(VARIANT_BOOL) override { return S_OK; }
    HRESULT get_AutoDependencies(VARIANT_BOOL*) override { return S_OK; }
    HRESULT put_AutoDependencies(VARIANT_BOOL) override { return S_OK; }
    HRESULT Disconnect() override { return S_OK; }
    HRESULT GetName(BSTR*) override { return S_OK; }
    HRESULT GetDescription(BSTR*) override { return S_OK; }
    HRESULT SaveAttributes() override { return S_OK; }
    HRESULT get_FileIsNew(VARIANT_BOOL*) override { return S_OK; }
    HRESULT put_FileIsNew(VARIANT_BOOL) override { return S_OK; }
    HRESULT FileNew(LONG) override { return S_OK; }
    HRESULT FileOpen(LONG, BSTR) override { return S_OK; }
    HRESULT FileSave() override { return S_OK; }
    HRESULT FileSaveAs(BSTR) override { return S_OK; }
    HRESULT FileClose() override { return S_OK; }
    HRESULT FilePropertiesUpdate() override { return S_OK; }
    HRESULT TaskNew(LONG) override { return S_OK; }
    HRESULT TaskDelete(LONG) override { return S_OK; }
    HRESULT TaskMove(LONG) override { return S_OK; }
    HRESULT TaskUpdate(LONG, RuxTaskProperty) override { return S_OK; }
    HRESULT TaskDependencyLink(LONG, LONG, RuxDependencyType) override { return S_OK; }
    HRESULT TaskDependencyUnlink(LONG, LONG) override { return S_OK; }
    HRESULT TaskDependencyUpdate(LONG, LONG) override { return S_OK; }
    HRESULT TaskResourceNew(LONG, LONG) override { return S_OK; }
    HRESULT TaskResourceDelete(LONG, LONG) override { return S_OK; }
    HRESULT TaskResourceUpdate(LONG, LONG) override { return S_OK; }
    HRESULT ResourceNew(LONG) override { return S_OK; }
    HRESULT ResourceDelete(LONG) override { return S_OK; }
    HRESULT ResourceUpdate(LONG, RuxResourceProperty) override { return S_OK; }
    HRESULT DocumentViewUpdate() override { return S_OK; }
    HRESULT Refresh() override { return S_OK; }
    HRESULT AddAttachment(LONG, LONG, BSTR, BSTR) override { return S_OK; }
    HRESULT OpenAttachment(LONG, LONG) override { return S_OK; }
    HRESULT RenameAttachment(LONG, LONG, BSTR) override { return S_OK; }
    HRESULT AttachmentSaveAs(LONG, LONG, BSTR) override { return S_OK; }
    HRESULT DeleteAttachment(LONG, LONG) override { return S_OK; }
};

} // namespace rux::templates::tests
