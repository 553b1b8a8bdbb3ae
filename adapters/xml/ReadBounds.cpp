/*
 * Sets the size limits a package is opened under and words the messages for bounds that were
 * passed, on load and on save. BoundPackage has to run before entries are read; PackageBoundText
 * then turns the bound the package reports into text. The message functions keep no state and put
 * the limits into the adapter's strings through BoundFailure.
 */
#include "adapters/xml/ReadBounds.h"

#include "adapters/xml/XmlAdapterStrings.h"

#include "platform/zip/ZipReader.h"

#include <cwchar>

namespace rux::xmladapter {

namespace {

constexpr std::uint64_t kMegabyte = std::uint64_t(1) << 20;

// The failure, a line feed and the string formatted with the numbers.
std::wstring BoundFailure(unsigned failureId, unsigned stringId, unsigned long long first,
                          unsigned long long second = 0)
{
    wchar_t text[512];
    // The string itself is the format, so its placeholders must suit unsigned long long. A string
    // with one placeholder leaves the second number unused, which the formatting allows.
    std::swprintf(text, std::size(text), AdapterString(stringId).c_str(), first, second);
    return AdapterString(failureId) + L"\n" + text;
}

std::wstring LoadFailure(unsigned stringId, unsigned long long first, unsigned long long second = 0)
{
    return BoundFailure(sLoadFailed, stringId, first, second);
}

} // namespace

void BoundPackage(rux::zip::ZipReader& package)
{
    package.SetMaxEntrySize(kMaxDocumentBytes);
    package.SetMaxTotalSize(PackageBudget(package.ArchiveSize()));
}

std::wstring PackageBoundText(const rux::zip::ZipReader& package)
{
    switch (package.BoundMet()) {
    case rux::zip::ZipBound::None: return {};
    case rux::zip::ZipBound::Entry: return DocumentTooLargeText();
    case rux::zip::ZipBound::Total: break;
    }
    // The budget is worked out again from the archive size to tell which limit applied: at the
    // ceiling the fixed maximum is named, otherwise the ratio and the small-package allowance.
    if (PackageBudget(package.ArchiveSize()) == kMaxPackageBytes)
        return LoadFailure(sPackageCeiling, kMaxPackageBytes / kMegabyte);
    return LoadFailure(sPackageRatio, kMaxInflationRatio, kSmallPackageAllowance / kMegabyte);
}

std::wstring DocumentTooLargeText()
{
    return LoadFailure(sDocumentTooLarge, kMaxDocumentBytes / kMegabyte);
}

std::wstring TextTooLongText()
{
    return LoadFailure(sTextTooLong, kMaxTextLength);
}

std::wstring TooDeepText()
{
    return LoadFailure(sTooDeep, kMaxTaskDepth);
}

std::wstring AttachmentsTooLargeText()
{
    return LoadFailure(sAttachmentsTooLarge, kMaxAttachmentBytes / kMegabyte);
}

std::wstring SavedDocumentTooLargeText()
{
    return BoundFailure(sSaveFailed, sDocumentTooLarge, kMaxDocumentBytes / kMegabyte);
}

std::wstring SavedAttachmentsTooLargeText()
{
    return BoundFailure(sSaveFailed, sAttachmentsTooLarge, kMaxAttachmentBytes / kMegabyte);
}

} // namespace rux::xmladapter
