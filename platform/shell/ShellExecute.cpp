#include "platform/shell/ShellExecute.h"

#include "platform/shell/RunnableFiles.h"
#include "platform/shell/ShellLauncher.h"
#include "platform/win/windows/Window.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using rux::shell::ShellLauncher;

namespace {

QString Text(LPCWSTR text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

bool IsUrl(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch() && !target.startsWith(QLatin1Char('/'));
}

QWidget* WidgetOf(HWND window)
{
    auto object = rux::win::FindWindowObject(window);
    return object ? object->frame.data() : nullptr;
}

bool IsProgram(const QFileInfo& file)
{
    return file.isFile() && file.isExecutable();
}

// Asks the user and starts the program; the shell's result code.
int RunProgram(HWND owner, const QString& program, const QStringList& arguments, const QString& folder)
{
    if (!ShellLauncher().ConfirmRun(WidgetOf(owner), program, arguments))
        return SE_ERR_ACCESSDENIED;
    return ShellLauncher().StartProgram(program, arguments, folder) ? kShellSuccess : SE_ERR_ACCESSDENIED;
}

// Opens the target with the desktop's handler; tells the user when there is none, unless asked not to.
int OpenWithDesktop(const SHELLEXECUTEINFOW& info, const QUrl& target)
{
    if (ShellLauncher().OpenWithDesktop(target))
        return kShellSuccess;
    if ((info.fMask & SEE_MASK_FLAG_NO_UI) == 0)
        ShellLauncher().ReportNoOpener(WidgetOf(info.hwnd),
                                       target.isLocalFile() ? target.toLocalFile() : target.toString());
    return SE_ERR_NOASSOC;
}

int OpenFile(const SHELLEXECUTEINFOW& info, const QFileInfo& file, const QString& folder)
{
    if (!file.exists())
        return file.dir().exists() ? SE_ERR_FNF : SE_ERR_PNF;
    if (IsProgram(file))
        return RunProgram(info.hwnd, file.absoluteFilePath(), QProcess::splitCommand(Text(info.lpParameters)), folder);
    // What the desktop would run is asked about as a program is.
    if (rux::shell::CanRun(file) && !ShellLauncher().ConfirmRun(WidgetOf(info.hwnd), file.absoluteFilePath(), {}))
        return SE_ERR_ACCESSDENIED;
    return OpenWithDesktop(info, QUrl::fromLocalFile(file.absoluteFilePath()));
}

// A file: URL of this computer (no host, or "localhost") names a local file
// as a path does; a file: URL of another host is a link like any other.
bool NamesLocalFile(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0 &&
           (url.host().isEmpty() || url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0);
}

// Web pages and mail open at once. Any other scheme (a share, a remote file, a
// script, a program's own scheme) could start something: it opens after the user agreed.
bool OpensWithoutAsking(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

int OpenUrl(const SHELLEXECUTEINFOW& info, const QUrl& url)
{
    if (NamesLocalFile(url))
        return OpenFile(info, QFileInfo(url.path(QUrl::FullyDecoded)), {});
    if (!OpensWithoutAsking(url) && !ShellLauncher().ConfirmOpenLink(WidgetOf(info.hwnd), url.toString()))
        return SE_ERR_ACCESSDENIED;
    return OpenWithDesktop(info, url);
}

int Execute(const SHELLEXECUTEINFOW& info)
{
    const QString target = Text(info.lpFile);
    if (target.isEmpty())
        return SE_ERR_FNF;
    if (IsUrl(target))
        return OpenUrl(info, QUrl(target));
    const QString folder = Text(info.lpDirectory);
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return SE_ERR_PNF;
    return OpenFile(info, QFileInfo(QDir(folder.isEmpty() ? QDir::currentPath() : folder), target), folder);
}

} // namespace

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info)
{
    if (!info)
        return FALSE;
    const int result = Execute(*info);
    info->hInstApp = HandleFromNumber<HINSTANCE>(std::uint32_t(result));
    return result > 32;
}

HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show)
{
    SHELLEXECUTEINFOW info;
    info.fMask = SEE_MASK_DEFAULT;
    info.hwnd = window;
    info.lpVerb = verb;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.lpDirectory = directory;
    info.nShow = show;
    ShellExecuteExW(&info);
    return info.hInstApp;
}

UINT WinExec(const char* commandLine, UINT)
{
    QStringList words = QProcess::splitCommand(QString::fromUtf8(commandLine ? commandLine : ""));
    if (words.isEmpty())
        return UINT(ERROR_FILE_NOT_FOUND);
    const QString name = words.takeFirst();
    const QString program = name.contains(QLatin1Char('/')) ? QFileInfo(name).absoluteFilePath()
                                                            : QStandardPaths::findExecutable(name);
    const QFileInfo file(program);
    if (program.isEmpty() || !file.exists())
        return UINT(ERROR_FILE_NOT_FOUND);
    if (!IsProgram(file))
        return UINT(ERROR_BAD_FORMAT);
    return RunProgram(nullptr, program, words, {}) == kShellSuccess ? 33u : UINT(ERROR_ACCESS_DENIED);
}
