#include "adapters/xml/AttachmentStore.h"

#include "common/files/AttachmentFiles.h"
#include "common/files/PlainFileName.h"
#include "common/files/WidePath.h"
#include "platform/files/WholeFile.h"
#include "platform/zip/ZipReader.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <system_error>

#include <unistd.h>

using rux::common::DeleteFolderFiles;
using rux::common::GetUserAttachmentsFolder;
using rux::common::PathFromWide;

namespace fs = std::filesystem;

namespace rux::xmladapter {

namespace {

std::atomic<unsigned> storeCounter{0};

void MakeWritableAndDelete(const fs::path& file)
{
    std::error_code error;
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, error);
    fs::remove(file, error);
}

} // namespace

std::wstring SafeFileName(const std::wstring& displayName)
{
    const std::size_t slash = displayName.find_last_of(L"/\\");
    std::wstring name = slash == std::wstring::npos ? displayName : displayName.substr(slash + 1);
    return rux::common::IsPlainFileName(name) ? name : L"attachment";
}

std::uintmax_t FolderFilesBytes(const fs::path& folder)
{
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder, error))
        if (item.is_regular_file(error))
            bytes += item.file_size(error);
    return bytes;
}

AttachmentStore::AttachmentStore() = default;

AttachmentStore::~AttachmentStore()
{
    for (const auto& [id, entry] : entries_)
        MakeWritableAndDelete(entry.file);
    entries_.clear();
    if (!folder_.empty()) {
        std::error_code error;
        fs::remove(folder_, error); // only when empty: files of others stay
    }
}

const fs::path& AttachmentStore::Folder()
{
    if (folder_.empty()) {
        folder_ = PathFromWide(GetUserAttachmentsFolder()) / "Open" /
                  (std::to_string(getpid()) + "-" + std::to_string(storeCounter++));
        std::error_code error;
        fs::create_directories(folder_, error);
    }
    return folder_;
}

void AttachmentStore::Clean()
{
    DeleteFolderFiles(GetUserAttachmentsFolder());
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
    const fs::path wanted = PathFromWide(SafeFileName(displayName));
    const fs::path name = wanted.empty() ? fs::path("attachment") : wanted;
    fs::path candidate = Folder() / name;
    const std::string stem = name.stem().string();
    const std::string extension = name.extension().string();
    // Numbering goes on where the last search for this name stopped, so many files of one
    // name cost one step each, not a walk over all the numbers taken before.
    int& number = nextNumbers_[name.string()];
    number = std::max(number, 2);
    std::error_code error;
    while (fs::exists(candidate, error) || fs::is_symlink(candidate, error))
        candidate = Folder() / (stem + " (" + std::to_string(number++) + ")" + extension);
    return candidate;
}

void AttachmentStore::Record(const std::wstring& id, Entry entry)
{
    entries_[id] = std::move(entry);
}

const AttachmentStore::Entry* AttachmentStore::Find(const std::wstring& id) const
{
    const auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : &found->second;
}

bool AttachmentStore::Rename(const std::wstring& id, const std::wstring& newName)
{
    const auto found = entries_.find(id);
    if (found == entries_.end())
        return false;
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
