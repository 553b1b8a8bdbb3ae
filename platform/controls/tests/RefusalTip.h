#pragma once
// What the tests of digits-only boxes ask of the tip a refused character shows.

#include "platform/controls/DigitsOnlyBox.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

namespace rux::win::test {

// Whether the tip of a refused character shows now, its title and text both; the tip goes away at once
// after the question, so that the next one sees only what comes after.
inline bool RefusalTipShown()
{
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel"))
            window->hide();
    return shown.contains(RefusedCharacterTitle()) && shown.contains(RefusedCharacterText());
}

} // namespace rux::win::test
