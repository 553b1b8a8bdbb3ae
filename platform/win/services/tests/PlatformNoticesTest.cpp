// The filter of the platform plug-in's notices: they are dropped, every other
// message reaches the handler that was in place before.

#include "platform/win/services/PlatformNotices.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

namespace {

QStringList& Received()
{
    static QStringList messages;
    return messages;
}

void Recorder(QtMsgType, const QMessageLogContext&, const QString& message)
{
    Received().append(message);
}

TEST(PlatformNotices, OnlyTheNoticesOfUndoneWindowCallsAreDropped)
{
    const QtMessageHandler before = qInstallMessageHandler(Recorder);
    rux::win::FilterUnsupportedCallNotices();
    rux::win::FilterUnsupportedCallNotices(); // a second call changes nothing
    qWarning("This plugin does not support propagateSizeHints()");
    qWarning("This plugin does not support raise()");
    qWarning("QPainter::begin: Paint device returned engine == 0");
    qCritical("Could not save the file");
    qWarning("Note: This plugin does not support raise()");
    qInstallMessageHandler(before);
    EXPECT_EQ(Received(), QStringList({QStringLiteral("QPainter::begin: Paint device returned engine == 0"),
                                       QStringLiteral("Could not save the file"),
                                       QStringLiteral("Note: This plugin does not support raise()")}));
}

} // namespace
