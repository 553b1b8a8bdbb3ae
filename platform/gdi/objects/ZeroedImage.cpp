#include "platform/gdi/objects/ZeroedImage.h"

#include <sys/mman.h>

#include <cstdlib>
#include <limits>

namespace rux::gdi {

namespace {

// From this size on, the pixels get pages of their own from the system: untouched, they cost nothing, where
// the allocator may hand back reused memory it has to clear first.
constexpr std::size_t kMappedFrom = 256 * 1024;

struct MappedBits {
    void* bits;
    std::size_t length;
};

void UnmapBits(void* mapping)
{
    auto* mapped = static_cast<MappedBits*>(mapping);
    munmap(mapped->bits, mapped->length);
    delete mapped;
}

void FreeBits(void* bits)
{
    std::free(bits);
}

QImage MappedImage(QSize size, qsizetype bytesPerLine, QImage::Format format, std::size_t length)
{
    void* bits = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (bits == MAP_FAILED)
        return QImage();
    auto* mapped = new MappedBits{bits, length};
    QImage image(static_cast<uchar*>(bits), size.width(), size.height(), bytesPerLine, format, &UnmapBits, mapped);
    if (image.isNull())
        UnmapBits(mapped);
    return image;
}

QImage AllocatedImage(QSize size, qsizetype bytesPerLine, QImage::Format format, std::size_t length)
{
    void* bits = std::calloc(length, 1);
    if (bits == nullptr)
        return QImage();
    QImage image(static_cast<uchar*>(bits), size.width(), size.height(), bytesPerLine, format, &FreeBits, bits);
    if (image.isNull())
        std::free(bits);
    return image;
}

} // namespace

QImage ZeroedImage(QSize size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return QImage();
    // Rows start on 32-bit boundaries, as QImage's own do.
    const qsizetype bitsPerRow = qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (bitsPerRow + 31) / 32 * 4;
    if (bytesPerLine > std::numeric_limits<qsizetype>::max() / size.height())
        return QImage();
    const std::size_t length = std::size_t(bytesPerLine) * std::size_t(size.height());
    return length >= kMappedFrom ? MappedImage(size, bytesPerLine, format, length)
                                 : AllocatedImage(size, bytesPerLine, format, length);
}

} // namespace rux::gdi
