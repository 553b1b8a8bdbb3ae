/*
 * Makes, fills and closes a working file through one descriptor, and deletes such files by name. A
 * failed write is remembered: later writes are refused and Close reports it.
 */
#include "platform/files/NewFile.h"

#include "platform/files/AtomicFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rux::files {

NewFile::~NewFile()
{
    Close();
}

bool NewFile::Create(const std::filesystem::path& path)
{
    Close();
    failed_ = false;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // With O_EXCL a symbolic link at the path also gives EEXIST, even a dangling one.
    nameTaken_ = fd_ < 0 && errno == EEXIST;
    return fd_ >= 0;
}

bool NewFile::Write(const void* data, std::size_t size)
{
    if (fd_ < 0 || failed_)
        return false;
    failed_ = !WriteAll(fd_, static_cast<const std::uint8_t*>(data), size);
    return !failed_;
}

bool NewFile::Close()
{
    if (fd_ < 0)
        return false;
    const bool closed = ::close(fd_) == 0;
    // The descriptor is forgotten even if close failed, since its number may already belong to
    // another file.
    fd_ = -1;
    return closed && !failed_;
}

void MakeWritableAndDelete(const std::filesystem::path& file)
{
    struct stat status {};
    if (::fstatat(AT_FDCWD, file.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    // Without following: should a link have taken the file's place since, the change is refused.
    if (S_ISREG(status.st_mode) && (status.st_mode & S_IWUSR) == 0)
        ::fchmodat(AT_FDCWD, file.c_str(), (status.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW);
    ::unlink(file.c_str());
}

} // namespace rux::files
