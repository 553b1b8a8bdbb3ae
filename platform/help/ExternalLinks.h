#pragma once
// Addresses that leave the program (web pages, mail) open in the user's own
// browser or mail program, through the shell's launcher (tests put theirs in place).

#include <QUrl>

namespace rux::help {

// Whether the address is one the help view hands to the desktop instead of showing.
bool IsExternal(const QUrl& url);
// Opens the address with the desktop's handler; false when it could not.
bool OpenExternally(const QUrl& url);

} // namespace rux::help
