#pragma once
// The editor of a combo-box cell whose list the user may not add to. It opens
// on the entry that is the cell's text; a text the list does not hold is shown
// as it is, with no entry chosen, so that any entry picked is a change. Typed
// characters gather into one text since the editor opened, and the first entry
// that begins with the whole of it (in any letter case) is chosen; a text that
// begins no entry stays the editor's text, so the sheet sees what was typed and
// can refuse it.

#include <QComboBox>

#include <string>

namespace rux::spread {

class FixedListBox : public QComboBox {
public:
    FixedListBox(QWidget* parent, const QStringList& entries, const QString& text);

    // The chosen entry, or the text shown when none is chosen.
    QString ShownText() const;
    // Shows the text: its entry when the list holds it, else the text itself with no entry chosen.
    void ShowText(const QString& text);
    // Characters typed into the box: they go on the text typed since it opened.
    void Type(const QString& characters);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TypeInto(const QString& typed);

    QString opened_;
    QString typed_;
};

} // namespace rux::spread
