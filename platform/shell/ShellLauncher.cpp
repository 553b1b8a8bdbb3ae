/*
 * Opens targets, asks for consent and starts programs through Qt, behind an interface whose
 * implementation can be swapped. Callers reach the current launcher through one shared pointer,
 * which starts at the desktop implementation and is redirected for the lifetime of a scope object.
 * Asking and starting are separate calls: starting a program does not ask by itself, so the caller
 * must get the user's consent first.
 */
#include "platform/shell/ShellLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace rux::shell {

namespace {

// Whether the desktop names a program for the local file's type; true when it cannot be asked.
bool DesktopHasOpenerFor(const QUrl& target)
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!target.isLocalFile() || query.isEmpty())
        return true;
    const QString type = QMimeDatabase().mimeTypeForFile(QFileInfo(target.toLocalFile())).name();
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    // Blocks for at most five seconds. A timeout, crash or failing exit code says nothing about
    // the file type, so the open is still attempted.
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return true;
    // A successful query with empty output means that no default program is set for the type.
    return !process.readAllStandardOutput().trimmed().isEmpty();
}

class DesktopLauncher : public IShellLauncher {
public:
    bool OpenWithDesktop(const QUrl& target) override
    {
        // The check comes first, so a local file without a handler is reported as not opened and
        // the desktop is never asked.
        return DesktopHasOpenerFor(target) && QDesktopServices::openUrl(target);
    }

    void ReportNoOpener(QWidget* parent, const QString& target) override
    {
        QMessageBox::warning(parent, QObject::tr("Open"),
                             QObject::tr("No program on this computer opens this file:\n\n%1").arg(target));
    }

    bool ConfirmRun(QWidget* parent, const QString& program, const QStringList& arguments) override
    {
        const QString command =
            QStringList(program).join(QLatin1Char(' ')) + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        const auto answer =
            QMessageBox::question(parent, QObject::tr("Run a program"),
                                  QObject::tr("Do you want to run this program?\n\n%1").arg(command.trimmed()),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // No is the default button, so pressing Enter at once does not run the program.
        return answer == QMessageBox::Yes;
    }

    bool ConfirmOpenLink(QWidget* parent, const QString& link) override
    {
        const auto answer = QMessageBox::question(
            parent, QObject::tr("Open a link"),
            QObject::tr("This link may start a program or open a place on another computer. Do you want to open "
                        "it?\n\n%1")
                .arg(link),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        return answer == QMessageBox::Yes;
    }

    bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder) override
    {
        // The program runs on independently of this process; true means that it started, not that
        // it succeeded.
        return QProcess::startDetached(program, arguments, folder);
    }
};

// Returns a reference to the pointer itself, so that the scope object can replace it.
IShellLauncher*& Current()
{
    static DesktopLauncher desktop;
    static IShellLauncher* current = &desktop;
    return current;
}

} // namespace

// The previous launcher is saved before the switch, which lets scopes nest. They must end in
// reverse order, and the given launcher must outlive its scope, since only its address is kept.
ScopedShellLauncher::ScopedShellLauncher(IShellLauncher& launcher) : previous_(Current())
{
    Current() = &launcher;
}

ScopedShellLauncher::~ScopedShellLauncher()
{
    Current() = previous_;
}

IShellLauncher& ShellLauncher()
{
    return *Current();
}

} // namespace rux::shell
