/*
 * Tells by scheme which addresses leave the program and passes them to one process-wide opener,
 * which a scoped object can replace for its lifetime.
 */
#include "platform/help/ExternalLinks.h"

#include <QDesktopServices>

namespace rux::help {

namespace {

ExternalOpener& Opener()
{
    static ExternalOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

} // namespace

bool IsExternal(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto") ||
           scheme == QLatin1String("ftp");
}

bool OpenExternally(const QUrl& url)
{
    const ExternalOpener& opener = Opener();
    // An empty opener counts as a failure; calling an empty std::function would throw.
    return opener && opener(url);
}

ScopedExternalOpener::ScopedExternalOpener(ExternalOpener opener) : previous_(std::move(Opener()))
{
    Opener() = std::move(opener);
}

ScopedExternalOpener::~ScopedExternalOpener()
{
    // Restores what this object displaced, so nested scopes must end in reverse order of creation.
    Opener() = std::move(previous_);
}

} // namespace rux::help
