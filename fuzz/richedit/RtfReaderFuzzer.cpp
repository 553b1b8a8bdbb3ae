// Whatever bytes a note holds, the RTF reader reads them or refuses them within
// its bounds; what it read, written back, reads again.
#include "platform/richedit/rtf/RtfReader.h"
#include "platform/richedit/rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QGuiApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "rtf_reader_fuzzer";
        static char* argv[] = {name, nullptr};
        // The picture decoders' complaints about damaged pictures would flood the output.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
    // Small bounds, so that the fuzzer reaches them with small inputs.
    rux::richedit::RtfLimits limits;
    limits.maxGroupDepth = 40;
    limits.maxBinaryBytes = 4096;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The reader empties a document before it reads: two documents serve every input.
    static QTextDocument document;
    static QTextDocument again;
    if (!rux::richedit::ReadRtf(bytes, document, limits).ok)
        return 0;
    const std::string written = rux::richedit::WriteRtf(document);
    if (!rux::richedit::ReadRtf(written, again).ok)
        std::abort(); // the writer wrote RTF its own reader refuses
    return 0;
}
