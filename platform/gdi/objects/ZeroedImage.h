#pragma once
// An image whose bits all start at zero, a large one in pages the system hands
// over untouched: they are only made when first drawn into, so a picture
// larger than what is drawn on it costs only what is drawn.

#include <QImage>

namespace rux::gdi {

// A null image when the size is empty or the memory cannot be had.
QImage ZeroedImage(QSize size, QImage::Format format);

} // namespace rux::gdi
