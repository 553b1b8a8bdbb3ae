#include "platform/controls/DigitsOnlyBox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QString>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace rux::win {

namespace {

qsizetype NonDigitsIn(const QString& text)
{
    return std::count_if(text.begin(), text.end(), [](QChar c) { return c < u'0' || c > u'9'; });
}

void ShowRefusedCharacterTip(QLineEdit& box)
{
    const QString tip = QStringLiteral("<b>%1</b><br>%2")
                            .arg(RefusedCharacterTitle().toHtmlEscaped(), RefusedCharacterText().toHtmlEscaped());
    QToolTip::showText(box.mapToGlobal(QPoint(0, box.height())), tip, &box);
}

// Remembers the box's text, whoever set it, so that a change of the user's can be told from it.
class NonDigitWatch : public QObject {
public:
    NonDigitWatch(QLineEdit& box, std::function<bool()> applies)
        : QObject(&box), box_(box), applies_(std::move(applies)), shown_(box.text())
    {
        // The box tells of the user's change before it tells of any change.
        connect(&box, &QLineEdit::textEdited, this, [this](const QString& text) { UserChanged(text); });
        connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
    }

private:
    void UserChanged(const QString& text)
    {
        if ((!applies_ || applies_()) && NonDigitsIn(text) > NonDigitsIn(shown_))
            ShowRefusedCharacterTip(box_);
    }

    QLineEdit& box_;
    std::function<bool()> applies_;
    QString shown_;
};

} // namespace

QString RefusedCharacterTitle()
{
    return QCoreApplication::translate("DigitsOnlyBox", "Unacceptable character");
}

QString RefusedCharacterText()
{
    return QCoreApplication::translate("DigitsOnlyBox", "You can only type a number here.");
}

void MakeDigitsOnly(QLineEdit& box, std::function<bool()> applies)
{
    new NonDigitWatch(box, std::move(applies));
}

} // namespace rux::win
