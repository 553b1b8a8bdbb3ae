#include "platform/controls/DigitsOnlyBox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QString>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace rux::win {

namespace {

bool AllDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Refuses a text with anything but digits and remembers that it did: the line edit also reports a text
// longer than its limit, which is no character of the wrong kind.
class DigitsOnlyValidator : public QValidator {
public:
    DigitsOnlyValidator(QLineEdit& box, std::function<bool()> applies) : QValidator(&box), applies_(std::move(applies))
    {
    }

    State validate(QString& text, int&) const override
    {
        if ((applies_ && !applies_()) || AllDigits(text))
            return Acceptable;
        refused_ = true;
        return Invalid;
    }

    bool TakeRefusal() { return std::exchange(refused_, false); }

private:
    std::function<bool()> applies_;
    mutable bool refused_ = false;
};

void ShowRefusedCharacterTip(QLineEdit& box)
{
    const QString tip = QStringLiteral("<b>%1</b><br>%2")
                            .arg(RefusedCharacterTitle().toHtmlEscaped(), RefusedCharacterText().toHtmlEscaped());
    QToolTip::showText(box.mapToGlobal(QPoint(0, box.height())), tip, &box);
}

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
    auto* validator = new DigitsOnlyValidator(box, std::move(applies));
    box.setValidator(validator);
    // A text the program sets is refused too, and kept; it leaves the box nothing to undo, unlike the user's
    // change the box is about to undo.
    QObject::connect(&box, &QLineEdit::inputRejected, validator, [validator, &box] {
        if (validator->TakeRefusal() && box.isUndoAvailable())
            ShowRefusedCharacterTip(box);
    });
}

} // namespace rux::win
