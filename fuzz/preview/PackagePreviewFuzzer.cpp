// A package handed to the preview may be any file at all: whatever its bytes or
// its picture entry's bytes, the preview is drawn, left white or refused, and
// nothing is read or allocated past the bounds.
#include "common/preview/PackagePreview.h"

#include "platform/gdi/objects/Gdi.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// In memory where the system has such a folder: every input is written there.
std::filesystem::path ScratchFile()
{
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
    return folder / ("rux-preview-fuzz-" + std::to_string(::getpid()) + ".rux3");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QGuiApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "package_preview_fuzzer";
        static char* argv[] = {name, nullptr};
        // The decoder's complaints about damaged pictures would flood the output.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> rest(data + 1, data + size);
    HBITMAP result = nullptr;
    if (data[0] % 3 == 1) {
        // The bytes of a picture entry already read, drawn at a size the first byte picks.
        rux::common::DrawPicturePreview(rest, 1 + data[0] % 97, 64, &result);
    } else {
        // The bytes are the whole file: the archive is read, then its picture, fitted or at its own size.
        static const std::filesystem::path file = ScratchFile();
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(rest.data()), static_cast<std::streamsize>(rest.size()));
        if (data[0] % 3 == 0)
            rux::common::DrawPackagePreview(file, 64, 64, &result);
        else
            result = rux::common::LoadPackagePicture(file);
    }
    if (result != nullptr)
        DeleteObject(result);
    return 0;
}
