/*
 * Holds an attachment's details and turns opening, saving, renaming and deleting into calls on the
 * sink, which names the attachment by task ID and list position. Neither number is stored: both
 * are asked of the owning list at each call, so they stay right when earlier attachments go.
 * Attach sets owner and sink together and Detach clears both, so a null sink means that the
 * attachment is in no list.
 */
#include "chart/model/attachments/RuxAttachment.h"

#include "chart/model/attachments/AttachmentName.h"
#include "chart/model/attachments/RuxAttachments.h"
#include "chart/model/core/IAttachmentsSink.h"
#include "platform/com/interfaces/Guid.h"
#include "platform/oleaut/text/Bstr.h"

namespace rux::model {

namespace {

// A copy of the whole text, embedded zeros included; null stays null.
HRESULT CopyText(BSTR text, CComBSTR& copy)
{
    // Length -1 marks a null text, while an empty text has length 0 and still gets a string of its
    // own; that keeps the two apart.
    CComBSTR made(text != nullptr ? int(SysStringLen(text)) : -1, text);
    if (text != nullptr && !made)
        return E_OUTOFMEMORY;
    // Replaced only after the copy succeeded, so running out of memory leaves the old text in
    // place.
    copy = std::move(made);
    return S_OK;
}

template <class T>
HRESULT ReadValue(T value, T* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = value;
    return S_OK;
}

} // namespace

HRESULT RuxAttachment::get_FileName(BSTR* fileName)
{
    if (fileName == nullptr)
        return E_POINTER;
    return fileName_.CopyTo(fileName);
}

HRESULT RuxAttachment::put_FileName(BSTR fileName)
{
    // Unlike Rename, this changes the stored name without telling the sink.
    if (!IsSafeAttachmentName(fileName))
        return E_INVALIDARG;
    return CopyText(fileName, fileName_);
}

HRESULT RuxAttachment::get_TimeModified(ULONGLONG* time)
{
    return ReadValue(timeModified_, time);
}

HRESULT RuxAttachment::put_TimeModified(ULONGLONG time)
{
    timeModified_ = time;
    return S_OK;
}

HRESULT RuxAttachment::get_FileSize(LONG* size)
{
    return ReadValue(fileSize_, size);
}

HRESULT RuxAttachment::put_FileSize(LONG size)
{
    fileSize_ = size;
    return S_OK;
}

HRESULT RuxAttachment::get_TimeCreated(ULONGLONG* time)
{
    return ReadValue(timeCreated_, time);
}

HRESULT RuxAttachment::put_TimeCreated(ULONGLONG time)
{
    timeCreated_ = time;
    return S_OK;
}

HRESULT RuxAttachment::get_ID(BSTR* id)
{
    if (id == nullptr)
        return E_POINTER;
    return id_.CopyTo(id);
}

HRESULT RuxAttachment::Open()
{
    if (sink_ == nullptr)
        return E_FAIL;
    return sink_->OpenAttachment(TaskId(), Index());
}

HRESULT RuxAttachment::SaveAs(BSTR path)
{
    if (sink_ == nullptr)
        return E_FAIL;
    // SysStringLen gives 0 for null as well, so this refuses both a null and an empty path.
    if (SysStringLen(path) == 0)
        return E_INVALIDARG;
    return sink_->AttachmentSaveAs(TaskId(), Index(), path);
}

HRESULT RuxAttachment::Rename(BSTR newName)
{
    if (sink_ == nullptr)
        return E_FAIL;
    if (!IsSafeAttachmentName(newName))
        return E_INVALIDARG;
    // Copied before the sink is asked: once the sink has agreed, nothing can fail any more and
    // leave the old name stored here.
    CComBSTR renamed;
    if (HRESULT hr = CopyText(newName, renamed); FAILED(hr))
        return hr;
    if (HRESULT hr = sink_->RenameAttachment(TaskId(), Index(), newName); FAILED(hr))
        return hr;
    fileName_ = std::move(renamed);
    return S_OK;
}

HRESULT RuxAttachment::Initialize(BSTR sourcePath, BSTR displayName)
{
    if (!IsSafeAttachmentName(displayName))
        return E_INVALIDARG;
    GUID identity;
    if (HRESULT hr = CoCreateGuid(&identity); FAILED(hr))
        return hr;
    // The braced text form of a GUID has 38 characters, plus one for the closing zero.
    OLECHAR idText[39];
    StringFromGUID2(identity, idText, 39);
    CComBSTR id(idText);
    if (!id)
        return E_OUTOFMEMORY;
    if (HRESULT hr = CopyText(displayName, fileName_); FAILED(hr))
        return hr;
    if (HRESULT hr = CopyText(sourcePath, sourcePath_); FAILED(hr))
        return hr;
    // Stored last, so a failed call leaves the ID as it was, though the file name may already be
    // the new one.
    id_ = std::move(id);
    return S_OK;
}

void RuxAttachment::Attach(RuxAttachments* owner, IAttachmentsSink* sink) noexcept
{
    owner_ = owner;
    sink_ = sink;
}

void RuxAttachment::Detach() noexcept
{
    owner_ = nullptr;
    sink_ = nullptr;
}

void RuxAttachment::NotifyDelete()
{
    // Has to run before Detach, which clears the sink and the owner that supply the call and its
    // arguments.
    if (sink_ != nullptr)
        sink_->DeleteAttachment(TaskId(), Index());
}

LONG RuxAttachment::TaskId() const
{
    return owner_ != nullptr ? owner_->TaskId() : -1;
}

LONG RuxAttachment::Index() const
{
    return owner_ != nullptr ? owner_->IndexOf(this) : -1;
}

} // namespace rux::model
