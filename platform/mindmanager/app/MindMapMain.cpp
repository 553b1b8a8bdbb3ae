// ruxmindmap: the mind-map stand-in's program. Opens a map in its window
// (a new one without a file), or with --save file.png saves a picture of the
// window instead of showing it. --register and --unregister write or remove
// the in-process module's class under the mind-map program's ProgID.

#include "platform/com/activation/ModuleExports.h"
#include "platform/mindmanager/objects/DocumentObject.h"
#include "platform/mindmanager/objects/MapSession.h"
#include "platform/mindmanager/objects/MindMapApplication.h"
#include "platform/mindmanager/window/MapWindow.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QStringList>

#include <cstdio>
#include <dlfcn.h>

namespace {

// Returns the program's exit code: 0 when the module's entry point succeeded, 1 otherwise.
int Register(bool unregister)
{
    // The module is looked for beside the executable, whatever the current directory is.
    const QString module = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libruxmindmap.so"));
    void* library = dlopen(module.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "ruxmindmap: cannot load %s: %s\n", qPrintable(module), dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<DllRegisterServerFunction>(
        dlsym(library, unregister ? "DllUnregisterServer" : "DllRegisterServer"));
    // A module without the entry point counts as failed with E_FAIL and takes the same error path
    // as a failing call.
    const HRESULT result = entry ? entry() : E_FAIL;
    if (FAILED(result))
        std::fprintf(stderr, "ruxmindmap: %s failed (0x%08x)\n", unregister ? "unregistering" : "registering",
                     unsigned(result));
    return FAILED(result) ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    // Drops the program's own name, so an empty list below means that no file was given.
    arguments.removeFirst();
    // Handled before any map is created; if both options are given, unregistering wins.
    if (arguments.contains(QStringLiteral("--register")) || arguments.contains(QStringLiteral("--unregister")))
        return Register(arguments.contains(QStringLiteral("--unregister")));
    QString picture;
    // Option and file name are taken out together: "--save a.png plan" leaves only "plan", which
    // is then opened as the map.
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
        // Only the first remaining argument is opened, and a failure ends the program before a
        // window is made.
        if (!session->Open(arguments.first().toStdWString(), &error)) {
            std::fprintf(stderr, "ruxmindmap: %ls\n", error.c_str());
            return 1;
        }
    }
    rux::mindmap::MapWindow window(session);
    if (!picture.isEmpty()) {
        window.show();
        // The event loop is never started on this path, so the events waiting after show are
        // handled here before the window is grabbed.
        app.processEvents();
        return window.grab().save(picture) ? 0 : 1;
    }
    window.show();
    return app.exec();
}
