#pragma once
// Types into a box as the user does: what the box held is selected and each
// character comes as a key of its own, so the box's own checks of typed text
// see every step.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <string_view>

namespace rux::dialogs::test {

inline void TypeKeys(QWidget& box, std::wstring_view text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(&box))
        edit->selectAll();
    if (text.empty()) {
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&box, &erase);
    }
    for (wchar_t c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(&box, &press);
    }
}

} // namespace rux::dialogs::test
