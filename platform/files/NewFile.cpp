#include "platform/files/NewFile.h"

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
    nameTaken_ = fd_ < 0 && errno == EEXIST;
    return fd_ >= 0;
}

bool NewFile::Write(const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (fd_ >= 0 && !failed_ && size > 0) {
        const ssize_t written = ::write(fd_, at, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failed_ = true;
            break;
        }
        at += written;
        size -= std::size_t(written);
    }
    return fd_ >= 0 && !failed_;
}

bool NewFile::Close()
{
    if (fd_ < 0)
        return false;
    const bool closed = ::close(fd_) == 0;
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
