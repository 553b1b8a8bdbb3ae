/*
 * Replaces a file's content by writing all the bytes to a ReplacementFile's temporary and
 * committing only after the last one. On an early return the replacement is destroyed uncommitted,
 * which removes the temporary and leaves the target as it was.
 */
#include "platform/files/AtomicFile.h"

#include "platform/files/ReplacementFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace rux::files {

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        // A write may take fewer bytes than asked: if 4 of 10 are accepted, the next round offers
        // the remaining 6.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string* error)
{
    ReplacementFile replacement;
    if (!replacement.Create(file, error))
        return false;
    if (!WriteAll(replacement.Descriptor(), bytes.data(), bytes.size())) {
        if (error)
            *error = "Cannot write \"" + replacement.TemporaryPath().string() + "\": " + std::strerror(errno);
        return false;
    }
    return replacement.Commit(error);
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error)
{
    return WriteFileAtomically(
        file, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
}

} // namespace rux::files
