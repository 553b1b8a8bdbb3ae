#include "platform/files/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rux::files {

namespace {

constexpr std::size_t kMinimumRead = 64 * 1024;

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

} // namespace

bool ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0)
        return false;
    struct stat status {};
    if (::fstat(in.Get(), &status) != 0 || S_ISDIR(status.st_mode))
        return false;
    // The length is only a hint: a file that grows or shrinks meanwhile is read to its end.
    std::size_t capacity = S_ISREG(status.st_mode) ? std::size_t(status.st_size) + 1 : kMinimumRead;
    std::size_t filled = 0;
    bytes.resize(capacity);
    for (;;) {
        if (filled == capacity) {
            capacity = capacity < kMinimumRead ? kMinimumRead : capacity * 2;
            bytes.resize(capacity);
        }
        const ssize_t got = ::read(in.Get(), bytes.data() + filled, capacity - filled);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            bytes.clear();
            return false;
        }
        filled += std::size_t(got);
    }
    bytes.resize(filled);
    return true;
}

} // namespace rux::files
