#pragma once
// How the document reader keeps to the documents' bounds: anything past a
// bound is refused with a message that names it, before memory or disk is
// spent on it.

#include "common/files/DocumentBounds.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace rux::zip {
class ZipReader;
}

namespace rux::xmladapter {

using rux::common::kMaxAttachmentBytes;
using rux::common::kMaxDocumentBytes;
using rux::common::kMaxInflationRatio;
using rux::common::kMaxPackageBytes;
using rux::common::kMaxPercent;
using rux::common::kMaxTaskDepth;
using rux::common::kMaxTextLength;
using rux::common::kSmallPackageAllowance;
using rux::common::PackageBudget;

// Sets the package's bounds for one open.
void BoundPackage(rux::zip::ZipReader& package);
// The message for a read the package refused at one of its bounds; empty when no bound was met.
std::wstring PackageBoundText(const rux::zip::ZipReader& package);

// The messages of the reader's own bounds.
std::wstring DocumentTooLargeText();
std::wstring TextTooLongText();
std::wstring TooDeepText();
std::wstring AttachmentsTooLargeText();
// The same bounds met while saving: what would not be read back is not written.
std::wstring SavedDocumentTooLargeText();
std::wstring SavedAttachmentsTooLargeText();

} // namespace rux::xmladapter
