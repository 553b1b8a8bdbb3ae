/*
 * Ties a hive to its file by comparing a stamp, taken when the text was last read or written, with
 * what the path shows now. UseFolder has to come first, because it builds the path the other calls
 * work on. A successful Read or Commit records the stamp and keeps the descriptor open, so a
 * process does not reload its own write. Commit takes no writers' lock itself: the caller holds
 * it, through LockWriters and UnlockWriters, around the whole check, change and write.
 */
#include "platform/registry/HiveFile.h"

#include "platform/registry/RegistryTesting.h"

#include "platform/files/TemporaryLeftovers.h"
#include "platform/files/UserFolders.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rux::registry {

namespace {

// While set, Commit stops between writing the temporary file and renaming it.
std::atomic<bool> interruptWrites{false};

// Reads errno, so it has to run before any close or unlink that cleans up after the failure.
std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// A write may take only part of the text, so the accepted bytes are dropped and the rest is tried
// again. A result of 0 counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(std::size_t(written));
    }
    return true;
}

} // namespace

// Two missing files are equal whatever their other fields hold.
bool FileStamp::operator==(const FileStamp& other) const
{
    if (exists != other.exists)
        return false;
    return !exists || (device == other.device && inode == other.inode && size == other.size &&
                       modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec);
}

HiveFile::~HiveFile()
{
    Hold(-1);
}

// Takes ownership of the descriptor and closes the one held before; -1 holds nothing.
void HiveFile::Hold(int fd)
{
    if (heldFd_ >= 0)
        ::close(heldFd_);
    heldFd_ = fd;
}

bool HiveFile::UseFolder(const std::string& folder)
{
    // The path is still empty on the first call, which therefore goes through whatever the folder
    // is.
    if (folder == folder_ && !path_.empty())
        return false;
    folder_ = folder;
    path_ = folder + "/" + fileName_;
    Forget();
    return true;
}

// With a negative descriptor the path is examined instead. A failed call returns the default
// stamp, the same as for a missing file.
FileStamp HiveFile::StampOf(int fd) const
{
    struct stat status {};
    FileStamp stamp;
    if ((fd >= 0 ? ::fstat(fd, &status) : ::stat(path_.c_str(), &status)) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modified = status.st_mtim;
    return stamp;
}

bool HiveFile::ChangedOnDisk() const
{
    return !(StampOf(-1) == loaded_);
}

void HiveFile::Forget()
{
    Hold(-1);
    loaded_ = FileStamp{};
    // A stamp that no file has: the next check reloads, also when the file is missing.
    loaded_.exists = true;
    loaded_.size = -1;
}

HiveFile::ReadStatus HiveFile::Read(std::string& text, std::string& error)
{
    text.clear();
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // The default stamp equals what StampOf gives for a missing file, so no reload happens
        // until the file appears.
        if (errno == ENOENT) {
            Hold(-1);
            loaded_ = FileStamp{};
            return ReadStatus::Missing;
        }
        error = SystemError("cannot open " + path_);
        // Not tried again, nor reported again, until the file changes.
        loaded_ = StampOf(-1);
        return ReadStatus::Failed;
    }
    // Taken from the descriptor, so text and identity belong to the same file even if the path is
    // replaced meanwhile. Taken before reading, so a write during the read shows up as a later
    // change.
    const FileStamp stamp = StampOf(fd);
    text.reserve(std::size_t(stamp.size > 0 ? stamp.size : 0));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error = SystemError("cannot read " + path_);
            loaded_ = stamp;
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (count == 0)
            break;
        text.append(buffer, std::size_t(count));
    }
    Hold(fd);
    loaded_ = stamp;
    return ReadStatus::Read;
}

bool HiveFile::Commit(std::string_view text, std::string& error)
{
    if (!UserFolders::CreateFolderPath(folder_)) {
        error = SystemError("cannot create " + folder_);
        return false;
    }
    // Temporaries of writers that died are removed; one being written by a living process is locked.
    files::RemoveDeadTemporaries(path_);
    std::filesystem::path temporaryPath;
    const int fd = files::CreateLockedTemporary(path_, 0600, temporaryPath, nullptr);
    if (fd < 0) {
        error = SystemError("cannot create a temporary file beside " + path_);
        return false;
    }
    const std::string temporary = temporaryPath.string();
    struct stat old {};
    // The replacement keeps the permissions of the old file: the mask drops the file type bits, so
    // mode 0100644 becomes 0644. A new hive stays at 0600.
    if (::stat(path_.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    // Flushed before the rename; otherwise a crash could leave the hive's name on a file whose
    // contents never reached the disk.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        error = SystemError("cannot write " + temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    // The temporary file is left behind on purpose, as a writer that died at this point would
    // leave it.
    if (interruptWrites) {
        error = "write interrupted before the rename (test hook)";
        ::close(fd);
        return false;
    }
    if (::rename(temporary.c_str(), path_.c_str()) != 0) {
        error = SystemError("cannot replace " + path_);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    // The folder is not flushed: a crash may then lose the rename, which leaves
    // the previous whole hive, and flushing it would cost most of a write.
    loaded_ = StampOf(fd);
    ::flock(fd, LOCK_UN);
    // Renaming keeps the inode, so this descriptor now refers to the file at the hive's path.
    Hold(fd);
    return true;
}

bool HiveFile::SetAside(std::string& newPath, std::string& error)
{
    char suffix[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(suffix, sizeof suffix, ".damaged-%Y%m%d-%H%M%S", &local);
    newPath = path_ + suffix;
    // Two files set aside within the same second would share a name, and the rename would replace
    // the first; the later one gets "-2", then "-3" and so on.
    for (int attempt = 2; ::access(newPath.c_str(), F_OK) == 0; ++attempt)
        newPath = path_ + suffix + "-" + std::to_string(attempt);
    if (::rename(path_.c_str(), newPath.c_str()) != 0) {
        error = SystemError("cannot rename " + path_);
        return false;
    }
    Forget();
    return true;
}

bool HiveFile::IsReadOnly() const
{
    struct stat status {};
    // The mode bits are tested apart from access, which grants root writing even when no write bit
    // is set.
    if (::stat(path_.c_str(), &status) == 0)
        return (status.st_mode & 0222) == 0 || ::access(path_.c_str(), W_OK) != 0;
    // Without a file the folder decides. A missing folder does not count as read-only, since
    // Commit and LockWriters create it.
    return ::access(folder_.c_str(), F_OK) == 0 && ::access(folder_.c_str(), W_OK) != 0;
}

int HiveFile::LockWriters(std::string& error)
{
    if (!UserFolders::CreateFolderPath(folder_)) {
        error = SystemError("cannot create " + folder_);
        return -1;
    }
    // The lock is on a separate file because Commit replaces the hive's inode: a lock on the old
    // inode would not hold back a process that opens the new one.
    const std::string lockPath = path_ + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = SystemError("cannot open " + lockPath);
        return -1;
    }
    // Blocks until the other writer is done; a signal only restarts the wait.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            error = SystemError("cannot lock " + lockPath);
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

// Closing the descriptor drops the lock. A negative value means no lock was taken and is ignored.
void HiveFile::UnlockWriters(int lock)
{
    if (lock >= 0)
        ::close(lock);
}

} // namespace rux::registry

void RegistryInterruptWritesForTesting(bool interrupt)
{
    rux::registry::interruptWrites = interrupt;
}
