#pragma once
// The new content of a file, written to a temporary beside it and renamed over
// it once whole: the temporary takes the file's mode and, where the system
// allows, its owner; it is locked while written, so a later save can tell it
// from the leftover of a writer that died; the folder is flushed after the
// rename. A file reached through symbolic links is replaced where the links
// lead, so the links stay links.

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace rux::files {

class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile(); // removes a temporary that was not committed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Starts the replacement, first removing the leftovers of dead writers
    // beside the file. newFileMode is the mode of a file that does not exist
    // yet (the umask applies).
    bool Create(const std::filesystem::path& file, std::string* error, mode_t newFileMode = 0666);
    // The temporary, open for writing; -1 when none is being written.
    int Descriptor() const { return fd_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }
    // The file that will be replaced, symbolic links followed.
    const std::filesystem::path& Target() const { return target_; }

    // Flushes the temporary, renames it over the target and flushes the folder.
    bool Commit(std::string* error);
    void Abandon();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
};

// Where a chain of symbolic links ends (which may not exist yet); the path itself when it is no link.
std::filesystem::path ResolveLinks(const std::filesystem::path& file);

// True for an existing file that this user may not write, or whose mode gives nobody write permission.
bool IsWriteProtected(const std::filesystem::path& file);

} // namespace rux::files
