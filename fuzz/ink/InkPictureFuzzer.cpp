// Ink drawn as the user sees it: a task's handwritten name through the ink
// overlay, and a handwritten note as it prints. The input is that of the ISF
// reader's target (first byte even: an ISF stream; odd: ink text); bits 1 and 2
// of the first byte pick the scale of the name. Whatever extent the ink
// claims, each picture stays within the largest ink picture.

#include "app/taskui/printnotes/InkPicture.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/ink/isf/InkText.h"
#include "platform/ink/isf/IsfCodec.h"
#include "platform/ink/overlay/InkNamePicture.h"
#include "platform/ink/overlay/InkOverlay.h"
#include "platform/ink/overlay/InkRenderer.h"

#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void StartOnce()
{
    static const bool started = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "ink_picture_fuzzer";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        // The task tree makes its ink overlays by class id, as here.
        static CComPtr<ClassFactory<rux::ink::InkOverlay>> factory =
            MakeComObject<ClassFactory<rux::ink::InkOverlay>>();
        DWORD cookie = 0;
        if (CoRegisterClassObject(rux::ink::CLSID_InkOverlay, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                  &cookie) != S_OK)
            std::abort();
        return true;
    }();
    (void)started;
}

bool WithinLargestPicture(const QImage& picture)
{
    return picture.width() <= rux::ink::kLargestInkPictureSide && picture.height() <= rux::ink::kLargestInkPictureSide;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    StartOnce();
    std::wstring inkText;
    if ((data[0] & 1) == 0) {
        std::vector<rux::ink::InkStroke> strokes;
        std::string error;
        if (!rux::ink::DecodeIsf(std::span<const std::uint8_t>(data + 1, size - 1), &strokes, &error))
            return 0;
        inkText = rux::ink::EncodeInkText(strokes);
    } else {
        inkText.assign(data + 1, data + size);
    }
    static constexpr double kScales[] = {0.5, 1.0, 1.5, 2.0};
    const double scale = kScales[(data[0] >> 1) & 3];

    if (HBITMAP name = rux::ink::RenderInkName(nullptr, inkText, scale)) {
        const QImage* pixels = rux::gdi::BitmapPixels(name);
        if (pixels == nullptr || !WithinLargestPicture(*pixels))
            std::abort(); // the name's picture follows the ink's stored extent
        DeleteObject(name);
    }
    const QImage printed = rux::printnotes::RenderInkTextPicture(inkText);
    if (!WithinLargestPicture(printed))
        std::abort(); // so does the printed note's
    return 0;
}
