#pragma once
// Attachment file helpers: the per-user attachments folder, emptying a
// folder, file sizes for display and file times of attachments.

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

namespace rux::common {

// "<size> bytes", or KB, MB, GB with one decimal after a comma: a size is
// divided by 1024 while it is above 1024, at most three times (1536 is
// "1,5 KB", 1048576 is "1024 KB"). The decimal mark is always a comma.
std::wstring FormatFileSize(std::uint64_t size);

// The folder "Kestrelway/RuxGanttPro2/Attachments" below the per-user local
// application-data folder, each level created when missing (failures ignored);
// without a trailing separator.
std::wstring GetUserAttachmentsFolder();

// Deletes every file directly in the folder, read-only ones included; folders
// inside it stay, and a missing folder or a failed deletion is no error.
void DeleteFolderFiles(const std::wstring& folder);

// The date as a file time (100-nanosecond steps since 1601-01-01), without a
// time-zone conversion, to the second; 0 for a date outside the OLE range.
std::uint64_t DateToFileTime(DATE date);

} // namespace rux::common
