#pragma once
// Addresses that leave the program (web pages, mail) open in the user's own
// browser or mail program. Tests put an opener of their own in place.

#include <QUrl>

#include <functional>

namespace rux::help {

using ExternalOpener = std::function<bool(const QUrl& url)>;

// Whether the address is one the help view hands to the desktop instead of showing.
bool IsExternal(const QUrl& url);
// Opens the address with the desktop's handler; false when it could not.
bool OpenExternally(const QUrl& url);

class ScopedExternalOpener {
public:
    explicit ScopedExternalOpener(ExternalOpener opener);
    ~ScopedExternalOpener();
    ScopedExternalOpener(const ScopedExternalOpener&) = delete;
    ScopedExternalOpener& operator=(const ScopedExternalOpener&) = delete;

private:
    ExternalOpener previous_;
};

} // namespace rux::help
