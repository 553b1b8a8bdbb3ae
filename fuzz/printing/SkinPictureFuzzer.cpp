// Skin and background pictures come from folders the user picks: any bytes
// must decode into a bitmap or fail cleanly, and a decoded bitmap must draw.
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QGuiApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "skin_picture_fuzzer";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
    HBITMAP picture = LoadBitmapFromMemory(data, size);
    if (picture == nullptr)
        return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(dc, 32, 16);
    HGDIOBJ old = SelectObject(dc, target);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSource = SelectObject(source, picture);
    StretchBlt(dc, 0, 0, 32, 16, source, 0, 0, 8, 8, SRCCOPY);
    SelectObject(source, oldSource);
    SelectObject(dc, old);
    DeleteDC(source);
    DeleteDC(dc);
    DeleteObject(target);
    DeleteObject(picture);
    return 0;
}
