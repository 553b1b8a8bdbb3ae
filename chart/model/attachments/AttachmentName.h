#pragma once
// Attachment display names end up as file names inside the attachments
// folder, so a name that could reach outside that folder is refused.

#include "platform/base/WinTypes.h"

namespace rux::model {

// True for a plain file name: not empty, not "." or "..", and without path
// separators ("/" or "\") or embedded zeros.
bool IsSafeAttachmentName(BSTR name);

} // namespace rux::model
