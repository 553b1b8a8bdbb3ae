#include "app/shell/host/ProgramDesktopEntry.h"

#include "app/shell/commands/ShellCommandIds.h"

#include "common/desktop/DesktopFiles.h"
#include "platform/frame/ToolBarResources.h"

#include <QBuffer>
#include <QIcon>
#include <QPixmap>

namespace rux::shell {

namespace {

// The main window's icon as a 48 x 48 PNG; empty when it cannot be drawn.
std::string IconPng()
{
    const QPixmap pixmap = frame::CommandIcon("app", kFileOpen).pixmap(48, 48);
    if (pixmap.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!pixmap.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(&buffer, "PNG"))
        return {};
    return bytes.toStdString();
}

} // namespace

bool InstallProgramDesktopEntry(const std::filesystem::path& program, std::string* error)
{
    return rux::common::InstallDesktopEntry(program, IconPng(), error);
}

bool RemoveProgramDesktopEntry(std::string* error)
{
    return rux::common::RemoveDesktopEntry(error);
}

} // namespace rux::shell
