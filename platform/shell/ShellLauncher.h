#pragma once
// What the shell calls hand to the desktop: opening a URL or a document with the
// desktop's handler, asking the user before anything runs, starting a program,
// and telling the user when nothing on the desktop opens a file.
// The desktop's own launcher is used unless a test puts another in place.

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace rux::shell {

class IShellLauncher {
public:
    virtual ~IShellLauncher() = default;
    // Opens a URL or a local file with the handler the desktop has for it;
    // false when the desktop has none.
    virtual bool OpenWithDesktop(const QUrl& target) = 0;
    // Tells the user that nothing on the desktop opens the target.
    virtual void ReportNoOpener(QWidget* parent, const QString& target) = 0;
    // Whether the user agrees to run the program (or open the file that runs) with the arguments.
    virtual bool ConfirmRun(QWidget* parent, const QString& program, const QStringList& arguments) = 0;
    // Whether the user agrees to open a link whose scheme could start something
    // (a share, a script, a remote file); asked as a program is unless told otherwise.
    virtual bool ConfirmOpenLink(QWidget* parent, const QString& link) { return ConfirmRun(parent, link, {}); }
    // Starts the program detached, in the folder (empty: the current one).
    virtual bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder) = 0;
};

// Puts a launcher in place for its lifetime and the previous one back after.
class ScopedShellLauncher {
public:
    explicit ScopedShellLauncher(IShellLauncher& launcher);
    ~ScopedShellLauncher();
    ScopedShellLauncher(const ScopedShellLauncher&) = delete;
    ScopedShellLauncher& operator=(const ScopedShellLauncher&) = delete;

private:
    IShellLauncher* previous_;
};

IShellLauncher& ShellLauncher();

} // namespace rux::shell
