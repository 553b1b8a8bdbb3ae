/*
 * Turns a bitmap resource of the program into a Qt pixmap.
 */
#include "app/options/printsetup/OwnArt.h"

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"

#include <QImage>
#include <QPixmap>

namespace rux::options {

QPixmap OwnPicture(int id)
{
    HBITMAP bitmap = gdi::LoadBitmapResource("app", id);
    if (bitmap == nullptr)
        return {};
    const QImage* pixels = gdi::BitmapPixels(bitmap);
    QPixmap picture = pixels != nullptr ? QPixmap::fromImage(*pixels) : QPixmap();
    // The bitmap was loaded for this call only, so it is released whether or not it had pixels.
    DeleteObject(bitmap);
    return picture;
}

} // namespace rux::options
