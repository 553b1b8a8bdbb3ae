#pragma once
// The attachments of a deleted task, kept for undo: before a task leaves the
// tree its attachments are saved as copies in this process's undo folder and
// removed from the task; when the task comes back they are added again from
// the copies, which are then deleted. Copies still kept when the owner (an
// undo unit) dies are deleted with it. Failures stop a walk silently: the
// undo step itself goes on.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/oleaut/text/ComBstr.h"

#include <string>
#include <vector>

namespace rux::model {

class KeptAttachments {
public:
    KeptAttachments() = default;
    KeptAttachments(const KeptAttachments&) = delete;
    KeptAttachments& operator=(const KeptAttachments&) = delete;
    KeptAttachments(KeptAttachments&& other) noexcept;
    KeptAttachments& operator=(KeptAttachments&& other) noexcept;
    ~KeptAttachments();

    // Saves a copy of each attachment, last to first, and removes it from the
    // task. An attachment whose copy was not written stays on the task.
    void KeepAttachmentForUndo(ITask* task);
    void KeepAttachmentForUndo(IAttachments* attachments);
    // Adds the kept attachments back in the order kept (so the last one comes
    // first), each under a new ID, and deletes each copy once its attachment is
    // back; stops at the first refusal, keeping the copies not restored.
    void RestoreAttachmentsFromUndo(ITask* task);
    void RestoreAttachmentsFromUndo(IAttachments* attachments);
    // Deletes every copy still kept and forgets them.
    void DeleteUndoAttachmentCopies();

    std::size_t Count() const noexcept { return kept_.size(); }

private:
    struct KeptAttachment {
        CComBSTR fileName;
        CComBSTR copyPath;
    };
    // Saves and removes the attachment at index; false when the walk must stop.
    bool KeepOne(IAttachments* attachments, LONG index, const std::wstring& folder);

    std::vector<KeptAttachment> kept_;
};

} // namespace rux::model
