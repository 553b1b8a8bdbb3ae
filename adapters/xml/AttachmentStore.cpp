/*
 * Maps attachment IDs to working files and keeps the map and the disk in step. Paths come from
 * FreePathFor, the caller puts a file there and hands it over with Record, and from then on the
 * store deletes it on Remove or in its destructor. Lookups of an unknown ID return null or false
 * and change nothing.
 */
#include "adapters/xml/AttachmentStore.h"

#include "common/files/AttachmentFiles.h"
#include "common/files/WidePath.h"
#include "platform/files/NewFile.h"
#include "platform/files/WholeFile.h"
#include "platform/zip/ZipReader.h"

#include <set>
#include <system_error>

using rux::common::DeleteFolderFiles;
using rux::common::GetUserAttachmentsFolder;
using rux::files::MakeWritableAndDelete;

namespace fs = std::filesystem;

namespace rux::xmladapter {

std::uintmax_t FolderFilesBytes(const fs::path& folder)
{
    // Stays 0 for a folder that cannot be opened, since the iterator then starts at its end.
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder, error))
        if (item.is_regular_file(error))
            bytes += item.file_size(error);
    return bytes;
}

AttachmentStore::AttachmentStore() : folder_(L"Open") {}

AttachmentStore::~AttachmentStore()
{
    for (const auto& [id, entry] : entries_)
        MakeWritableAndDelete(entry.file);
    entries_.clear(); // the folder itself goes with folder_, when empty
}

const fs::path& AttachmentStore::Folder()
{
    return folder_.Path();
}

void AttachmentStore::Clean()
{
    DeleteFolderFiles(GetUserAttachmentsFolder());
    rux::common::RemoveAbandonedInstanceFolders(L"Open");
    // The files of current entries are collected first, so cleaning is possible while a document
    // is open.
    std::set<fs::path> held;
    for (const auto& [id, entry] : entries_)
        held.insert(entry.file);
    std::error_code error;
    for (const fs::directory_entry& item : fs::directory_iterator(Folder(), error))
        if (item.is_regular_file(error) && held.count(item.path()) == 0)
            MakeWritableAndDelete(item.path());
}

fs::path AttachmentStore::FreePathFor(const std::wstring& displayName)
{
    return folder_.FreePathFor(displayName);
}

void AttachmentStore::Record(const std::wstring& id, Entry entry)
{
    // Recording an ID again replaces its entry without touching the earlier file, which then no
    // longer counts as held when Clean runs.
    entries_[id] = std::move(entry);
}

const AttachmentStore::Entry* AttachmentStore::Find(const std::wstring& id) const
{
    // The pointer leads into the map, so it is good only until that entry is removed.
    const auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : &found->second;
}

bool AttachmentStore::Rename(const std::wstring& id, const std::wstring& newName)
{
    const auto found = entries_.find(id);
    if (found == entries_.end())
        return false;
    // A free path is needed because a rename would replace a file already there, perhaps another
    // attachment's. The entry is changed only after the move succeeded, so it keeps naming a file
    // that exists.
    const fs::path target = FreePathFor(newName);
    std::error_code error;
    fs::rename(found->second.file, target, error);
    if (error)
        return false;
    found->second.file = target;
    return true;
}

void AttachmentStore::Remove(const std::wstring& id)
{
    const auto found = entries_.find(id);
    if (found == entries_.end())
        return;
    MakeWritableAndDelete(found->second.file);
    entries_.erase(found);
}

bool AttachmentStore::SaveCopy(const std::wstring& id, const fs::path& target) const
{
    const Entry* entry = Find(id);
    if (entry == nullptr)
        return false;
    std::error_code error;
    fs::copy_file(entry->file, target, fs::copy_options::overwrite_existing, error);
    return !error;
}

bool AttachmentStore::ReadBytes(const std::wstring& id, std::vector<std::uint8_t>& bytes) const
{
    const Entry* entry = Find(id);
    if (entry == nullptr)
        return false;
    // The bytes become one package entry or one embedded value: an entry's bound.
    return bool(rux::files::ReadWholeFile(entry->file, bytes, rux::zip::ZipReader::kDefaultMaxEntrySize));
}

} // namespace rux::xmladapter
