// ruxmindmap: the mind-map stand-in's program. Opens a map in its window
// (a new one without a file), or with --save file.png saves a picture of the
// window instead of showing it. --register and --unregister write or remove
// the in-process module's class under the mind-map program's ProgID.
// --version5 runs the program as version 5: it loads the add-ins registered
// for that version and shows their commands in its menus and add-ins tool bar.
// -Embedding also offers the program's application object to other processes
// over the automation bridge, so they reach the maps its window shows.

#include "peers/mindmanager/addins/AddinLoader.h"
#include "peers/mindmanager/app/RunningApplication.h"
#include "peers/mindmanager/objects/DocumentObject.h"
#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "peers/mindmanager/window/CommandBars.h"
#include "peers/mindmanager/window/MapWindow.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/win/services/PlatformNotices.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <memory>

#include <cstdio>
#include <dlfcn.h>

namespace {

int Register(bool unregister)
{
    const QString module = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libruxmindmap.so"));
    void* library = dlopen(module.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "ruxmindmap: cannot load %s: %s\n", qPrintable(module), dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<DllRegisterServerFunction>(
        dlsym(library, unregister ? "DllUnregisterServer" : "DllRegisterServer"));
    const HRESULT result = entry ? entry() : E_FAIL;
    if (FAILED(result))
        std::fprintf(stderr, "ruxmindmap: %s failed (0x%08x)\n", unregister ? "unregistering" : "registering",
                     unsigned(result));
    return FAILED(result) ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    rux::win::FilterUnsupportedCallNotices();
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    if (arguments.contains(QStringLiteral("--register")) || arguments.contains(QStringLiteral("--unregister")))
        return Register(arguments.contains(QStringLiteral("--unregister")));
    const bool version5 = arguments.removeAll(QStringLiteral("--version5")) > 0;
    const bool embedding = arguments.removeAll(QStringLiteral("-Embedding")) > 0;
    QString picture;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--save")); at >= 0 && at + 1 < arguments.size()) {
        picture = arguments.at(at + 1);
        arguments.remove(at, 2);
    }

    CComPtr<rux::mindmap::MindMapApplication> application = MakeComObject<rux::mindmap::MindMapApplication>();
    const auto& session = application->Session();
    if (arguments.isEmpty()) {
        session->AddNew();
    } else {
        std::wstring error;
        if (!session->Open(arguments.first().toStdWString(), &error)) {
            std::fprintf(stderr, "ruxmindmap: %ls\n", error.c_str());
            return 1;
        }
    }
    rux::mindmap::MapWindow window(session);
    std::unique_ptr<rux::mindmap::RunningApplication> offered;
    if (embedding) {
        offered = std::make_unique<rux::mindmap::RunningApplication>(application);
        if (!offered->Offered())
            std::fprintf(stderr, "ruxmindmap: cannot offer the application to other processes\n");
    }
    std::unique_ptr<rux::mindmap::AddinLoader> addins;
    QTimer states;
    if (version5) {
        addins = std::make_unique<rux::mindmap::AddinLoader>(
            static_cast<IDispatch*>(static_cast<IMindMapApplication5*>(application.p)));
        addins->LoadAll();
        for (const std::wstring& error : addins->Errors())
            std::fprintf(stderr, "ruxmindmap: %ls\n", error.c_str());
        auto* bars = new rux::mindmap::CommandBars(session, &window);
        // The tool bar's buttons follow their commands' state as the program runs.
        QObject::connect(&states, &QTimer::timeout, bars, [bars] { bars->UpdateStates(); });
        states.start(500);
    }
    int result = 0;
    if (!picture.isEmpty()) {
        window.show();
        app.processEvents();
        result = window.grab().save(picture) ? 0 : 1;
    } else {
        window.show();
        result = app.exec();
    }
    states.stop();
    offered.reset();
    if (addins)
        addins->UnloadAll();
    return result;
}
