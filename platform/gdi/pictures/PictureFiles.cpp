/*
 * Decodes pictures from files or memory into bitmaps, and encodes bitmaps as JPEG or PNG, through
 * Qt's image readers and writers. Every load ends in ReadPicture, which hands the decoded image to
 * BitmapOfPicture to lose its transparency. The loads with limits ask the reader for the header's
 * size first and go on to decoding only if it fits. Saving looks up an encoder in one table, by
 * extension or MIME type, and encodes completely in memory before any file is written.
 */
#include "platform/gdi/pictures/Pictures.h"

#include "platform/files/AtomicFile.h"
#include "platform/gdi/devices/GdiInterop.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cwchar>

namespace {

struct Encoder {
    const char* format;
    const char* mimeType;
    // Written without the dot; unused slots are null and EncoderForExtension skips them.
    const char* extensions[4];
};

constexpr Encoder kEncoders[] = {
    {"JPEG", "image/jpeg", {"jpg", "jpeg", "jpe", "jfif"}},
    {"PNG", "image/png", {"png", nullptr, nullptr, nullptr}},
};

// Null text gives an empty string, which matches no extension and no MIME type in the table.
QString ToQString(LPCWSTR text)
{
    return text ? QString::fromWCharArray(text, static_cast<qsizetype>(std::wcslen(text))) : QString();
}

const Encoder* EncoderForExtension(QString extension)
{
    // Only one leading dot is dropped, so ".JPG" and "jpg" both find the JPEG entry.
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    for (const Encoder& encoder : kEncoders) {
        for (const char* known : encoder.extensions) {
            if (known != nullptr && extension.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
                return &encoder;
        }
    }
    return nullptr;
}

const Encoder* EncoderForMimeType(const QString& mimeType)
{
    for (const Encoder& encoder : kEncoders) {
        if (mimeType.compare(QLatin1String(encoder.mimeType), Qt::CaseInsensitive) == 0)
            return &encoder;
    }
    return nullptr;
}

// The bitmap's pixels as a bitmap: translucent pictures laid over white.
HBITMAP BitmapOfPicture(const QImage& picture)
{
    // A failed read arrives as a null image, so this is where decoding errors become a null
    // bitmap.
    if (picture.isNull())
        return nullptr;
    if (!picture.hasAlphaChannel())
        return rux::gdi::CreateBitmapFromImage(picture);
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    // Painting has to be finished before the pixels of flat are handed on.
    painter.end();
    return rux::gdi::CreateBitmapFromImage(flat);
}

bool WithinLimits(const QSize& size, PictureLimits limits)
{
    // An invalid size, as from a header that tells none, fails at once. The area is widened before
    // multiplying: 60000 x 60000 is 3.6 billion, more than an int holds.
    return size.isValid() && !size.isEmpty() && size.width() <= limits.maxSide && size.height() <= limits.maxSide &&
           static_cast<long long>(size.width()) * size.height() <= limits.maxPixels;
}

// The decoder's own allocation bound: the limits' pixels at four bytes each, in whole megabytes.
int AllocationMegabytes(PictureLimits limits)
{
    const long long bytes = limits.maxPixels * 4;
    // Adding one rounds up and keeps the result above zero, which Qt would take as no limit. One
    // million pixels are 4,000,000 bytes, which gives 3 + 1 = 4 megabytes. The upper bound keeps
    // the value within an int.
    return static_cast<int>(std::min<long long>(bytes / (1 << 20) + 1, 1 << 20));
}

// A reader of bytes held elsewhere; the bytes must outlive it.
class MemoryPicture {
public:
    MemoryPicture(const BYTE* bytes, std::size_t size)
    {
        // The array refers to the caller's bytes without copying them.
        data_ = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
        buffer_.setData(data_);
        buffer_.open(QIODevice::ReadOnly);
        reader_.setDevice(&buffer_);
        reader_.setDecideFormatFromContent(true);
    }
    QImageReader& Reader() { return reader_; }

private:
    // The order of these members matters: they are destroyed in reverse, so the reader goes before
    // the buffer it reads, and the buffer before its data.
    QByteArray data_;
    QBuffer buffer_;
    QImageReader reader_;
};

HBITMAP ReadPicture(QImageReader& reader)
{
    reader.setDecideFormatFromContent(true);
    return BitmapOfPicture(reader.read());
}

bool Encode(HBITMAP bitmap, const Encoder* encoder, QByteArray& bytes)
{
    const QImage* pixels = rux::gdi::BitmapPixels(bitmap);
    // An unknown extension or MIME type arrives here as a null encoder, so the callers need no
    // check of their own; bytes stays as it was.
    if (pixels == nullptr || encoder == nullptr)
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, encoder->format);
    return writer.write(*pixels);
}

} // namespace

HBITMAP LoadBitmapFile(LPCWSTR path)
{
    if (path == nullptr)
        return nullptr;
    QImageReader reader(ToQString(path));
    return ReadPicture(reader);
}

HBITMAP LoadBitmapFileWithin(LPCWSTR path, PictureLimits limits)
{
    if (path == nullptr)
        return nullptr;
    const QString file = ToQString(path);
    // A pipe or a device would hold the read, or never end.
    if (!QFileInfo(file).isFile())
        return nullptr;
    QImageReader reader(file);
    // Set before the size is asked for, because reading the header already depends on the
    // recognised format.
    reader.setDecideFormatFromContent(true);
    if (!WithinLimits(reader.size(), limits))
        return nullptr;
    return ReadPicture(reader);
}

HBITMAP LoadBitmapFromMemory(const BYTE* bytes, std::size_t size)
{
    if (bytes == nullptr || size == 0 || size > std::size_t(INT32_MAX))
        return nullptr;
    MemoryPicture picture(bytes, size);
    return ReadPicture(picture.Reader());
}

bool PictureSizeInMemory(const BYTE* bytes, std::size_t size, SIZE* pictureSize)
{
    if (bytes == nullptr || size == 0 || pictureSize == nullptr || size > std::size_t(INT32_MAX))
        return false;
    MemoryPicture picture(bytes, size);
    const QSize header = picture.Reader().size();
    // Only validity is checked, so a header that gives a zero side still counts as an answer here,
    // unlike in WithinLimits.
    if (!header.isValid())
        return false;
    *pictureSize = {header.width(), header.height()};
    return true;
}

HBITMAP LoadBitmapFromMemoryWithin(const BYTE* bytes, std::size_t size, PictureLimits limits, SIZE scaledTo)
{
    if (bytes == nullptr || size == 0 || size > std::size_t(INT32_MAX))
        return nullptr;
    MemoryPicture picture(bytes, size);
    QImageReader& reader = picture.Reader();
    // The limits apply to the picture's own size, not to scaledTo, so a huge picture is refused
    // even when a small result is asked for.
    if (!WithinLimits(reader.size(), limits))
        return nullptr;
    reader.setAllocationLimit(AllocationMegabytes(limits));
    // Both sides must be positive, and the proportions are not kept: a 400 x 200 picture asked for
    // at 100 x 100 comes out squeezed.
    if (scaledTo.cx > 0 && scaledTo.cy > 0)
        reader.setScaledSize(QSize(scaledTo.cx, scaledTo.cy));
    return ReadPicture(reader);
}

bool HasPictureEncoder(LPCWSTR extension)
{
    return EncoderForExtension(ToQString(extension)) != nullptr;
}

bool SaveBitmapFile(HBITMAP bitmap, LPCWSTR path)
{
    const QString file = ToQString(path);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    // The dot must come after the last slash: in "/a.b/file" they stand at 2 and 4, so the name
    // has no extension. With neither present both are -1, which is refused too.
    if (dot <= slash)
        return false;
    QByteArray bytes;
    if (!Encode(bitmap, EncoderForExtension(file.mid(dot)), bytes))
        return false;
    const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return rux::files::WriteFileAtomically(QFile::encodeName(file).toStdString(), content, nullptr);
}

bool SaveBitmapToMemory(HBITMAP bitmap, LPCWSTR mimeType, std::vector<BYTE>& bytes)
{
    QByteArray encoded;
    if (!Encode(bitmap, EncoderForMimeType(ToQString(mimeType)), encoded))
        return false;
    // The caller's vector is replaced only after encoding succeeded.
    bytes.assign(encoded.begin(), encoded.end());
    return true;
}
