// ruxproject: our project program. Without arguments it opens a new project
// in its window; with -Embedding it serves its application object to other
// programs and shows its window when they make it visible; it stays open
// until the window is closed. --save file.png saves a picture of the window
// instead of showing it. --register and --unregister write or remove the
// program's class under the project program's ProgID.

#include "peers/msproject/objects/ProjectApplication.h"
#include "peers/msproject/objects/ProjectSession.h"
#include "peers/msproject/window/ProjectWindow.h"
#include "platform/win/services/PlatformNotices.h"

#include <QApplication>
#include <QPixmap>
#include <QStringList>

#include <cstdio>

using rux::msproject::ProjectApplication;
using rux::msproject::ProjectProgramClasses;
using rux::msproject::ProjectWindow;

namespace {

int Register(bool unregister)
{
    const std::wstring program = QCoreApplication::applicationFilePath().toStdWString();
    const HRESULT result = unregister ? ProjectProgramClasses().UnregisterServer()
                                      : ProjectProgramClasses().RegisterLocalServer(program);
    if (FAILED(result))
        std::fprintf(stderr, "ruxproject: %s failed (0x%08x)\n", unregister ? "unregistering" : "registering",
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
    QString picture;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--save")); at >= 0 && at + 1 < arguments.size())
        picture = arguments.at(at + 1);
    const bool embedded = arguments.contains(QStringLiteral("-Embedding"), Qt::CaseInsensitive) ||
                          arguments.contains(QStringLiteral("/Embedding"), Qt::CaseInsensitive);

    const auto& session = ProjectApplication::ProcessSession();
    ProjectWindow window(session);
    if (!embedded) {
        session->AddNew();
        session->SetVisible(true);
        window.Refresh();
    }
    if (!picture.isEmpty()) {
        window.show();
        app.processEvents();
        return window.grab().save(picture) ? 0 : 1;
    }
    if (embedded && FAILED(ProjectProgramClasses().RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE))) {
        std::fprintf(stderr, "ruxproject: the application object could not be offered to other programs\n");
        return 1;
    }
    // Stays open with its projects after its clients have gone, until the user closes the window.
    app.setQuitOnLastWindowClosed(true);
    const int code = app.exec();
    ProjectProgramClasses().RevokeClassObjects();
    ProjectProgramClasses().ReleaseClassObjects();
    return code;
}
