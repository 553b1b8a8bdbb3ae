/*
 * Turns a command line into a PNG thumbnail on disk. RunThumbnailer draws the package's picture
 * into a bitmap, encodes it in memory and only then opens the output, so a failure to draw or
 * encode leaves an existing output file untouched. BoundThumbnailerProcess limits the whole
 * process from the moment it is called, so it has to come before the work it is meant to bound.
 * The causes of failure go into *error, which must not be null.
 */
#include "thumbnail/ThumbnailerCommand.h"

#include "common/preview/PackagePreview.h"
#include "platform/files/AtomicFile.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using rux::common::DrawPackagePreview;
using rux::common::PreviewResult;

namespace rux::thumbnail {

namespace {

namespace fs = std::filesystem;

// A PNG of at most kMaxThumbnailSize squared pixels stays far below this.
constexpr rlim_t kMaxOutputBytes = rlim_t(32) << 20;

std::optional<int> ParseSize(const std::string& text)
{
    int size = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, size);
    // from_chars stops at the first character it cannot use, so "96px" leaves stop at the "p" and
    // is refused. Empty text and a number too large for int set failure, while "-5" parses and
    // falls to the range check.
    if (failure != std::errc() || stop != end || size < 1 || size > kMaxThumbnailSize)
        return std::nullopt;
    return size;
}

// Writes the bytes to the output itself: a link there is refused, not followed.
bool WriteOutput(const fs::path& output, const std::vector<BYTE>& bytes, std::string* error)
{
    // An existing file is emptied but keeps its mode; 0644, less the umask, applies only to a new
    // one.
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "Cannot write \"" + output.string() + "\": " + std::strerror(errno) + ".";
        return false;
    }
    const bool written = rux::files::WriteAll(fd, bytes.data(), bytes.size());
    // close may overwrite errno, so the cause of a failed write is kept before it.
    const int cause = errno;
    // The descriptor is closed even after a failed write. A failing close counts as well, since
    // some file systems report a write error only then.
    const bool closed = ::close(fd) == 0;
    if (written && closed)
        return true;
    *error = "Cannot write \"" + output.string() + "\": " + std::strerror(written ? errno : cause) + ".";
    return false;
}

} // namespace

std::optional<ThumbnailerArguments> ParseThumbnailerArguments(const std::vector<std::string>& arguments,
                                                              std::string* error)
{
    // The order is fixed: "-s", "128", "plan.rux3", "plan.png" passes, and "-s" in any other place
    // is refused.
    if (arguments.size() != 4 || arguments[0] != "-s") {
        *error = "Expected -s SIZE INPUT OUTPUT.png.";
        return std::nullopt;
    }
    const std::optional<int> size = ParseSize(arguments[1]);
    if (!size) {
        *error = "The size \"" + arguments[1] + "\" is not a whole number from 1 to " +
                 std::to_string(kMaxThumbnailSize) + ".";
        return std::nullopt;
    }
    if (arguments[2].empty() || arguments[3].empty()) {
        *error = "The input and the output must be named.";
        return std::nullopt;
    }
    return ThumbnailerArguments{*size, arguments[2], arguments[3]};
}

int RunThumbnailer(const ThumbnailerArguments& arguments, std::string* error)
{
    HBITMAP thumbnail = nullptr;
    const PreviewResult result = DrawPackagePreview(arguments.input, arguments.size, arguments.size, &thumbnail);
    if (result != PreviewResult::Drawn && result != PreviewResult::Blank) {
        std::string cause;
        std::vector<std::uint8_t> unused;
        // The drawing result carries no text, so the picture is read again just for the cause, and
        // its bytes are dropped.
        rux::common::ReadPackagePictureBytes(arguments.input, &unused, &cause);
        *error = "No thumbnail of \"" + arguments.input.string() + "\": " + cause;
        return 1;
    }
    std::vector<BYTE> png;
    const bool encoded = SaveBitmapToMemory(thumbnail, L"image/png", png);
    // Deleted before the encoding result is looked at, so both ways out free the bitmap.
    DeleteObject(thumbnail);
    if (!encoded) {
        *error = "The thumbnail of \"" + arguments.input.string() + "\" could not be encoded.";
        return 1;
    }
    return WriteOutput(arguments.output, png, error) ? 0 : 1;
}

void BoundThumbnailerProcess()
{
    // Processor time stands still while a read waits, so this limit alone would not end a stalled
    // command.
    const rlimit cpu{kThumbnailerSeconds, kThumbnailerSeconds};
    setrlimit(RLIMIT_CPU, &cpu);
    // A write past this limit raises SIGXFSZ, which ends the process by default.
    const rlimit files{kMaxOutputBytes, kMaxOutputBytes};
    setrlimit(RLIMIT_FSIZE, &files);
    // A file that never ends (a pipe swapped in, a slow mount) ends the command instead.
    ::alarm(kThumbnailerSeconds);
}

} // namespace rux::thumbnail
