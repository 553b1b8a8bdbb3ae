#pragma once
// A memory device context holding a picture for the time of a blit: the
// picture is selected on construction and handed back on destruction, so the
// same picture can be drawn from again later.

#include "platform/gdi/objects/Gdi.h"

namespace rux::control {

class PictureDc {
public:
    explicit PictureDc(HBITMAP picture);
    ~PictureDc();
    PictureDc(const PictureDc&) = delete;
    PictureDc& operator=(const PictureDc&) = delete;

    // Null when the picture is null or cannot be selected.
    HDC Dc() const noexcept { return selected_ ? dc_ : nullptr; }
    SIZE Size() const noexcept { return size_; }

    // The picture's width and height; 0 x 0 for a null or unknown bitmap.
    static SIZE PictureSize(HBITMAP picture);

private:
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    bool selected_ = false;
    SIZE size_{};
};

} // namespace rux::control
