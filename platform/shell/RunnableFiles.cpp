#include "platform/shell/RunnableFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <array>

namespace rux::shell {

namespace {

// Types a desktop runs or passes to an interpreter; the types derived from them count too.
constexpr std::array kRunnableTypes = {
    "application/x-desktop",
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-pie-executable",
    "application/x-shellscript",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/x-msi",
    "application/x-ms-shortcut",
    "application/x-bat",
    "application/java-archive",
    "application/x-java-archive",
    "application/x-java-jnlp-file",
    "application/vnd.appimage",
    "application/x-iso9660-appimage",
    "application/x-perl",
    "text/x-python",
    "text/x-python3",
    "application/x-ruby",
    "application/x-php",
    "application/x-powershell",
    "text/vbscript",
    "application/vnd.flatpak.ref",
    "application/x-csh",
};

// Names whose type a desktop may know better than this program does.
constexpr std::array kRunnableSuffixes = {
    "desktop", "sh",   "bash",     "zsh", "csh", "ksh", "run", "exe", "com", "bat", "cmd", "msi", "lnk",
    "jar",     "jnlp", "appimage", "py",  "pl",  "rb",  "php", "ps1", "vbs", "wsf", "scr", "pif", "flatpakref"};

bool HasRunnableType(const QFileInfo& file)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    for (const char* runnable : kRunnableTypes)
        if (type.inherits(QLatin1String(runnable)))
            return true;
    return false;
}

bool HasRunnableSuffix(const QFileInfo& file)
{
    const QString suffix = file.suffix();
    for (const char* runnable : kRunnableSuffixes)
        if (suffix.compare(QLatin1String(runnable), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// An interpreter line or a program's header, whatever the name says.
bool HasRunnableStart(const QFileInfo& file)
{
    QFile in(file.filePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = in.read(4);
    return start.startsWith("#!") ||
           start == QByteArray("\x7f"
                               "ELF",
                               4) ||
           start.startsWith("MZ");
}

} // namespace

bool CanRun(const QFileInfo& file)
{
    if (!file.isFile())
        return false;
    // A link is judged by what it leads to, under both names.
    const QFileInfo target(file.canonicalFilePath());
    for (const QFileInfo& name : {file, target})
        if (HasRunnableSuffix(name))
            return true;
    return file.isExecutable() || HasRunnableType(target) || HasRunnableStart(target);
}

} // namespace rux::shell
