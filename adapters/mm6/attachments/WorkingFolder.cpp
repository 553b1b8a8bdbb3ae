#include "adapters/mm6/attachments/WorkingFolder.h"

#include "common/files/AttachmentFiles.h"
#include "common/files/PlainFileName.h"
#include "common/files/WidePath.h"

using rux::common::DeleteFolderFiles;
using rux::common::GetUserAttachmentsFolder;
using rux::common::IsPlainFileName;
using rux::common::PathFromWide;
using rux::common::RemoveAbandonedInstanceFolders;
using rux::common::WideFromPath;

namespace fs = std::filesystem;

namespace rux::mm6adapter {

fs::path WorkingFile(AdapterState& state, const std::wstring& attachmentId)
{
    if (!IsPlainFileName(attachmentId))
        return {};
    return state.attachmentsFolder.Path() / PathFromWide(attachmentId);
}

void EmptyWorkingFolder(AdapterState& state)
{
    // Files lying directly in the shared folder belong to no running instance.
    DeleteFolderFiles(GetUserAttachmentsFolder());
    DeleteFolderFiles(WideFromPath(state.attachmentsFolder.Path()));
    RemoveAbandonedInstanceFolders(L"Open");
}

} // namespace rux::mm6adapter
