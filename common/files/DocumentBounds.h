#pragma once
// The bounds of a document: what the writer may write and every reader of a
// document (the document itself, its autosave and kept-aside copies, the
// clipboard's tasks, templates, older files imported) accepts. They are one
// set, so that whatever the program lets a user write, it reads back.
//
// They are chosen from what a project of a million tasks needs: its
// Document.xml is about 1.2 GB (600 characters a task, written as UTF-16) and
// deflates about 30 to 40 times.

#include "common/files/TaskNestingBound.h"
#include "platform/zip/InflationBudget.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rux::common {

// The document XML inflated or read from a plain file: a million tasks with room for notes.
inline constexpr std::uint64_t kMaxDocumentBytes = std::uint64_t(2) << 30;
// The attachments of one document, all files together.
inline constexpr std::uint64_t kMaxAttachmentBytes = std::uint64_t(2) << 30;
// Everything a package inflates, entries read twice counted twice.
inline constexpr std::uint64_t kMaxPackageBytes = kMaxDocumentBytes + kMaxAttachmentBytes + (std::uint64_t(256) << 20);
// What a package may inflate to, as a multiple of its own size; written
// documents stay far below it.
inline constexpr std::uint64_t kMaxInflationRatio = 256;
// A small package may inflate to this much whatever its size.
inline constexpr std::uint64_t kSmallPackageAllowance = std::uint64_t(16) << 20;
// The most a package may inflate in all: its size times the ratio, at least
// the small allowance, at most the absolute ceiling.
inline std::uint64_t PackageBudget(std::uint64_t packageSize)
{
    return zip::InflationBudget(packageSize, kMaxInflationRatio, kSmallPackageAllowance, kMaxPackageBytes);
}

// A resource's load and an assignment's units, in percent: 0 to this.
inline constexpr long kMaxPercent = 10000;

// The characters of one text value: a name, a note, an attribute's value.
inline constexpr std::size_t kMaxTextLength = std::size_t(1) << 20;

// The characters of a text as a document holds it: line ends are stored as
// line feeds alone, so carriage returns take no room there.
inline std::size_t StoredTextLength(std::wstring_view text)
{
    return text.size() - static_cast<std::size_t>(std::count(text.begin(), text.end(), L'\r'));
}

// Whether a text fits in one text value of a document.
inline bool FitsTextBound(std::wstring_view text)
{
    return text.size() <= kMaxTextLength || StoredTextLength(text) <= kMaxTextLength;
}

} // namespace rux::common
