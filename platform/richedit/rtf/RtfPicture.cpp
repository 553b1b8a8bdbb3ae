// Decoding checks the declared size before any pixel is allocated.

#include "platform/richedit/rtf/RtfPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace rux::richedit {

QImage DecodeRtfPicture(const std::string& data, const char* format)
{
    // fromRawData wraps the string's bytes without copying them, so data must stay alive and
    // unchanged while the reader works.
    QByteArray bytes = QByteArray::fromRawData(data.data(), qsizetype(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    // Widened to qint64 before multiplying, since 65536 by 65536 would overflow an int. A size the
    // reader cannot report also ends here.
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

std::string EncodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace rux::richedit
