/*
 * Moves attachments out of a task's list into files and back again for an undo step. KeepOne
 * saves, verifies, removes and only then records an attachment, so every entry in kept_ names a
 * copy that was seen on disk. Restoring works through the entries in the recorded order. This
 * object owns the files it has entries for: a move hands them on, and destruction deletes them.
 */
#include "chart/model/attachments/KeptAttachments.h"

#include "chart/model/attachments/AttachmentName.h"
#include "common/files/UndoAttachmentsFolder.h"
#include "common/files/WidePath.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/Bstr.h"

#include <filesystem>
#include <string_view>
#include <utility>

using rux::common::PathFromWide;
using rux::common::UndoAttachmentsFolder;

namespace rux::model {

namespace {

std::filesystem::path FileSystemPath(BSTR path)
{
    return PathFromWide(std::wstring_view(path != nullptr ? path : L"", SysStringLen(path)));
}

bool FileExists(BSTR path)
{
    // The overloads with an error code do not throw; a path that cannot be examined counts as
    // missing.
    std::error_code error;
    std::filesystem::path file = FileSystemPath(path);
    return !file.empty() && std::filesystem::is_regular_file(file, error);
}

void DeleteFile(BSTR path)
{
    std::error_code ignored;
    if (std::filesystem::path file = FileSystemPath(path); !file.empty())
        std::filesystem::remove(file, ignored);
}

} // namespace

// The source is left empty, so its destructor deletes no file that now belongs to this object.
KeptAttachments::KeptAttachments(KeptAttachments&& other) noexcept : kept_(std::exchange(other.kept_, {})) {}

KeptAttachments& KeptAttachments::operator=(KeptAttachments&& other) noexcept
{
    if (this != &other) {
        // Deleted before kept_ is replaced, since their paths are recorded nowhere else.
        DeleteUndoAttachmentCopies();
        kept_ = std::exchange(other.kept_, {});
    }
    return *this;
}

KeptAttachments::~KeptAttachments()
{
    DeleteUndoAttachmentCopies();
}

void KeptAttachments::KeepAttachmentForUndo(ITask* task)
{
    kept_.clear();
    CComPtr<IAttachments> attachments;
    if (task != nullptr && SUCCEEDED(task->get_Attachments(&attachments)) && attachments)
        KeepAttachmentForUndo(attachments);
}

void KeptAttachments::KeepAttachmentForUndo(IAttachments* attachments)
{
    // Copies named by an earlier list belong to a walk that already ended; they are left alone.
    kept_.clear();
    LONG count = 0;
    if (attachments == nullptr || FAILED(attachments->get_Count(&count)) || count == 0)
        return;
    std::wstring folder = UndoAttachmentsFolder::Path();
    if (folder.empty())
        return;
    // Going backwards, a removal shifts no attachment still to be visited: of three, the indices
    // are 2, 1, 0.
    for (LONG index = count - 1; index >= 0; --index)
        if (!KeepOne(attachments, index, folder))
            return;
}

bool KeptAttachments::KeepOne(IAttachments* attachments, LONG index, const std::wstring& folder)
{
    CComPtr<IAttachment> attachment;
    CComBSTR fileName, id;
    // The copy is named by ID because two attachments may share a display name. The ID becomes
    // part of a path, so it must pass the file name check too.
    if (FAILED(attachments->Item(index, &attachment)) || FAILED(attachment->get_FileName(&fileName)) ||
        FAILED(attachment->get_ID(&id)) || !IsSafeAttachmentName(id))
        return false;
    CComBSTR copyPath(folder + L"/" + std::wstring(id, id.Length()));
    if (!copyPath)
        return false;
    // The control does not always report a copy that failed: the file must be there
    // before the attachment, and with it the control's own copy, goes.
    if (FAILED(attachment->SaveAs(copyPath)) || !FileExists(copyPath))
        return false;
    if (FAILED(attachments->Remove(index))) {
        // The attachment stays on the task and the copy gets no entry, so nothing would delete the
        // file later.
        DeleteFile(copyPath);
        return false;
    }
    kept_.push_back({std::move(fileName), std::move(copyPath)});
    return true;
}

void KeptAttachments::RestoreAttachmentsFromUndo(ITask* task)
{
    // With nothing kept the task's list is not asked for: that would make one on a task that has none.
    if (kept_.empty())
        return;
    CComPtr<IAttachments> attachments;
    if (task != nullptr && SUCCEEDED(task->get_Attachments(&attachments)) && attachments)
        RestoreAttachmentsFromUndo(attachments);
}

void KeptAttachments::RestoreAttachmentsFromUndo(IAttachments* attachments)
{
    if (attachments == nullptr)
        return;
    std::size_t restored = 0;
    for (; restored < kept_.size(); ++restored) {
        KeptAttachment& entry = kept_[restored];
        CComPtr<IAttachment> added;
        if (FAILED(attachments->Add(entry.copyPath, entry.fileName, &added)))
            break;
        DeleteFile(entry.copyPath);
    }
    // Only the entries that came back are dropped. With three kept and the second refused,
    // restored is 1 and the last two stay for another try or for deletion.
    kept_.erase(kept_.begin(), kept_.begin() + std::ptrdiff_t(restored));
}

void KeptAttachments::DeleteUndoAttachmentCopies()
{
    for (const KeptAttachment& entry : kept_)
        DeleteFile(entry.copyPath);
    kept_.clear();
}

} // namespace rux::model
