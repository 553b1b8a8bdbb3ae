#include "app/shell/host/ProgramDesktopEntry.h"

#include "app/shell/commands/ShellCommandIds.h"

#include "common/desktop/DesktopFiles.h"

#include <QFile>

namespace rux::shell {

namespace {

// The main window's icon, 32 x 32, as the PNG the program carries. Read as bytes:
// registering runs without a display, where no picture can be drawn.
std::string IconPng()
{
    QFile icon(QStringLiteral(":/icons/app/%1@2x.png").arg(kFileOpen));
    if (!icon.open(QIODevice::ReadOnly))
        return {};
    return icon.readAll().toStdString();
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
