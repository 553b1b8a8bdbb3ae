#include "platform/spread/view/FixedListBox.h"

#include <QKeyEvent>

namespace rux::spread {

FixedListBox::FixedListBox(QWidget* parent, const QStringList& entries, const QString& text)
    : QComboBox(parent), opened_(text)
{
    setEditable(false);
    addItems(entries);
    ShowText(text);
}

QString FixedListBox::ShownText() const
{
    return currentIndex() >= 0 ? currentText() : placeholderText();
}

void FixedListBox::ShowText(const QString& text)
{
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setPlaceholderText(index >= 0 ? QString() : text);
    setCurrentIndex(index);
}

void FixedListBox::keyPressEvent(QKeyEvent* event)
{
    const bool command = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
    if (!command && event->key() == Qt::Key_Backspace) {
        typed_.chop(1);
        TypeInto(typed_);
        return;
    }
    // A blank before anything typed opens the list, as it does in every list box.
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && !(text.at(0).isSpace() && typed_.isEmpty());
    if (command || !printable) {
        QComboBox::keyPressEvent(event);
        return;
    }
    Type(text);
}

void FixedListBox::Type(const QString& characters)
{
    typed_ += characters;
    TypeInto(typed_);
}

void FixedListBox::TypeInto(const QString& typed)
{
    const QString before = ShownText();
    if (typed.isEmpty()) {
        ShowText(opened_);
    } else {
        const int index = findText(typed, Qt::MatchStartsWith);
        setPlaceholderText(index >= 0 ? QString() : typed);
        setCurrentIndex(index);
    }
    // An entry's change is reported by the box itself; a text that no entry holds is reported here.
    if (currentIndex() < 0 && ShownText() != before)
        emit currentTextChanged(ShownText());
}

} // namespace rux::spread
