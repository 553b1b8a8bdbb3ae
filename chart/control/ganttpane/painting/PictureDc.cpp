/*
 * Holds a picture selected in a memory context for the object's lifetime; a failed step leaves
 * selected_ false.
 */
#include "chart/control/ganttpane/painting/PictureDc.h"

namespace rux::control {

PictureDc::PictureDc(HBITMAP picture) : size_(PictureSize(picture))
{
    if (picture == nullptr)
        return;
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ == nullptr)
        return;
    previous_ = SelectObject(dc_, picture);
    selected_ = previous_ != nullptr;
}

PictureDc::~PictureDc()
{
    if (dc_ == nullptr)
        return;
    // GDI needs the old bitmap put back first: a bitmap cannot be deleted while it is selected
    // into a context.
    if (selected_)
        SelectObject(dc_, previous_);
    DeleteDC(dc_);
}

SIZE PictureDc::PictureSize(HBITMAP picture)
{
    BITMAP info{};
    if (picture == nullptr || GetObjectW(picture, sizeof(info), &info) == 0)
        return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

} // namespace rux::control
