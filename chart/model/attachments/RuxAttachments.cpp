/*
 * Keeps a task's attachments in order and announces each change to the control's sink and then to
 * the host. The sink is told a position, so an attachment must be in the list while the sink hears
 * of it: Add appends before its call, and Remove drops after it. Client references are counted
 * here besides being passed to the owner; when the last one goes and the list is empty, the host
 * may delete the list. Add and Remove therefore hold a reference to the list while they call out.
 */
#include "chart/model/attachments/RuxAttachments.h"

#include "chart/model/core/IAttachmentsSink.h"
#include "common/files/AttachmentFiles.h"
#include "platform/dispatch/EnumVariant.h"
#include "platform/oleaut/text/VarCompare.h"

#include <algorithm>
#include <new>

using rux::common::GetUserAttachmentsFolder;

namespace rux::model {

std::unique_ptr<RuxAttachments> RuxAttachments::Create(IUnknown* outer, IAttachmentsHost* host)
{
    return std::unique_ptr<RuxAttachments>(new (std::nothrow) RuxAttachments(outer, host));
}

RuxAttachments::RuxAttachments(IUnknown* outer, IAttachmentsHost* host) : ComEmbeddedObject(outer), host_(host) {}

RuxAttachments::~RuxAttachments()
{
    // Clients may hold attachments longer than the list lives, and their plain owner pointer would
    // then point at nothing.
    for (const CComPtr<RuxAttachment>& attachment : attachments_)
        attachment->Detach();
}

ULONG RuxAttachments::AddRef()
{
    ++clientReferences_;
    return ComEmbeddedObject::AddRef();
}

ULONG RuxAttachments::Release()
{
    // Read before the host is called: this object may be deleted in that call, and the reference
    // on the owner must still be given back.
    IUnknown* owner = Owner();
    if (--clientReferences_ == 0 && attachments_.empty())
        host_->AttachmentsUnused(); // the list may be gone from here on
    return owner->Release();
}

HRESULT RuxAttachments::get__NewEnum(IUnknown** enumerator)
{
    return CreateDispatchEnumerator(attachments_, enumerator);
}

HRESULT RuxAttachments::Item(LONG index, IAttachment** attachment)
{
    if (attachment == nullptr)
        return E_POINTER;
    *attachment = nullptr;
    if (index < 0 || std::size_t(index) >= attachments_.size())
        return E_INVALIDARG;
    return CComPtr<IAttachment>(attachments_[std::size_t(index)]).CopyTo(attachment);
}

HRESULT RuxAttachments::get_Count(LONG* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = LONG(attachments_.size());
    return S_OK;
}

HRESULT RuxAttachments::Add(BSTR filePath, BSTR displayName, IAttachment** attachment)
{
    if (attachment == nullptr)
        return E_POINTER;
    *attachment = nullptr;
    // Held over the call: a client that reads and releases the list while it hears of the change
    // must not see it go while it is still in use here.
    CComPtr<IAttachments> self(this);
    CComPtr<RuxAttachment> added = MakeComObject<RuxAttachment>();
    if (!added)
        return E_OUTOFMEMORY;
    IAttachmentsSink* sink = host_->AttachmentsSink();
    if (sink == nullptr)
        return E_FAIL;
    // Comes before the list is touched, so a refused name leaves nothing to undo.
    if (HRESULT hr = added->Initialize(filePath, displayName); FAILED(hr))
        return hr;
    // Appended and attached before the sink is called, so that the sink can look the attachment up
    // by index. In a list of two, the new one is announced at index 2.
    attachments_.push_back(added);
    added->Attach(this, sink);
    if (HRESULT hr = sink->AddAttachment(TaskId(), IndexOf(added), filePath, displayName); FAILED(hr)) {
        // The control kept no copy of the file: the attachment would name nothing.
        Drop(added);
        return hr;
    }
    host_->AttachmentsChanged();
    return CComPtr<IAttachment>(added).CopyTo(attachment);
}

HRESULT RuxAttachments::Remove(LONG index)
{
    if (index < 0 || std::size_t(index) >= attachments_.size())
        return E_INVALIDARG;
    // Held here: the sink may look at the list while it hears of the deletion.
    CComPtr<IAttachments> self(this);
    CComPtr<RuxAttachment> removed = attachments_[std::size_t(index)];
    removed->NotifyDelete();
    // Drop finds the attachment by pointer and not by the index passed in, so a list that changed
    // during the announcement does not lose the wrong one.
    Drop(removed);
    host_->AttachmentsChanged();
    return S_OK;
}

HRESULT RuxAttachments::RemoveByID(BSTR id)
{
    for (std::size_t i = 0; i < attachments_.size(); ++i)
        if (VarBstrCmp(attachments_[i]->Id(), id, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ)
            return Remove(LONG(i));
    // S_FALSE is a success code, so a caller that tests only with SUCCEEDED does not notice that
    // nothing was removed.
    return S_FALSE;
}

HRESULT RuxAttachments::get_TempFolder(BSTR* folder)
{
    if (folder == nullptr)
        return E_POINTER;
    *folder = nullptr;
    std::wstring path = GetUserAttachmentsFolder();
    if (path.empty())
        return E_FAIL;
    // Owns the text until Detach hands it to the caller, who then has to free it.
    CComBSTR text(path);
    if (!text)
        return E_OUTOFMEMORY;
    *folder = text.Detach();
    return S_OK;
}

LONG RuxAttachments::IndexOf(const RuxAttachment* attachment) const
{
    // Compares object identity, not IDs. The position holds only until the list changes: the third
    // attachment is at 2, and at 1 once the first is gone.
    auto found = std::find_if(attachments_.begin(), attachments_.end(),
                              [attachment](const CComPtr<RuxAttachment>& held) { return held == attachment; });
    return found == attachments_.end() ? -1 : LONG(found - attachments_.begin());
}

LONG RuxAttachments::TaskId() const
{
    return host_->AttachmentsTaskId();
}

void RuxAttachments::Drop(const RuxAttachment* attachment)
{
    auto found = std::find_if(attachments_.begin(), attachments_.end(),
                              [attachment](const CComPtr<RuxAttachment>& held) { return held == attachment; });
    if (found == attachments_.end())
        return;
    // Takes over the list's reference before the erase, so the object is still alive for Detach
    // even when no one else holds it.
    CComPtr<RuxAttachment> dropped = std::move(*found);
    attachments_.erase(found);
    dropped->Detach();
}

} // namespace rux::model
