#pragma once
// A bitmap behind its handle: 32-bit pixels in a QImage whose memory never moves
// while the bitmap lives, so a DIB section's pixel pointer stays valid. A bitmap
// is selected into at most one device context at a time, which then paints on it.

#include "platform/base/HandleTable.h"

#include <QImage>

namespace rux::gdi {

class DeviceContext;

class GdiBitmap : public win::HandleObject {
public:
    enum class Use { Plain, DibSection, Placeholder };

    GdiBitmap(QImage image, Use use);
    win::HandleKind Kind() const override { return win::HandleKind::Bitmap; }

    // The pixels. Callers keep the image shared with no copy, or the pixel memory would move.
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    bool IsDibSection() const { return use_ == Use::DibSection; }
    // The 1 x 1 bitmap of a fresh memory device context: it takes no drawing and
    // may sit in any number of device contexts.
    bool IsPlaceholder() const { return use_ == Use::Placeholder; }

    const DeviceContext* SelectedInto() const { return selectedInto_; }
    void SetSelectedInto(const DeviceContext* dc) { selectedInto_ = dc; }

private:
    QImage image_;
    Use use_;
    const DeviceContext* selectedInto_ = nullptr;
};

// The pixel format of every bitmap: 32 bits, blue, green, red and an unused byte in memory.
inline constexpr QImage::Format kBitmapFormat = QImage::Format_RGB32;

} // namespace rux::gdi
