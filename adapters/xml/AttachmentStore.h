#pragma once
// The working copies of the open document's attachments, one file per
// attachment ID, kept in a folder of this adapter's own below the per-user
// attachments folder: another adapter (a second program, or the template
// export's connection) never deletes them.

#include "common/files/InstanceFolder.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rux::xmladapter {

class AttachmentStore {
public:
    struct Entry {
        std::filesystem::path source; // the file the user attached; empty when restored from a document
        std::filesystem::path file;   // the working copy
    };

    AttachmentStore();
    ~AttachmentStore(); // deletes every working copy and the adapter's folder
    AttachmentStore(const AttachmentStore&) = delete;
    AttachmentStore& operator=(const AttachmentStore&) = delete;

    // The adapter's folder, created when missing.
    const std::filesystem::path& Folder();
    // Deletes the files lying directly in the shared attachments folder (left
    // by earlier runs) and those in this adapter's folder that it does not hold.
    void Clean();

    // A path in the folder for a display name that no file has yet: only the
    // name's last component is used, and names such as "." or ".." are replaced.
    std::filesystem::path FreePathFor(const std::wstring& displayName);

    void Record(const std::wstring& id, Entry entry);
    const Entry* Find(const std::wstring& id) const;
    // Moves the working copy to a free path for the new name.
    bool Rename(const std::wstring& id, const std::wstring& newName);
    // Deletes the working copy and forgets the entry.
    void Remove(const std::wstring& id);
    // Copies the working copy to the path, replacing a file there.
    bool SaveCopy(const std::wstring& id, const std::filesystem::path& target) const;
    bool ReadBytes(const std::wstring& id, std::vector<std::uint8_t>& bytes) const;

private:
    rux::common::InstanceFolder folder_;
    std::map<std::wstring, Entry> entries_;
};

// The bytes of the regular files below the folder, all levels down.
std::uintmax_t FolderFilesBytes(const std::filesystem::path& folder);

} // namespace rux::xmladapter
