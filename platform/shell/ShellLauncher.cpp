#include "platform/shell/ShellLauncher.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>

namespace rux::shell {

namespace {

class DesktopLauncher : public IShellLauncher {
public:
    bool OpenWithDesktop(const QUrl& target) override { return QDesktopServices::openUrl(target); }

    bool ConfirmRun(QWidget* parent, const QString& program, const QStringList& arguments) override
    {
        const QString command =
            QStringList(program).join(QLatin1Char(' ')) + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        const auto answer =
            QMessageBox::question(parent, QObject::tr("Run a program"),
                                  QObject::tr("Do you want to run this program?\n\n%1").arg(command.trimmed()),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        return answer == QMessageBox::Yes;
    }

    bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder) override
    {
        return QProcess::startDetached(program, arguments, folder);
    }
};

IShellLauncher*& Current()
{
    static DesktopLauncher desktop;
    static IShellLauncher* current = &desktop;
    return current;
}

} // namespace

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
