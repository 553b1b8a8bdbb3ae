#pragma once
// Pictures of rich text: decoding the bytes of a picture with a bound on its
// pixel count, and encoding an image for writing.

#include <QImage>

#include <string>

namespace rux::richedit {

// Pictures larger than this many pixels are not decoded.
inline constexpr qint64 kMaxPicturePixels = 40'000'000;

// The image in data (format "PNG" or "JPG"); null when it cannot be read or is too large.
QImage DecodeRtfPicture(const std::string& data, const char* format);
// The image as PNG bytes.
std::string EncodePng(const QImage& image);

} // namespace rux::richedit
