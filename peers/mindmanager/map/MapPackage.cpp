/*
 * Holds one map file as a list of entry names plus pending edits, and loads an entry's bytes only
 * when they are needed. Read takes out the map text and remembers the other names in kept_;
 * AddEntry and DropEntry change only added_ and dropped_ in memory. Lookups and Write combine the
 * three, so an added entry stands before a kept one of its name. Kept bytes stay in source_, which
 * is opened anew for a lookup or a write and must still be there then. A completed Write makes the
 * new file the source and empties both edit lists.
 */
#include "peers/mindmanager/map/MapPackage.h"

#include "peers/mindmanager/map/MapNames.h"
#include "platform/zip/MapPackageBounds.h"
#include "platform/zip/ZipEntryName.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

#include <algorithm>

namespace rux::mindmap {

namespace {

std::wstring Wide(std::string_view text)
{
    return std::wstring(text.begin(), text.end());
}

bool Contains(const std::vector<std::string>& names, std::string_view name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& each) { return zip::EntryNamesEqual(each, name); });
}

// To be asked right after a failed ReadEntry, while the reader still tells what stopped it: the
// size of one entry, the inflated total or, with neither bound met, damage in the data.
std::wstring BoundText(const zip::ZipReader& reader, std::string_view entry)
{
    if (reader.BoundMet() == zip::ZipBound::Entry)
        return L"holds an entry \"" + Wide(entry) + L"\" larger than " + std::to_wstring(reader.MaxEntrySize()) +
               L" bytes";
    if (reader.BoundMet() == zip::ZipBound::Total)
        return L"inflates past " + std::to_wstring(zip::MapPackageTotalBound(reader.ArchiveSize())) +
               L" bytes at entry \"" + Wide(entry) + L"\", more than a map package of its size may hold (" +
               std::to_wstring(zip::kMaxMapInflationRatio) + L" times its size, at least " +
               std::to_wstring(zip::kSmallMapAllowance) + L" bytes, at most " +
               std::to_wstring(zip::kMaxMapPackageBytes) + L" bytes)";
    return L"has a damaged entry \"" + Wide(entry) + L"\" (" + Wide(reader.ErrorText()) + L")";
}

bool OpenBounded(zip::ZipReader& reader, const std::filesystem::path& file)
{
    if (!reader.Open(file))
        return false;
    // The total bound follows from the archive's size, so it is set once the archive is open.
    zip::BoundMapPackage(reader);
    return true;
}

} // namespace

std::wstring MapFileError(const std::filesystem::path& file, std::wstring_view what)
{
    return L"The map \"" + file.wstring() + L"\" " + std::wstring(what) + L".";
}

bool MapPackage::Read(const std::filesystem::path& file, std::vector<std::uint8_t>* document, std::wstring* error)
{
    zip::ZipReader reader;
    if (!reader.Open(file)) {
        *error = MapFileError(file, L"cannot be read as a zip package (" + Wide(reader.ErrorText()) + L")");
        return false;
    }
    std::vector<std::string> names = reader.EntryNames();
    auto found = std::find_if(names.begin(), names.end(),
                              [](const std::string& name) { return zip::EntryNamesEqual(name, kDocumentEntry); });
    if (found == names.end()) {
        *error = MapFileError(file, L"holds no entry \"Document.xml\"");
        return false;
    }
    zip::BoundMapPackage(reader);
    // Comes after the general bounds, so this is the limit on a single entry that holds while the
    // map text is read.
    reader.SetMaxEntrySize(zip::kMaxMapTextBytes);
    if (!reader.ReadEntry(*found, document)) {
        *error = MapFileError(file, BoundText(reader, *found));
        return false;
    }
    // The members change only from here on, so a failed Read leaves the package as it was.
    source_ = file;
    // Keeps the file's own spelling, so a map holding "document.xml" is written back under that
    // name. Copied before the erase, which invalidates found.
    documentEntry_ = *found;
    names.erase(found);
    kept_ = std::move(names);
    added_.clear();
    dropped_.clear();
    return true;
}

bool MapPackage::HasEntry(std::string_view name) const
{
    for (const auto& [added, bytes] : added_)
        if (zip::EntryNamesEqual(added, name))
            return true;
    return !dropped_.contains(std::string(name)) && Contains(kept_, name);
}

bool MapPackage::EntryBytes(std::string_view name, std::vector<std::uint8_t>* bytes, std::wstring* error) const
{
    for (const auto& [added, held] : added_)
        if (zip::EntryNamesEqual(added, name)) {
            *bytes = held;
            return true;
        }
    // An empty source_ is a package that was neither read nor written yet: it has only what was
    // added.
    if (dropped_.contains(std::string(name)) || !Contains(kept_, name) || source_.empty()) {
        *error = L"The map holds no entry \"" + Wide(name) + L"\".";
        return false;
    }
    zip::ZipReader reader;
    if (!OpenBounded(reader, source_) || !reader.ReadEntry(name, bytes)) {
        *error = MapFileError(source_, BoundText(reader, name));
        return false;
    }
    return true;
}

void MapPackage::AddEntry(const std::string& name, std::vector<std::uint8_t> bytes)
{
    // Takes back an earlier drop of the name. A kept entry of the same name stays in kept_, but
    // Write skips it in favour of these bytes.
    dropped_.erase(name);
    added_[name] = std::move(bytes);
}

void MapPackage::DropEntry(std::string_view name)
{
    added_.erase(std::string(name));
    // An added entry is simply forgotten, while a kept one is still in the source file and has to
    // be remembered as dropped.
    if (Contains(kept_, name))
        dropped_.insert(std::string(name));
}

// The target may be the source itself: the kept entries are copied out of source_ before Commit
// puts the new file in place. A failure on the way returns with all members unchanged, so the
// edits are still pending.
bool MapPackage::Write(const std::filesystem::path& file, std::string_view document, std::wstring* error)
{
    zip::ZipWriter writer;
    if (!writer.Create(file)) {
        *error = MapFileError(file, L"cannot be written (" + Wide(writer.ErrorText()) + L")");
        return false;
    }
    std::vector<std::string> written;
    zip::ZipReader reader;
    // A new map has no kept entries and no source to open.
    if (!kept_.empty() && !OpenBounded(reader, source_)) {
        *error = MapFileError(source_, L"cannot be read again to copy its entries");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    for (const std::string& name : kept_) {
        if (dropped_.contains(name) || added_.contains(name))
            continue;
        if (!reader.ReadEntry(name, &bytes) || !writer.AddEntry(name, bytes)) {
            *error = MapFileError(source_, BoundText(reader, name));
            return false;
        }
        written.push_back(name);
    }
    for (const auto& [name, held] : added_) {
        if (!writer.AddEntry(name, held)) {
            *error = MapFileError(file,
                                  L"cannot take the entry \"" + Wide(name) + L"\" (" + Wide(writer.ErrorText()) + L")");
            return false;
        }
        written.push_back(name);
    }
    const auto* text = reinterpret_cast<const std::uint8_t*>(document.data());
    // The map text is the bulk of a large map: deflated at the fastest level.
    if (!writer.AddEntry(documentEntry_, std::span(text, document.size()), zip::Compression::Fastest) ||
        !writer.Commit()) {
        *error = MapFileError(file, L"cannot be written (" + Wide(writer.ErrorText()) + L")");
        return false;
    }
    // The added entries now lie in the file, so their bytes need not be held any longer. The map
    // text is left out of written, or the next Write would store it twice.
    source_ = file;
    kept_ = std::move(written);
    added_.clear();
    dropped_.clear();
    return true;
}

} // namespace rux::mindmap
