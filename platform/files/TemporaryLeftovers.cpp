/*
 * Creates the temporaries that saves write to and clears away those whose writers died. A writer
 * keeps an flock on its temporary while the descriptor is open, and the system drops that lock
 * when the process ends, so a lock that can be taken marks a leftover. Since a name can change
 * hands between open and lock, both sides check afterwards that the name still leads to the file
 * they opened.
 */
#include "platform/files/TemporaryLeftovers.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rux::files {

namespace {

// A temporary for "report.xml" is named like "report.xml.tmp-aB3xY9".
constexpr std::string_view kMark = ".tmp-";
constexpr std::size_t kSuffixLength = 6;
constexpr std::string_view kSuffixLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string RandomSuffix()
{
    // Each thread has its own generator, so concurrent saves need no lock around it.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kSuffixLetters.size() - 1);
    std::string suffix(kSuffixLength, ' ');
    for (char& c : suffix)
        c = kSuffixLetters[pick(generator)];
    return suffix;
}

bool IsSuffix(std::string_view suffix)
{
    return suffix.size() == kSuffixLength && suffix.find_first_not_of(kSuffixLetters) == std::string_view::npos;
}

// At most nine digits are accepted, so the number fits a 32-bit pid_t and std::stol cannot
// overflow.
bool IsDigits(std::string_view text)
{
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "<process id>-<number>", the names earlier versions gave; the writer's id when it is one.
pid_t EarlierWriter(std::string_view suffix)
{
    // "1234-7" yields 1234; anything not of this form yields 0, which ProcessEnded turns down.
    const std::size_t dash = suffix.find('-');
    if (dash == std::string_view::npos || !IsDigits(suffix.substr(0, dash)) || !IsDigits(suffix.substr(dash + 1)))
        return 0;
    return pid_t(std::stol(std::string(suffix.substr(0, dash))));
}

bool ProcessEnded(pid_t process)
{
    // Signal 0 only asks whether the process exists. Just ESRCH counts as ended, since a refusal
    // for lack of permission means it is alive; ids of 0 or below would address process groups.
    return process > 0 && process != ::getpid() && ::kill(process, 0) != 0 && errno == ESRCH;
}

bool IsSameFile(int fd, const std::filesystem::path& path)
{
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Removes the file when it is a regular file whose lock nobody holds.
bool RemoveIfUnlocked(const std::filesystem::path& path)
{
    // O_NONBLOCK keeps the open from waiting when a FIFO has a matching name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    bool removed = false;
    // LOCK_NB makes a lock held by a live writer fail at once instead of stalling this save until
    // the other is done.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = IsSameFile(fd, path) && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

std::string SystemError(const std::string& what, const std::filesystem::path& path)
{
    return what + " \"" + path.string() + "\": " + std::strerror(errno);
}

} // namespace

int CreateLockedTemporary(const std::filesystem::path& target, mode_t mode, std::filesystem::path& temporary,
                          std::string* error)
{
    // A name already taken, or one lost to a cleaner before the lock, costs one attempt and a new
    // random suffix; other open errors end the loop.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += std::string(kMark) + RandomSuffix();
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            break;
        // A file system without locks still gets its save; the temporary then only looks abandoned.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        // Another save may have taken it for a leftover between its creation and the lock.
        if (IsSameFile(fd, temporary))
            return fd;
        ::close(fd);
    }
    if (error)
        *error = SystemError("Cannot create", temporary);
    return -1;
}

int RemoveDeadTemporaries(const std::filesystem::path& target)
{
    // A bare file name has no parent path, so the current folder is searched.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string prefix = target.filename().string() + std::string(kMark);
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string_view suffix = std::string_view(name).substr(prefix.size());
        // The two name forms cannot be confused: "1234-7" also has six characters, but the dash is
        // not a suffix letter. The earlier form additionally needs its process to have ended, and
        // both need a free lock.
        if ((IsSuffix(suffix) || ProcessEnded(EarlierWriter(suffix))) && RemoveIfUnlocked(entry.path()))
            ++removed;
    }
    return removed;
}

} // namespace rux::files
