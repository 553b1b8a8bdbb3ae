#include "platform/win/services/NamedMutex.h"

#include "platform/base/TextEncoding.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t MaxNameBytes = 200;

// A folder only this user can write: the runtime folder, or one made for us.
std::string LockFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return runtime;
    const char* temporary = std::getenv("TMPDIR");
    std::string folder = (temporary && *temporary == '/') ? temporary : "/tmp";
    folder += "/rux-runtime-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat status {};
    // Refuse a folder someone else made or a link planted in its place.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid() ||
        (status.st_mode & 0077) != 0)
        return {};
    return folder;
}

bool IsPlainNameByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '{' || c == '}';
}

int OpenLockFile(const std::string& path, int flags)
{
    return path.empty() ? -1 : ::open(path.c_str(), flags | O_CLOEXEC, 0600);
}

// True while the path still names the open file: a lock file is removed only
// by whoever holds its lock, so a lock taken on a removed file is worthless.
bool IsNamedBy(int fd, const std::string& path)
{
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Removes the lock file when nobody holds its lock.
bool RemoveUnheldFile(const std::string& path)
{
    const int fd = OpenLockFile(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && IsNamedBy(fd, path) && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

} // namespace

std::string NamedMutex::LockFilePath(std::wstring_view name)
{
    const auto bytes = rux::Utf8FromWide(name);
    if (!bytes || bytes->empty())
        return {};
    // Names are case-sensitive; any byte outside a safe set is spelled %XX.
    std::string fileName = "mutex-";
    for (const unsigned char c : *bytes) {
        if (IsPlainNameByte(c)) {
            fileName += char(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            fileName += escaped;
        }
    }
    const std::string folder = LockFolder();
    if (folder.empty() || fileName.size() > MaxNameBytes)
        return {};
    return folder + "/" + fileName + ".lock";
}

NamedMutex::NamedMutex(std::wstring_view name, bool initiallyOwned) : path_(LockFilePath(name))
{
    fd_ = OpenLockFile(path_, O_RDWR | O_CREAT);
    openedBy_ = ::getpid();
    if (fd_ < 0 || !initiallyOwned)
        return;
    if (LockFile(std::chrono::steady_clock::now(), false)) {
        owner_ = std::this_thread::get_id();
        depth_ = 1;
    } else {
        alreadyHeld_ = true;
    }
}

NamedMutex::~NamedMutex()
{
    // Closing the file releases the lock, as a dying owner's would be.
    if (fd_ >= 0)
        ::close(fd_);
}

void NamedMutex::ReopenAfterFork()
{
    if (openedBy_ == ::getpid())
        return;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = OpenLockFile(path_, O_RDWR | O_CREAT);
    openedBy_ = ::getpid();
    owner_ = std::thread::id();
    depth_ = 0;
}

bool NamedMutex::LockFile(std::chrono::steady_clock::time_point deadline, bool waitForever)
{
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd_, waitForever ? LOCK_EX : LOCK_EX | LOCK_NB) == 0) {
            if (IsNamedBy(fd_, path_))
                return true;
            // The file was removed as abandoned while we waited: the name now means a new file.
            ::close(fd_);
            fd_ = OpenLockFile(path_, O_RDWR | O_CREAT);
            if (fd_ < 0)
                return false;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (waitForever || errno != EWOULDBLOCK)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

bool NamedMutex::Lock(std::chrono::milliseconds timeout)
{
    const bool waitForever = timeout < std::chrono::milliseconds::zero();
    const auto deadline = std::chrono::steady_clock::now() + (waitForever ? std::chrono::milliseconds(0) : timeout);
    const auto me = std::this_thread::get_id();
    std::unique_lock lock(state_);
    ReopenAfterFork();
    if (fd_ < 0)
        return false;
    if (owner_ == me) {
        ++depth_;
        return true;
    }
    // Threads of this process queue here; only one at a time waits for the file lock.
    const auto free = [this] { return owner_ == std::thread::id(); };
    if (waitForever)
        released_.wait(lock, free);
    else if (!released_.wait_until(lock, deadline, free))
        return false;
    owner_ = me;
    lock.unlock();
    const bool locked = LockFile(deadline, waitForever);
    lock.lock();
    if (!locked) {
        owner_ = std::thread::id();
        released_.notify_one();
        return false;
    }
    depth_ = 1;
    return true;
}

bool NamedMutex::Unlock()
{
    std::lock_guard lock(state_);
    if (owner_ != std::this_thread::get_id() || depth_ == 0)
        return false;
    if (--depth_ > 0)
        return true;
    ::flock(fd_, LOCK_UN);
    owner_ = std::thread::id();
    released_.notify_one();
    return true;
}

bool NamedMutex::IsHeld(std::wstring_view name)
{
    // Probing must not create files for names nobody uses.
    const int fd = OpenLockFile(LockFilePath(name), O_RDONLY);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool NamedMutex::Retire()
{
    std::lock_guard lock(state_);
    if (depth_ == 0 || openedBy_ != ::getpid())
        return false;
    return IsNamedBy(fd_, path_) && ::unlink(path_.c_str()) == 0;
}

int NamedMutex::RemoveUnheld(std::wstring_view namePrefix)
{
    const std::string prefixPath = LockFilePath(namePrefix);
    const std::size_t slash = prefixPath.rfind('/');
    if (slash == std::string::npos)
        return 0;
    const std::string folder = prefixPath.substr(0, slash);
    // The prefix's file name without ".lock": every name that starts with it.
    const std::string prefix = prefixPath.substr(slash + 1, prefixPath.size() - slash - 1 - 5);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() > prefix.size() + 5 && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - 5, 5, ".lock") == 0 && RemoveUnheldFile(folder + "/" + name))
            ++removed;
    }
    ::closedir(listing);
    return removed;
}
