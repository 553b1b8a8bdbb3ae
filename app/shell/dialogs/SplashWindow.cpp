/*
 * Shows a borderless picture window during startup without waiting for an event loop. Show creates
 * the window, paints it at once and runs the event queue one time; initialization loads the bitmap
 * and stretches it over the picture control. The object owns the bitmap handle until it is
 * destroyed.
 */
#include "app/shell/dialogs/SplashWindow.h"

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

namespace rux::shell {

namespace {

dialogs::DialogTemplate SplashTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = SplashWindow::kTemplateId;
    dialog.width = 205;
    dialog.height = 91;
    dialog.controls = {
        Control(ControlKind::Picture, SplashWindow::kPictureId, {0, 0, 205, 91}, SS_BITMAP),
    };
    return dialog;
}

} // namespace

SplashWindow::SplashWindow() : Dialog(SplashTemplate()) {}

SplashWindow::~SplashWindow()
{
    // The window goes first, then the bitmap this object loaded.
    DestroyWindow();
    if (picture_)
        DeleteObject(picture_);
}

bool SplashWindow::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    // A pop-up without caption or frame.
    if (QDialog* window = Window())
        window->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // The handle is kept in the member so that the destructor can delete it; the control is given
    // a scaled pixmap made from its pixels.
    picture_ = gdi::LoadBitmapResource("app", kPictureId);
    // A missing picture leaves the window plain.
    if (const QImage* pixels = picture_ ? gdi::BitmapPixels(picture_) : nullptr)
        SetItemPicture(kPictureId, QPixmap::fromImage(*pixels).scaled(ItemRect(kPictureId).size(),
                                                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return result;
}

bool SplashWindow::Show()
{
    if (!Create(nullptr, true))
        return false;
    // Changing window flags, as OnInitDialog does, hides a widget in Qt, so an explicit show is
    // needed after it.
    if (QDialog* window = Window())
        window->show();
    // Painted now: the program is busy until the main window shows.
    if (QDialog* window = Window())
        window->repaint();
    QCoreApplication::processEvents();
    return true;
}

} // namespace rux::shell
