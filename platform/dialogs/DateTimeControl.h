#pragma once
// The date-time picker: a date or a time in a format of the Windows picker's
// letters ("dd/MM/yyyy", "HH:mm", 'quoted' text), with a calendar that drops
// down for dates. A format of blanks only shows the field blank, as pickers
// whose value is undecided do; the value is kept underneath while it is blank.
// The short date format is the user's locale's.
// A typed date counts once the user finishes it (Enter, Tab, leaving the
// field); the drop-down calendar and the arrow keys count at once. Typing over
// the whole selected text of a date field enters the date as one text, read
// in the format's order when it is finished. A typed text that is no date is
// refused: the field goes back to its value and is marked until a date is
// taken, and the text is kept for its owner to name (a dialog names it at OK).

#include <QDateTimeEdit>

#include <functional>
#include <string>

namespace rux::dialogs {

// The Qt display format for a picker format; quoted text stays quoted.
QString QtDateTimeFormat(const std::wstring& pickerFormat);

class DateTimeControl : public QDateTimeEdit {
public:
    DateTimeControl(unsigned long style, QWidget* parent);

    // Sets the picker's format; an empty one goes back to the style's own.
    void SetFormat(const std::wstring& pickerFormat);
    bool IsBlank() const { return blank_; }
    void SetValue(const QDateTime& value);
    QDateTime Value() const { return blank_ ? held_ : dateTime(); }

    // Whether the last typed text was refused.
    bool IsMarked() const { return marked_; }

    // Ends a text still being typed, as leaving the field does: a whole date is taken, anything else refused.
    // False when a text was refused, now or before, and not named yet.
    bool EndTyping();
    // The refused text not named yet, taken: the owner names it once. Empty when there is none.
    QString TakeRefusedText();

    // Runs as the calendar drops down, before the user sees it.
    std::function<void()> droppingDown;
    // Runs when a finished text is refused, with the text as typed; for an owner that names it at once.
    std::function<void(const QString& typed)> refused;

protected:
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void stepBy(int steps) override;

private:
    void ApplyStyleFormat();
    // Whether the object is a pop-up window of this field, as the drop-down calendar's is.
    bool IsPopup(const QObject* child) const;
    // Whether the key starts a whole typed text: a character over the whole selected text of a date.
    bool StartsWholeText(const QKeyEvent* event) const;
    // A key while a whole text is typed: true when it went into the text (or cancelled it).
    bool TakeTypedKey(const QKeyEvent* event);
    // Ends the typing: the typed date is taken, or refused; false when refused.
    bool FinishTyping();
    // Refuses a finished text that is no date; true when it did.
    bool RefuseTypedText();
    // Gives the value back, marks the field and keeps the text for its owner.
    void Refuse(const QString& typed);
    void SetMarked(bool marked);

    unsigned long style_;
    bool blank_ = false;
    bool marked_ = false;
    bool typing_ = false; // a whole text is being typed
    QString typed_;
    QString refusedText_; // refused and not named yet
    QDateTime held_;
};

} // namespace rux::dialogs
