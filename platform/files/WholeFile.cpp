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

template <typename Bytes>
WholeFileRead Failed(Bytes& bytes, WholeFileError error)
{
    bytes.clear();
    bytes.shrink_to_fit();
    return {error};
}

template <typename Bytes>
WholeFileRead ReadInto(const std::filesystem::path& file, Bytes& bytes, std::size_t ceiling)
{
    bytes.clear();
    // Non-blocking, so that a named pipe without a writer does not hold the open; no terminal is taken over.
    const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (in.Get() < 0)
        return Failed(bytes, WholeFileError::CannotOpen);
    struct stat status {};
    if (::fstat(in.Get(), &status) != 0)
        return Failed(bytes, WholeFileError::CannotOpen);
    if (!S_ISREG(status.st_mode))
        return Failed(bytes, WholeFileError::NotRegular);
    if (status.st_size < 0 || std::uintmax_t(status.st_size) > ceiling)
        return Failed(bytes, WholeFileError::TooLarge);
    // The length is only a hint: a file that grows or shrinks meanwhile is read to its end or the ceiling.
    std::size_t capacity = std::size_t(status.st_size) + 1;
    std::size_t filled = 0;
    bytes.resize(capacity);
    for (;;) {
        if (filled == capacity) {
            if (filled > ceiling)
                return Failed(bytes, WholeFileError::TooLarge);
            capacity = capacity < kMinimumRead ? kMinimumRead : capacity * 2;
            // One byte past the ceiling is enough to know the file passes it.
            if (capacity > ceiling)
                capacity = ceiling + 1;
            bytes.resize(capacity);
        }
        const ssize_t got = ::read(in.Get(), bytes.data() + filled, capacity - filled);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Failed(bytes, WholeFileError::ReadFailed);
        }
        filled += std::size_t(got);
    }
    if (filled > ceiling)
        return Failed(bytes, WholeFileError::TooLarge);
    bytes.resize(filled);
    return {};
}

} // namespace

WholeFileRead ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::size_t ceiling)
{
    return ReadInto(file, bytes, ceiling);
}

WholeFileRead ReadWholeFile(const std::filesystem::path& file, ByteBuffer& bytes, std::size_t ceiling)
{
    return ReadInto(file, bytes, ceiling);
}

const wchar_t* WholeFileErrorText(WholeFileError error)
{
    switch (error) {
    case WholeFileError::None: return L"";
    case WholeFileError::CannotOpen: return L"cannot be opened";
    case WholeFileError::NotRegular: return L"is not a regular file";
    case WholeFileError::TooLarge: return L"is larger than this kind of file may be";
    case WholeFileError::ReadFailed: return L"cannot be read";
    }
    return L"cannot be read";
}

} // namespace rux::files
