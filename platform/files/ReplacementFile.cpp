/*
 * Carries a file's replacement from Create, through the caller's writes to the descriptor, to
 * Commit or Abandon. While one is under way, temporary_ names the file to remove and fd_ holds
 * both the open file and its lock. Failed commits and the destructor end in Abandon, which clears
 * both, so it can run repeatedly.
 */
#include "platform/files/ReplacementFile.h"

#include "platform/files/TemporaryLeftovers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rux::files {

namespace {

// Bounds the walk so that links forming a circle come to an end.
constexpr int kMaxLinks = 40;

std::string SystemError(const std::string& what, const std::filesystem::path& path)
{
    return what + " \"" + path.string() + "\": " + std::strerror(errno);
}

// The replaced file's mode, and its owner and group when this user may give
// them (otherwise the new file is this user's); true when the owner was kept.
bool KeepModeAndOwner(int fd, const struct stat& old)
{
    // The owner is set before the mode because changing it can clear the set-user-ID and
    // set-group-ID bits, which fchmod then puts back.
    const bool sameOwner = (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) ||
                           ::fchown(fd, old.st_uid, old.st_gid) == 0;
    // An owner of -1 means unchanged, so here only the group is attempted.
    const bool sameGroup = sameOwner || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
    ::fchmod(fd, old.st_mode & 07777);
    return sameOwner && sameGroup;
}

void SyncFolder(const std::filesystem::path& folder)
{
    // A bare file name has an empty parent path, which stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot flush a folder; the rename has happened all the same.
    ::fsync(fd);
    ::close(fd);
}

} // namespace

ReplacementFile::~ReplacementFile()
{
    Abandon();
}

bool ReplacementFile::Create(const std::filesystem::path& file, std::string* error, mode_t newFileMode)
{
    Abandon();
    // Links are resolved first so that the temporary lies in the real file's folder; rename cannot
    // cross file systems.
    target_ = ResolveLinks(file);
    RemoveDeadTemporaries(target_);
    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    fd_ = CreateLockedTemporary(target_, replacing ? 0600 : newFileMode, temporary_, error);
    if (fd_ < 0) {
        // The failed call leaves the last name it tried, which may be another writer's file;
        // Abandon would delete it if it stayed here.
        temporary_.clear();
        return false;
    }
    if (replacing)
        KeepModeAndOwner(fd_, old);
    return true;
}

bool ReplacementFile::Commit(std::string* error)
{
    if (fd_ < 0) {
        if (error)
            *error = "No file is being written.";
        return false;
    }
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on incomplete data.
    if (::fsync(fd_) != 0) {
        // The message is built before Abandon, which clears temporary_ and may change errno.
        if (error)
            *error = SystemError("Cannot write", temporary_);
        Abandon();
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        if (error)
            *error = SystemError("Cannot replace", target_);
        Abandon();
        return false;
    }
    // After the rename the old name is no longer ours to delete.
    temporary_.clear();
    SyncFolder(target_.parent_path());
    // Closing releases the lock only now that the temporary's name is gone.
    ::close(fd_);
    fd_ = -1;
    return true;
}

void ReplacementFile::Abandon()
{
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::filesystem::path ResolveLinks(const std::filesystem::path& file)
{
    std::filesystem::path at = file;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat status {};
        if (::lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return at;
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(at, error);
        if (error)
            return at;
        // A relative link counts from the folder it lies in: "c.txt" read at "/data/b" leads to
        // "/data/c.txt".
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    return at;
}

bool IsWriteProtected(const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // The mode is tested separately because access lets root write even a 0444 file. A file that
    // vanished after the stat is not called protected.
    return (status.st_mode & 0222) == 0 || (::access(file.c_str(), W_OK) != 0 && errno != ENOENT);
}

} // namespace rux::files
