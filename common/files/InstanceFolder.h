#pragma once
// A working folder of one running instance's own, "<pid>-<n>" below a folder
// that every running instance shares: what one instance leaves there is never
// deleted by another. Names for files in it come from display names and never
// leave it.

#include <filesystem>
#include <map>
#include <string>

namespace rux::files {
class NewFile;
}

namespace rux::common {

class InstanceFolder {
public:
    // shared: the folder below the per-user attachments folder the instance
    // folder goes into ("Open", "Export").
    explicit InstanceFolder(std::wstring shared);
    ~InstanceFolder(); // removes the folder when it is empty: files of others stay
    InstanceFolder(const InstanceFolder&) = delete;
    InstanceFolder& operator=(const InstanceFolder&) = delete;

    // The folder, created when missing.
    const std::filesystem::path& Path();

    // A path in the folder for a display name that no file has yet: only the
    // name's last component is used, and names such as "." or ".." are replaced.
    std::filesystem::path FreePathFor(const std::wstring& displayName);
    // Creates a new file in the folder for a display name, as FreePathFor names
    // it, with nothing that stands at a name (a link planted since) opened or
    // written through: a taken name moves on to the next. Its path, or an empty
    // path when no file could be made.
    std::filesystem::path CreateFreeFile(const std::wstring& displayName, files::NewFile& file);

private:
    std::wstring shared_;
    std::filesystem::path folder_;
    // Per file name, the number its next numbered name tries first.
    std::map<std::string, int> nextNumbers_;
};

// Removes the instance folders below the shared folder ("Open", "Export") of
// processes that no longer run, with what they hold; the folders of running
// processes, this one's included, stay.
void RemoveAbandonedInstanceFolders(const std::wstring& shared);

// The name as a plain file name: its part after the last "/" or "\"; "attachment" for an empty, "." or ".." name.
std::wstring SafeFileName(const std::wstring& displayName);

} // namespace rux::common
