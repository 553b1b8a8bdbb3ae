/*
 * Plays the task and the chart control for attachment tests, working on real files. FakeTask makes
 * the list with itself as both owner and host. FileKeepingSink copies each added file into its
 * folder, then renames, saves out and deletes that working copy as the list asks. It finds working
 * copies by attachment ID, because positions shift when attachments are removed. Setting addResult
 * to a failure makes adding fail, and clearing writeCopies makes saving write nothing.
 */
#include "chart/model/attachments/tests/AttachmentTestSupport.h"

#include "platform/base/TextEncoding.h"
#include "platform/oleaut/text/Bstr.h"

#include <fstream>
#include <sstream>
#include <stdlib.h>

namespace rux::model {

FakeTask::FakeTask() : attachments(RuxAttachments::Create(this, this)) {}

HRESULT FakeTask::QueryInterface(REFIID riid, void** object)
{
    // Answers for IUnknown alone; List gets its interface from the attachment list itself.
    if (object == nullptr)
        return E_POINTER;
    *object = riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
    if (*object == nullptr)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

CComPtr<IAttachments> FakeTask::List() const
{
    CComPtr<IAttachments> list;
    attachments->QueryInterface(IID_IAttachments, reinterpret_cast<void**>(&list));
    return list;
}

FileKeepingSink::FileKeepingSink(FakeTask& task, std::filesystem::path folder) : task_(task), folder_(std::move(folder))
{
}

std::wstring FileKeepingSink::IdAt(LONG index) const
{
    CComPtr<IAttachment> attachment;
    CComBSTR id;
    if (FAILED(task_.attachments->Item(index, &attachment)) || FAILED(attachment->get_ID(&id)))
        return {};
    return WideText(id);
}

std::filesystem::path FileKeepingSink::WorkingCopy(LONG index) const
{
    auto found = workingCopies_.find(IdAt(index));
    return found == workingCopies_.end() ? std::filesystem::path() : found->second;
}

HRESULT FileKeepingSink::AddAttachment(LONG, LONG index, BSTR sourcePath, BSTR name)
{
    // A failure set by the test is returned before any file is touched.
    if (FAILED(addResult))
        return addResult;
    std::error_code error;
    if (!std::filesystem::exists(PathOf(sourcePath), error))
        return E_FAIL;
    std::filesystem::path working = folder_ / PathOf(name);
    // Without an overwrite option copy_file refuses an existing target, so adding a second
    // attachment of the same name fails while the first one's working copy is there.
    if (!std::filesystem::copy_file(PathOf(sourcePath), working, error))
        return E_FAIL;
    // The ID can be read here because the list already holds the attachment when it calls the
    // sink.
    workingCopies_[IdAt(index)] = working;
    return S_OK;
}

HRESULT FileKeepingSink::OpenAttachment(LONG, LONG)
{
    return S_OK;
}

HRESULT FileKeepingSink::RenameAttachment(LONG, LONG index, BSTR newName)
{
    auto found = workingCopies_.find(IdAt(index));
    if (found == workingCopies_.end())
        return S_OK;
    std::filesystem::path renamed = folder_ / PathOf(newName);
    std::error_code error;
    // When the rename fails, the entry keeps the old path, where the file still is, and the answer
    // is S_OK all the same.
    std::filesystem::rename(found->second, renamed, error);
    if (!error)
        found->second = renamed;
    return S_OK;
}

HRESULT FileKeepingSink::AttachmentSaveAs(LONG, LONG index, BSTR targetPath)
{
    auto found = workingCopies_.find(IdAt(index));
    // With writeCopies off, no file appears but the call still reports success: the case for which
    // KeepOne looks for the file.
    if (found != workingCopies_.end() && writeCopies) {
        std::error_code ignored;
        std::filesystem::copy_file(found->second, PathOf(targetPath), std::filesystem::copy_options::overwrite_existing,
                                   ignored);
    }
    return S_OK;
}

HRESULT FileKeepingSink::DeleteAttachment(LONG, LONG index)
{
    auto found = workingCopies_.find(IdAt(index));
    if (found != workingCopies_.end()) {
        std::error_code ignored;
        std::filesystem::remove(found->second, ignored);
        workingCopies_.erase(found);
    }
    return S_OK;
}

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the six X's in the buffer it is given, so the pattern must be a writable
    // string. path_ is set only on success, and an empty one tells the destructor to remove
    // nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "rux-attachments-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

std::wstring WideText(BSTR text)
{
    return std::wstring(text != nullptr ? text : L"", SysStringLen(text));
}

std::filesystem::path PathOf(BSTR text)
{
    // Text that cannot be converted to UTF-8 gives an empty path.
    return rux::Utf8FromWide(WideText(text)).value_or(std::string());
}

void WriteTextFile(const std::filesystem::path& path, const std::string& content)
{
    // The temporary stream is closed at the end of the statement, so the file is complete on
    // return.
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadTextFile(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as empty text, not as an error.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace rux::model
