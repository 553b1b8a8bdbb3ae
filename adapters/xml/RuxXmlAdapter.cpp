/*
 * Answers the host's calls on a document. Opening, saving and exporting go to OpenDocumentFile and
 * SaveDocumentFile, and what is kept here is the state around them: the file name and the opened,
 * new, modified, autosave and loading flags. Connect has to come first, because without a document
 * FileNew, FileOpen, the saves and FindAttachment return E_FAIL. The attachment calls use
 * FindAttachment to turn a task ID and an index into the attachment's ID, the key of the working
 * copies in attachments_. Failures of the open, save and export calls pass through Report, which
 * leaves their text for the host.
 */
#include "adapters/xml/RuxXmlAdapter.h"

#include "adapters/xml/DocumentFile.h"
#include "adapters/xml/XmlAdapterStrings.h"

#include "common/files/WidePath.h"
#include "platform/shell/ShellExecute.h"
#include "platform/win/windows/WindowStyles.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

using rux::common::PathFromWide;

namespace rux::xmladapter {

namespace {

// The top bit is set, so FAILED() holds for this value although FileOpen returns it with the
// document open and its new name kept.
constexpr HRESULT kPartialLoadResult = HRESULT(0x80000301);

// VARIANT_TRUE is -1 and not 1, so a bool is mapped here instead of being cast. A null target
// gives E_POINTER, while NewText answers E_INVALIDARG for one.
HRESULT Flag(VARIANT_BOOL* out, bool value)
{
    if (out == nullptr)
        return E_POINTER;
    *out = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// The string is allocated for the caller, who has to free it. Even an empty text yields an
// allocated string, so a null result can only mean that memory ran out.
HRESULT NewText(BSTR* out, const std::wstring& text)
{
    if (out == nullptr)
        return E_INVALIDARG;
    *out = SysAllocString(text.c_str());
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// A null BSTR is a valid empty string and must not reach the wstring constructor. The length comes
// from the BSTR itself, so embedded nulls survive.
std::wstring Text(BSTR text)
{
    return text == nullptr ? std::wstring() : std::wstring(text, SysStringLen(text));
}

// Opens the working copy through the shell, as a double-click would: a file
// that would run when opened (a program, a script, a desktop entry) opens only
// after the user agreed, and the user hears when nothing opens it.
void LaunchFile(const std::filesystem::path& file)
{
    // Kept in a variable because lpFile points into its buffer until ShellExecuteExW has returned.
    const std::wstring path = rux::common::WideFromPath(file);
    SHELLEXECUTEINFOW info;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOW;
    ShellExecuteExW(&info);
}

} // namespace

HRESULT XmlAdapterDocTypes::get_Count(LONG* count)
{
    // The count must agree with the three-element ID lists below and with the index check in Text.
    if (count == nullptr)
        return E_INVALIDARG;
    *count = 3;
    return S_OK;
}

// Serves the three getters, whose lists name the types in the same order, so one index describes
// one type in all of them: index 1 gives the old package's name, filter and extension. Index 3 or
// -1 gives E_INVALIDARG before the list is touched.
HRESULT XmlAdapterDocTypes::Text(LONG index, const unsigned (&ids)[3], BSTR* text)
{
    if (text == nullptr || index < 0 || index > 2)
        return E_INVALIDARG;
    return NewText(text, AdapterString(ids[index]));
}

HRESULT XmlAdapterDocTypes::get_DocTypeNames(LONG index, BSTR* name)
{
    return Text(index, {sPackageDocType, sOldPackageDocType, sXmlDocType}, name);
}

HRESULT XmlAdapterDocTypes::get_FilterNames(LONG index, BSTR* filter)
{
    return Text(index, {sPackageFilter, sOldPackageFilter, sXmlFilter}, filter);
}

HRESULT XmlAdapterDocTypes::get_Extensions(LONG index, BSTR* extension)
{
    return Text(index, {sPackageExtension, sOldPackageExtension, sXmlExtension}, extension);
}

// The cast chooses the interface through which the embedded object reaches the adapter's IUnknown,
// as the adapter implements more than one.
RuxXmlAdapter::RuxXmlAdapter() : docTypes_(static_cast<IGanttAdapter*>(this)) {}

RuxXmlAdapter::~RuxXmlAdapter() = default;

HRESULT RuxXmlAdapter::InterfaceSupportsErrorInfo(REFIID riid)
{
    // The ID must be the one Report passes to ReportError, or a host that asks first would ignore
    // the text.
    return riid == IGanttAdapter::iid ? S_OK : S_FALSE;
}

// Sets the thread's error text to match the result. A failure without text returns as it is and
// leaves the thread's text alone; any result with text, even S_OK, goes to ReportError.
HRESULT RuxXmlAdapter::Report(HRESULT result, const std::wstring& text)
{
    if (text.empty()) {
        // A success with nothing to tell leaves no text: the host reads the thread's text as this adapter's
        // account, and calls made during the work may have left theirs.
        if (SUCCEEDED(result))
            SetErrorInfo(0, nullptr);
        return result;
    }
    return ReportError(result, AdapterString(sAdapterName).c_str(), text.c_str(), IGanttAdapter::iid);
}

HRESULT RuxXmlAdapter::MarkModified()
{
    // Goes through the setter so that the autosave flag rises together with the modified flag.
    return put_IsModified(VARIANT_TRUE);
}

HRESULT RuxXmlAdapter::get_DocIsOpened(VARIANT_BOOL* value)
{
    return Flag(value, docIsOpened_);
}
HRESULT RuxXmlAdapter::get_IsModified(VARIANT_BOOL* value)
{
    return Flag(value, isModified_);
}

// Sets both flags to the same value. The reverse does not hold: put_IsNeedAutoSave(VARIANT_FALSE)
// leaves the document modified.
HRESULT RuxXmlAdapter::put_IsModified(VARIANT_BOOL value)
{
    isModified_ = value != VARIANT_FALSE;
    return put_IsNeedAutoSave(value);
}

HRESULT RuxXmlAdapter::get_IsNeedAutoSave(VARIANT_BOOL* value)
{
    return Flag(value, isNeedAutoSave_);
}

HRESULT RuxXmlAdapter::put_IsNeedAutoSave(VARIANT_BOOL value)
{
    isNeedAutoSave_ = value != VARIANT_FALSE;
    return S_OK;
}

HRESULT RuxXmlAdapter::get_FileName(BSTR* value)
{
    if (value == nullptr)
        return E_POINTER;
    *value = fileName_.Copy();
    return S_OK;
}

// Changes only the name that the next FileSave writes to; no file is touched and no flag moves.
HRESULT RuxXmlAdapter::put_FileName(BSTR value)
{
    fileName_ = value;
    return S_OK;
}

HRESULT RuxXmlAdapter::get_SupportsAutocorrectTaskDates(VARIANT_BOOL* value)
{
    return Flag(value, true);
}
HRESULT RuxXmlAdapter::get_SupportsMatchColors(VARIANT_BOOL* value)
{
    return Flag(value, false);
}
HRESULT RuxXmlAdapter::get_SupportsTaskNotes(VARIANT_BOOL* value)
{
    return Flag(value, true);
}
HRESULT RuxXmlAdapter::get_SupportsFilter(VARIANT_BOOL* value)
{
    return Flag(value, false);
}
HRESULT RuxXmlAdapter::get_IncludeFiltered(VARIANT_BOOL* value)
{
    return Flag(value, true);
}
HRESULT RuxXmlAdapter::get_AutoDependencies(VARIANT_BOOL* value)
{
    return Flag(value, true);
}
HRESULT RuxXmlAdapter::get_FileIsNew(VARIANT_BOOL* value)
{
    return Flag(value, fileIsNew_);
}

HRESULT RuxXmlAdapter::put_FileIsNew(VARIANT_BOOL value)
{
    fileIsNew_ = value != VARIANT_FALSE;
    return S_OK;
}

// Stores the plain pointer without taking a reference, and cleans the attachment store before the
// new document's attachments arrive.
HRESULT RuxXmlAdapter::Connect(IDocumentData* document)
{
    document_ = document;
    attachments_.Clean();
    return S_OK;
}

// Drops only the pointer. The file name, the flags and the attachment store stay as they are, and
// file calls fail until the next Connect.
HRESULT RuxXmlAdapter::Disconnect()
{
    document_ = nullptr;
    return S_OK;
}

HRESULT RuxXmlAdapter::GetName(BSTR* name)
{
    return NewText(name, AdapterString(sAdapterName));
}
HRESULT RuxXmlAdapter::GetDescription(BSTR* description)
{
    return NewText(description, AdapterString(sAdapterDescription));
}

HRESULT RuxXmlAdapter::GetDocTypes(IAdapterDocTypes** docTypes)
{
    if (docTypes == nullptr)
        return E_INVALIDARG;
    *docTypes = &docTypes_;
    // The caller receives a reference of its own and has to release it.
    docTypes_.AddRef();
    return S_OK;
}

// The state changes only after the document accepted the empty pool path, so a failure there
// leaves the earlier name and flags in place.
HRESULT RuxXmlAdapter::FileNew(LONG)
{
    if (document_ == nullptr)
        return E_FAIL;
    if (HRESULT hr = document_->put_ResourcesPoolPath(CComBSTR(L"")); FAILED(hr))
        return hr;
    fileName_ = AdapterString(sDefaultFileName).c_str();
    docIsOpened_ = true;
    fileIsNew_ = true;
    return put_IsModified(VARIANT_FALSE);
}

// Takes the new name before the read and puts the old one back if the read fails. The opened and
// new flags move only on success, whereas the modified and autosave flags are already cleared
// before the read starts.
HRESULT RuxXmlAdapter::FileOpen(LONG, BSTR fileName)
{
    if (document_ == nullptr)
        return E_FAIL;
    // The destructor lowers the flag on every way out, early returns included. A flag left up
    // would make AddAttachment record the user's own file as the working copy instead of copying
    // it.
    struct LoadingScope {
        bool& flag;
        explicit LoadingScope(bool& loading) : flag(loading) { flag = true; }
        ~LoadingScope() { flag = false; }
    } loading(loading_);
    document_->put_ResourcesPoolPath(CComBSTR(L""));
    put_IsModified(VARIANT_FALSE);
    const CComBSTR kept = fileName_;
    fileName_ = fileName;
    const DocumentFileResult opened = OpenDocumentFile(document_, attachments_, Text(fileName));
    if (FAILED(opened.result)) {
        fileName_ = kept;
        // Out of memory and a cancelled read keep their own result; any other failure is E_FAIL.
        const bool ownResult = opened.result == E_OUTOFMEMORY || opened.result == E_ABORT;
        return Report(ownResult ? opened.result : E_FAIL, opened.errorText);
    }
    docIsOpened_ = true;
    fileIsNew_ = false;
    document_->AdjustTimeRange();
    // What was left out or replaced goes to the host as the thread's error text of a successful open.
    return Report(opened.allRestored ? S_OK : kPartialLoadResult, opened.notice);
}

// The name and flags change only after the file is written, so a failed save leaves the document
// modified and under its old name.
HRESULT RuxXmlAdapter::FileSaveAs(BSTR fileName)
{
    if (document_ == nullptr)
        return E_FAIL;
    const DocumentFileResult saved = SaveDocumentFile(document_, attachments_, Text(fileName), false);
    if (FAILED(saved.result))
        return Report(saved.result, saved.errorText);
    fileName_ = fileName;
    fileIsNew_ = false;
    put_IsModified(VARIANT_FALSE);
    return S_OK;
}

HRESULT RuxXmlAdapter::FileSave()
{
    // A copy is passed because FileSaveAs assigns its argument to fileName_; the member itself
    // would be assigned from its own buffer.
    const CComBSTR name = fileName_;
    return FileSaveAs(name);
}

// Writes through the same function as a save but leaves the name and all flags alone: an exported
// document still counts as unsaved.
HRESULT RuxXmlAdapter::FileExport(LONG, BSTR fileName, VARIANT_BOOL selectedOnly)
{
    if (document_ == nullptr)
        return E_FAIL;
    const DocumentFileResult saved =
        SaveDocumentFile(document_, attachments_, Text(fileName), selectedOnly != VARIANT_FALSE);
    return FAILED(saved.result) ? Report(saved.result, saved.errorText) : S_OK;
}

// Empties the document first; if that fails, the name and flags stay and the document still counts
// as open. With no document connected only the state is reset.
HRESULT RuxXmlAdapter::FileClose()
{
    if (document_ != nullptr)
        if (HRESULT hr = document_->DeleteContents(VARIANT_TRUE); FAILED(hr))
            return hr;
    fileName_.Empty();
    docIsOpened_ = false;
    fileIsNew_ = false;
    return put_IsModified(VARIANT_FALSE);
}

// Walks from tree to task to attachment list to attachment, each step running only if the one
// before succeeded. A success code with a null task or attachment is turned into E_FAIL, so the
// next step never uses a null pointer. Callers must check the result before using the ID.
HRESULT RuxXmlAdapter::FindAttachment(LONG taskId, LONG index, CComPtr<IAttachment>& attachment, std::wstring& id)
{
    if (document_ == nullptr)
        return E_FAIL;
    CComPtr<ITaskTree> tree;
    CComPtr<ITask> task;
    CComPtr<IAttachments> list;
    CComBSTR text;
    HRESULT hr = document_->get_TaskTree(&tree);
    if (SUCCEEDED(hr))
        hr = tree->GetTask(taskId, &task);
    if (SUCCEEDED(hr) && !task)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = task->get_Attachments(&list);
    if (SUCCEEDED(hr))
        hr = list->Item(index, &attachment);
    if (SUCCEEDED(hr) && !attachment)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = attachment->get_ID(&text);
    id = Text(text);
    return hr;
}

// The attachment must already be in the task's list at this index, because its ID is read from
// there. The time and size are then taken from the working copy.
HRESULT RuxXmlAdapter::AddAttachment(LONG taskId, LONG index, BSTR sourcePath, BSTR name)
{
    const std::filesystem::path source = PathFromWide(Text(sourcePath));
    std::error_code error;
    // The overload with an error code does not throw; a missing file or a folder simply gives
    // false.
    if (source.empty() || !std::filesystem::is_regular_file(source, error))
        return E_FAIL;
    CComPtr<IAttachment> attachment;
    std::wstring id;
    if (HRESULT hr = FindAttachment(taskId, index, attachment, id); FAILED(hr))
        return hr;
    std::filesystem::path workingCopy = source;
    if (loading_) {
        // The reader has just restored this file into the folder: it is the working copy.
        attachments_.Record(id, {{}, workingCopy});
    } else {
        workingCopy = attachments_.FreePathFor(Text(name));
        // Without an overwrite option the copy fails if the target exists, so another attachment's
        // working copy is not replaced.
        std::filesystem::copy_file(source, workingCopy, std::filesystem::copy_options::none, error);
        if (error)
            return E_FAIL; // nothing is recorded for a copy that failed
        attachments_.Record(id, {source, workingCopy});
    }
    struct stat status {};
    if (stat(workingCopy.c_str(), &status) == 0) {
        // File times count 100-nanosecond steps from 1601; the creation time is the last status change here.
        constexpr std::uint64_t kUnixEpoch = 116444736000000000ull;
        // One second after the Unix epoch gives 116444736000000000 + 10000000 =
        // 116444736010000000; 500 nanoseconds add 5 steps.
        const auto fileTime = [](const timespec& time) {
            return kUnixEpoch + std::uint64_t(time.tv_sec) * 10000000ull + std::uint64_t(time.tv_nsec) / 100;
        };
        if (HRESULT hr = attachment->put_TimeModified(fileTime(status.st_mtim)); FAILED(hr))
            return hr;
        if (HRESULT hr = attachment->put_TimeCreated(fileTime(status.st_ctim)); FAILED(hr))
            return hr;
        attachment->put_FileSize(LONG(std::uint32_t(status.st_size)));
    }
    return S_OK;
}

HRESULT RuxXmlAdapter::OpenAttachment(LONG taskId, LONG index)
{
    CComPtr<IAttachment> attachment;
    std::wstring id;
    if (HRESULT hr = FindAttachment(taskId, index, attachment, id); FAILED(hr))
        return hr;
    // An ID without a record opens nothing, and the call still returns S_OK.
    if (const AttachmentStore::Entry* entry = attachments_.Find(id))
        LaunchFile(entry->file);
    return S_OK;
}

HRESULT RuxXmlAdapter::RenameAttachment(LONG taskId, LONG index, BSTR newName)
{
    CComPtr<IAttachment> attachment;
    std::wstring id;
    if (HRESULT hr = FindAttachment(taskId, index, attachment, id); FAILED(hr))
        return hr;
    attachments_.Rename(id, Text(newName));
    return S_OK;
}

HRESULT RuxXmlAdapter::AttachmentSaveAs(LONG taskId, LONG index, BSTR path)
{
    CComPtr<IAttachment> attachment;
    std::wstring id;
    if (HRESULT hr = FindAttachment(taskId, index, attachment, id); FAILED(hr))
        return hr;
    attachments_.SaveCopy(id, PathFromWide(Text(path)));
    return S_OK;
}

// The ID is looked up in the task's list, so the call has to come while the attachment is still
// there.
HRESULT RuxXmlAdapter::DeleteAttachment(LONG taskId, LONG index)
{
    CComPtr<IAttachment> attachment;
    std::wstring id;
    if (HRESULT hr = FindAttachment(taskId, index, attachment, id); FAILED(hr))
        return hr;
    attachments_.Remove(id);
    return S_OK;
}

} // namespace rux::xmladapter
