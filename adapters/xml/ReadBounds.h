#pragma once
// The bounds a document must keep to be read, chosen from what a project of a
// million tasks needs: its Document.xml is about 1.2 GB (600 characters a
// task, written as UTF-16) and deflates about 30 to 40 times. Anything past a
// bound is refused with a message that names it, before memory or disk is
// spent on it.

#include "common/files/TaskNestingBound.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace rux::zip {
class ZipReader;
}

namespace rux::xmladapter {

// The document XML inflated or read from a plain file: a million tasks with room for notes.
constexpr std::uint64_t kMaxDocumentBytes = std::uint64_t(2) << 30;
// The attachments restored by one open, all files together.
constexpr std::uint64_t kMaxAttachmentBytes = std::uint64_t(2) << 30;
// Everything a package inflates, entries read twice counted twice.
constexpr std::uint64_t kMaxPackageBytes = kMaxDocumentBytes + kMaxAttachmentBytes + (std::uint64_t(256) << 20);
// What a package may inflate to, as a multiple of its own size; written
// documents stay far below it.
constexpr std::uint64_t kMaxInflationRatio = 256;
// A small package may inflate to this much whatever its size.
constexpr std::uint64_t kSmallPackageAllowance = std::uint64_t(16) << 20;
// The characters of one text value: a name, a note, an attribute's value.
constexpr std::size_t kMaxTextLength = std::size_t(1) << 20;
// Tasks nested in tasks.
constexpr std::size_t kMaxTaskDepth = rux::common::kMaxTaskDepth;
// A resource's load and an assignment's units, in percent.
constexpr long kMaxPercent = 10000;

// The most the package may inflate in all: its size times the ratio, at least the
// small allowance, at most the absolute ceiling.
std::uint64_t PackageBudget(std::uint64_t packageSize);
// Sets the package's bounds for one open.
void BoundPackage(rux::zip::ZipReader& package);
// The message for a read the package refused at one of its bounds; empty when no bound was met.
std::wstring PackageBoundText(const rux::zip::ZipReader& package);

// The messages of the reader's own bounds.
std::wstring DocumentTooLargeText();
std::wstring TextTooLongText();
std::wstring TooDeepText();
std::wstring AttachmentsTooLargeText();

} // namespace rux::xmladapter
