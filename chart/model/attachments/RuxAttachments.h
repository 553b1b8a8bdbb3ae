#pragma once
// The attachment list of one task. It lives inside its task: AddRef and
// Release go to the task, and the task deletes it when it dies. Changes are
// not recorded for undo; each is announced to the chart control's attachment
// sink and then to the task (tpAttachments).
//
// A task holds it as a member, made with its own IUnknown and itself as host;
// Create makes one apart, for owners that keep it by pointer. The list counts
// the references clients hold to it besides: when the last one goes while the
// list is empty, it tells the host, which may let go of it.

#include "chart/model/attachments/IAttachmentsHost.h"
#include "chart/model/attachments/RuxAttachment.h"

#include <memory>
#include <vector>

namespace rux::model {

class RuxAttachments : public ComEmbeddedObject<DispatchImpl<IAttachments>> {
public:
    // The list of the task whose IUnknown is outer.
    RuxAttachments(IUnknown* outer, IAttachmentsHost* host);
    // The same, made apart; null when out of memory.
    static std::unique_ptr<RuxAttachments> Create(IUnknown* outer, IAttachmentsHost* host);
    // Detaches every attachment, so attachments that clients still hold fail their actions.
    ~RuxAttachments() override;

    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT get__NewEnum(IUnknown** enumerator) override;
    HRESULT Item(LONG index, IAttachment** attachment) override;
    HRESULT get_Count(LONG* count) override;
    // Appends a new attachment named displayName (a plain file name, else
    // E_INVALIDARG); E_FAIL when the task is in no tree. When the sink refuses
    // the new attachment, it is taken out again and the sink's answer returned.
    HRESULT Add(BSTR filePath, BSTR displayName, IAttachment** attachment) override;
    // Announces the deletion, then drops the attachment; E_INVALIDARG out of range.
    HRESULT Remove(LONG index) override;
    // Removes the first attachment whose ID equals the text exactly; S_FALSE when none does.
    HRESULT RemoveByID(BSTR id) override;
    // The per-user attachments folder, created when missing.
    HRESULT get_TempFolder(BSTR* folder) override;

    // The position of the attachment in the list; -1 when it is not in it.
    LONG IndexOf(const RuxAttachment* attachment) const;
    LONG TaskId() const;

private:
    // Takes the attachment out of the list without announcing it.
    void Drop(const RuxAttachment* attachment);

    IAttachmentsHost* host_;
    ULONG clientReferences_ = 0;
    std::vector<CComPtr<RuxAttachment>> attachments_;
};

} // namespace rux::model
