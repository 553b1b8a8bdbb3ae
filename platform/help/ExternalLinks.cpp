#include "platform/help/ExternalLinks.h"

#include "platform/shell/ShellLauncher.h"

namespace rux::help {

bool IsExternal(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto") ||
           scheme == QLatin1String("ftp");
}

bool OpenExternally(const QUrl& url)
{
    return shell::ShellLauncher().OpenWithDesktop(url);
}

} // namespace rux::help
