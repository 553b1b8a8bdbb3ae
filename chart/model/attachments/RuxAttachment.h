#pragma once
// One file attached to a task: its display name, identity, size and times.
// The model keeps no file; every action is announced to the chart control's
// attachment sink, whose answer is the action's result.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"

#include <string>

namespace rux::model {

class IAttachmentsSink;
class RuxAttachments;

class RuxAttachment : public ComObject<DispatchImpl<IAttachment>> {
public:
    // E_INVALIDARG for a name that is not a plain file name (see IsSafeAttachmentName).
    HRESULT get_FileName(BSTR* fileName) override;
    HRESULT put_FileName(BSTR fileName) override;
    HRESULT get_TimeModified(ULONGLONG* time) override;
    HRESULT put_TimeModified(ULONGLONG time) override;
    HRESULT get_FileSize(LONG* size) override;
    HRESULT put_FileSize(LONG size) override;
    HRESULT get_TimeCreated(ULONGLONG* time) override;
    HRESULT put_TimeCreated(ULONGLONG time) override;
    HRESULT get_ID(BSTR* id) override;
    // Each asks the sink and returns its answer; E_FAIL when the attachment is in no task list.
    HRESULT Open() override;
    HRESULT SaveAs(BSTR path) override;
    // The sink hears the new name first; the name is stored only when it agrees.
    HRESULT Rename(BSTR newName) override;

    // Gives the attachment its names and a new identity; E_INVALIDARG for an unsafe display name.
    HRESULT Initialize(BSTR sourcePath, BSTR displayName);
    // Joins a task's list: the list answers for its task and position, the sink hears the actions.
    void Attach(RuxAttachments* owner, IAttachmentsSink* sink) noexcept;
    // Leaves the list; later actions fail and the position is -1.
    void Detach() noexcept;
    // Announces the removal to the sink while the attachment is still in its list.
    void NotifyDelete();

    const CComBSTR& Id() const noexcept { return id_; }
    const CComBSTR& FileName() const noexcept { return fileName_; }
    const CComBSTR& SourcePath() const noexcept { return sourcePath_; }
    LONG TaskId() const;
    LONG Index() const;

private:
    CComBSTR fileName_;
    CComBSTR sourcePath_;
    LONG fileSize_ = 0;
    ULONGLONG timeModified_ = 0;
    ULONGLONG timeCreated_ = 0;
    IAttachmentsSink* sink_ = nullptr;
    RuxAttachments* owner_ = nullptr;
    CComBSTR id_;
};

} // namespace rux::model
