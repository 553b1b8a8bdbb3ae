#pragma once
// The notices a platform plug-in prints for window calls it leaves undone
// ("This plugin does not support raise()"): the offscreen platform prints one
// for nearly every window shown, which buries the messages that matter. The
// filter drops those notices and hands every other message on to the handler
// that was in place before it.

#include <QString>

namespace rux::win {

// Whether a message is such a notice.
bool IsUnsupportedCallNotice(const QString& message);
// Puts the filter in front of the current message handler, once a process.
void FilterUnsupportedCallNotices();

} // namespace rux::win
