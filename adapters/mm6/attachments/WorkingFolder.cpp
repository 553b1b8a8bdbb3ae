/*
 * Maps attachment IDs to files in this instance's own folder and clears that folder together with
 * the per-user one.
 */
#include "adapters/mm6/attachments/WorkingFolder.h"

#include "common/files/AttachmentFiles.h"
#include "common/files/PlainFileName.h"
#include "common/files/WidePath.h"

#include <system_error>

using rux::common::DeleteFolderFiles;
using rux::common::GetUserAttachmentsFolder;
using rux::common::IsPlainFileName;
using rux::common::PathFromWide;
using rux::common::WideFromPath;

namespace fs = std::filesystem;

namespace rux::mm6adapter {

fs::path WorkingFile(AdapterState& state, const std::wstring& attachmentId)
{
    // The ID becomes part of a path, so anything but a plain file name gives an empty path.
    // Callers must test for it before using the result as a file.
    if (!IsPlainFileName(attachmentId))
        return {};
    return state.attachmentsFolder.Path() / PathFromWide(attachmentId);
}

void EmptyWorkingFolder(AdapterState& state)
{
    // The per-user folder and this instance's own folder are separate calls, since files can lie
    // directly in either.
    DeleteFolderFiles(GetUserAttachmentsFolder());
    DeleteFolderFiles(WideFromPath(state.attachmentsFolder.Path()));
}

} // namespace rux::mm6adapter
