// Whatever file the thumbnail command is given, it draws and writes a PNG of the
// size asked, or refuses the input, reading and allocating nothing past its bounds.
#include "thumbnail/ThumbnailerCommand.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QGuiApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "thumbnailer_fuzzer";
        static char* argv[] = {name, nullptr};
        // The decoder's complaints about damaged pictures would flood the output.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
    if (size == 0)
        return 0;
    // In memory where the system has such a folder: every input is written there.
    static const std::filesystem::path folder =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    static const std::string stem = "rux-thumbnailer-fuzz-" + std::to_string(::getpid());
    rux::thumbnail::ThumbnailerArguments arguments;
    arguments.size = 1 + data[0] % 128;
    arguments.input = folder / (stem + ".rux3");
    arguments.output = folder / (stem + ".png");
    std::ofstream(arguments.input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    std::string error;
    rux::thumbnail::RunThumbnailer(arguments, &error);
    std::error_code ignored;
    std::filesystem::remove(arguments.output, ignored);
    return 0;
}
