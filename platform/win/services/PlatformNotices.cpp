/*
 * Puts a message handler in front of Qt's: a prefix test picks what to drop, and previousHandler,
 * saved at installation, receives the rest.
 */
#include "platform/win/services/PlatformNotices.h"

#include <QtGlobal>

namespace rux::win {

namespace {

QtMessageHandler previousHandler = nullptr;

void FilteringHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (IsUnsupportedCallNotice(message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool IsUnsupportedCallNotice(const QString& message)
{
    return message.startsWith(QLatin1String("This plugin does not support"));
}

void FilterUnsupportedCallNotices()
{
    // A second installation would save the filter as its own previousHandler, and each message
    // passed on would recurse without end.
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(FilteringHandler);
        return true;
    }();
    (void)installed;
}

} // namespace rux::win
