/*
 * Keeps a task's attachments in memory and answers the calls the dialogs make, without touching a
 * file. The list hands its log to each attachment it creates, so the actions on both end up in one
 * sequence that a test can compare as a whole. SetLog therefore has to come before the first
 * Append, since an attachment keeps the log it was given.
 */
#include "app/taskui/attachments/tests/FakeAttachments.h"

#include "platform/oleaut/text/Bstr.h"

namespace rux::taskui::testing {

namespace {

// A null BSTR counts as an empty string. The length comes from the BSTR itself, so a null
// character inside the text does not cut it short.
std::wstring Text(BSTR text)
{
    return text == nullptr ? std::wstring() : std::wstring(text, SysStringLen(text));
}

} // namespace

void FakeAttachment::Set(std::shared_ptr<FakeLog> log, std::wstring name, LONG size, ULONGLONG modified)
{
    log_ = std::move(log);
    name_ = std::move(name);
    size_ = size;
    modified_ = modified;
}

// Records first and decides afterwards, so a failed call is in the log too.
HRESULT FakeAttachment::Record(const std::wstring& call)
{
    log_->calls.push_back(call);
    return log_->Fails(call) ? E_FAIL : S_OK;
}

HRESULT FakeAttachment::get_FileName(BSTR* fileName)
{
    // Can be made to fail but is not recorded: filling the rows would otherwise mix name reads
    // into the actions that the tests compare.
    if (log_->Fails(L"Name " + name_))
        return E_FAIL;
    *fileName = SysAllocString(name_.c_str());
    return S_OK;
}

HRESULT FakeAttachment::get_TimeModified(ULONGLONG* time)
{
    *time = modified_;
    return S_OK;
}

HRESULT FakeAttachment::get_FileSize(LONG* size)
{
    *size = size_;
    return S_OK;
}

HRESULT FakeAttachment::get_ID(BSTR* id)
{
    *id = SysAllocString(name_.c_str());
    return S_OK;
}

HRESULT FakeAttachment::Open()
{
    return Record(L"Open " + name_);
}

HRESULT FakeAttachment::SaveAs(BSTR path)
{
    return Record(L"SaveAs " + name_ + L" " + Text(path));
}

HRESULT FakeAttachment::Rename(BSTR newName)
{
    // The call text is built while name_ still holds the old name, which changes on success alone.
    const HRESULT result = Record(L"Rename " + name_ + L" " + Text(newName));
    if (SUCCEEDED(result))
        name_ = Text(newName);
    return result;
}

void FakeAttachments::Append(const std::wstring& name, LONG size, ULONGLONG modified)
{
    CComPtr<FakeAttachment> attachment;
    CreateComObject<FakeAttachment>(IAttachment::iid, reinterpret_cast<void**>(&attachment));
    attachment->Set(log_, name, size, modified);
    items_.push_back(attachment);
}

std::vector<std::wstring> FakeAttachments::Names() const
{
    std::vector<std::wstring> names;
    for (const auto& item : items_)
        names.push_back(item->Name());
    return names;
}

// The caller receives a reference of its own. The failing text matches by prefix, so "Item 1"
// refuses index 10 as well.
HRESULT FakeAttachments::Item(LONG index, IAttachment** attachment)
{
    if (index < 0 || std::size_t(index) >= items_.size() || log_->Fails(L"Item " + std::to_wstring(index)))
        return E_INVALIDARG;
    *attachment = items_[std::size_t(index)];
    (*attachment)->AddRef();
    return S_OK;
}

HRESULT FakeAttachments::get_Count(LONG* count)
{
    *count = LONG(items_.size());
    return S_OK;
}

HRESULT FakeAttachments::Add(BSTR path, BSTR displayName, IAttachment** attachment)
{
    const std::wstring call = L"Add " + Text(path) + L" " + Text(displayName);
    log_->calls.push_back(call);
    if (log_->Fails(call))
        return E_FAIL;
    // Twice the default size, which tells an added attachment from the initial ones. The path is
    // not opened.
    Append(Text(displayName), 2048);
    return Item(LONG(items_.size() - 1), attachment);
}

HRESULT FakeAttachments::Remove(LONG index)
{
    log_->calls.push_back(L"Remove " + std::to_wstring(index));
    if (log_->Fails(L"Remove " + std::to_wstring(index)) || index < 0 || std::size_t(index) >= items_.size())
        return E_FAIL;
    // Later attachments move down by one, so a caller removing several has to adjust its indices.
    items_.erase(items_.begin() + index);
    return S_OK;
}

CComPtr<FakeAttachments> MakeAttachments(std::shared_ptr<FakeLog> log, const std::vector<std::wstring>& names)
{
    CComPtr<FakeAttachments> list;
    CreateComObject<FakeAttachments>(IAttachments::iid, reinterpret_cast<void**>(&list));
    list->SetLog(std::move(log));
    for (const std::wstring& name : names)
        list->Append(name);
    return list;
}

} // namespace rux::taskui::testing
