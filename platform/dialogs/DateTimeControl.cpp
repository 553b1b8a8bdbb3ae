/*
 * Gives Qt's date and time field the styles and format strings of the Windows date picker, and
 * lets the user type a date over the whole selected text. Such typing gathers in typed_ until
 * Escape drops it or another key, the loss of focus or EndTyping finishes it. A text that is no
 * date is refused: the field shows its last value again, is tinted, and keeps the text in
 * refusedText_ for the caller. With a blank format the field sits on its minimum to look empty,
 * while the real value waits in held_.
 */
#include "platform/dialogs/DateTimeControl.h"

#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/TypedDate.h"

#include "platform/oleaut/text/Locale.h"
#include "platform/win/services/LocalClock.h"

#include <QCalendarWidget>
#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <utility>

namespace rux::dialogs {

namespace {

// Maps one run of a picker letter to Qt's letters.
QString MapRun(wchar_t letter, int count)
{
    // Longer runs are cut to what Qt knows: "ddddd" becomes "dddd" and "hhh" becomes "hh". A year
    // of one or two letters gives "yy", a longer one "yyyy", and any run of "t" gives "AP".
    switch (letter) {
    case L'd':
    case L'M': return QString(std::min(count, 4), QChar(letter));
    case L'y': return count >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
    case L'h':
    case L'H':
    case L'm':
    case L's': return QString(std::min(count, 2), QChar(letter));
    case L't': return QStringLiteral("AP");
    default: return QString(count, QChar(letter));
    }
}

// A format of nothing but blanks and quotes, such as "' '", empties the field. An empty format is
// not blank: SetFormat takes it as a return to the format of the style.
bool IsBlankFormat(const std::wstring& format)
{
    if (format.empty())
        return false;
    for (wchar_t c : format)
        if (c != L' ' && c != L'\'')
            return false;
    return true;
}

} // namespace

QString QtDateTimeFormat(const std::wstring& pickerFormat)
{
    QString result;
    for (size_t i = 0; i < pickerFormat.size();) {
        const wchar_t c = pickerFormat[i];
        if (c == L'\'') {
            const size_t end = pickerFormat.find(L'\'', i + 1);
            // Quoted text is copied with its quotes, which Qt reads the same way; without a
            // closing quote it runs to the end of the format.
            const size_t stop = end == std::wstring::npos ? pickerFormat.size() : end + 1;
            result += QString::fromStdWString(pickerFormat.substr(i, stop - i));
            i = stop;
            continue;
        }
        size_t run = i;
        while (run < pickerFormat.size() && pickerFormat[run] == c)
            ++run;
        const bool letter = std::wstring_view(L"dMyhHmst").find(c) != std::wstring_view::npos;
        result += letter ? MapRun(c, int(run - i)) : QString(int(run - i), QChar(c));
        i = run;
    }
    return result;
}

DateTimeControl::DateTimeControl(unsigned long style, QWidget* parent) : QDateTimeEdit(parent), style_(style)
{
    ApplyStyleFormat();
    setDateTime(win::LocalDateTimeNow());
    // Half-typed texts are not dates: the value changes only when the text is finished.
    setKeyboardTracking(false);
    // A changed value ends the typing and any refusal, whoever changed it.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        typing_ = false;
        refusedText_.clear();
        SetMarked(false);
    });
}

void DateTimeControl::keyPressEvent(QKeyEvent* event)
{
    const bool finishing = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The key that starts the typing is also its first character: TakeTypedKey adds it to the
    // emptied text just below.
    if (!typing_ && StartsWholeText(event)) {
        typing_ = true;
        typed_.clear();
    }
    if (typing_) {
        if (TakeTypedKey(event)) {
            event->accept();
            return;
        }
        // A key that is no part of the typing finishes it first and, unless it is Enter, then goes
        // on to Qt, so an arrow key already works on the new value.
        const bool taken = FinishTyping();
        if (finishing) {
            // Taken: Enter goes on to the dialog, as after any finished date; refused: the field stays, marked.
            event->setAccepted(!taken);
            return;
        }
    } else if (finishing && RefuseTypedText()) {
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void DateTimeControl::focusOutEvent(QFocusEvent* event)
{
    if (typing_)
        FinishTyping();
    else
        RefuseTypedText();
    QDateTimeEdit::focusOutEvent(event);
}

void DateTimeControl::stepBy(int steps)
{
    // A step counts from the value: a half-typed text is dropped.
    typing_ = false;
    QDateTimeEdit::stepBy(steps);
}

bool DateTimeControl::StartsWholeText(const QKeyEvent* event) const
{
    const QString text = event->text();
    if (blank_ || text.size() != 1 || !text.front().isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // Formats that show a time keep Qt's own typing, section by section.
    if (displayedSections() & QDateTimeEdit::TimeSections_Mask)
        return false;
    const QLineEdit* edit = lineEdit();
    // The first test matters for an empty field, where selection and text would be equal without
    // anything being selected.
    return edit->hasSelectedText() && edit->selectedText() == edit->text();
}

bool DateTimeControl::TakeTypedKey(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        typing_ = false;
        setDateTime(dateTime()); // the text shows the value again
        // Escape counts as taken, so it ends only the typing and is not passed on.
        return true;
    }
    if (event->key() == Qt::Key_Backspace)
        typed_.chop(1);
    else if (event->text().size() == 1 && event->text().front().isPrint() &&
             !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        typed_ += event->text();
    else
        return false;
    lineEdit()->setText(typed_);
    return true;
}

bool DateTimeControl::FinishTyping()
{
    typing_ = false;
    const std::optional<QDate> date = ReadTypedDate(typed_, displayFormat());
    if (!date) {
        Refuse(typed_);
        return false;
    }
    // Taking the value shows it in the field's format; a date taken ends an earlier refusal, even its own.
    setDateTime(QDateTime(*date, dateTime().time()));
    refusedText_.clear();
    SetMarked(false);
    return true;
}

bool DateTimeControl::RefuseTypedText()
{
    if (blank_)
        return false;
    QString text = lineEdit()->text();
    int position = lineEdit()->cursorPosition();
    // A text that is merely incomplete is refused too, not just an impossible one. validate may
    // change its arguments, hence the copies.
    if (validate(text, position) == QValidator::Acceptable)
        return false;
    Refuse(lineEdit()->text());
    return true;
}

void DateTimeControl::Refuse(const QString& typed)
{
    // Comes before the mark and the kept text, because a change signal from here would clear both.
    setDateTime(dateTime()); // the text shows the value again
    SetMarked(true);
    refusedText_ = typed;
    // Called last, when the field is restored and the text is kept, so the callback may already
    // take it with TakeRefusedText.
    if (refused)
        refused(typed);
}

// Settles whatever is being typed before the value is read. The answer stays false while a refused
// text waits, even one from an earlier loss of focus.
bool DateTimeControl::EndTyping()
{
    if (typing_)
        FinishTyping();
    else if (!RefuseTypedText() && !blank_ && lineEdit()->text() != textFromDateTime(dateTime()))
        interpretText(); // a date typed section by section, whole, is the value from now on
    return refusedText_.isEmpty();
}

QString DateTimeControl::TakeRefusedText()
{
    // Taking the text empties it, so a refusal is handed out once; the tint stays until a date is
    // accepted.
    return std::exchange(refusedText_, QString());
}

void DateTimeControl::SetMarked(bool marked)
{
    if (marked_ == marked)
        return;
    marked_ = marked;
    QPalette colours = palette();
    // Unmarking goes back to the application's default base colour, not to one set on this field
    // before.
    colours.setColor(QPalette::Base, marked ? QColor(255, 214, 214) : QPalette().color(QPalette::Base));
    setPalette(colours);
}

void DateTimeControl::childEvent(QChildEvent* event)
{
    // The drop-down calendar is made, inside a pop-up of this field, only when first needed; the pop-up is
    // watched for it from the start.
    if (event->added() && IsPopup(event->child()))
        event->child()->installEventFilter(this);
    QDateTimeEdit::childEvent(event);
}

bool DateTimeControl::IsPopup(const QObject* child) const
{
    return child->parent() == this && child->isWidgetType() && static_cast<const QWidget*>(child)->isWindow();
}

bool DateTimeControl::eventFilter(QObject* watched, QEvent* event)
{
    // The calendar is a child of the pop-up, so it is watched from the moment it is added there,
    // in time for its first Show. Events are only observed here and go on to the base class.
    if (event->type() == QEvent::ChildAdded && IsPopup(watched))
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    else if (event->type() == QEvent::Show && droppingDown && watched->parent() != nullptr &&
             IsPopup(watched->parent()) && watched == calendarWidget())
        droppingDown();
    return QDateTimeEdit::eventFilter(watched, event);
}

void DateTimeControl::ApplyStyleFormat()
{
    const QLocale locale;
    // DTS_TIMEFORMAT contains the DTS_UPDOWN bit, so all its bits are compared; otherwise a date
    // field with up-down arrows would pass for a time field.
    const bool time = (style_ & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
    const std::wstring& shortDate = rux::CurrentLocale()->Profile().shortDatePattern;
    if (time)
        setDisplayFormat(locale.timeFormat(QLocale::ShortFormat));
    else if (style_ & DTS_LONGDATEFORMAT || shortDate.empty())
        setDisplayFormat(locale.dateFormat((style_ & DTS_LONGDATEFORMAT) ? QLocale::LongFormat : QLocale::ShortFormat));
    else
        setDisplayFormat(QtDateTimeFormat(shortDate));
    setCalendarPopup(!time && !(style_ & DTS_UPDOWN));
}

void DateTimeControl::SetFormat(const std::wstring& pickerFormat)
{
    // Tells the first blank format from a repeated one; a second would otherwise overwrite held_
    // with the minimum.
    const bool wasBlank = blank_;
    blank_ = IsBlankFormat(pickerFormat);
    if (blank_) {
        // The field shows its special text while the value sits on the minimum.
        if (!wasBlank)
            held_ = dateTime();
        setSpecialValueText(QStringLiteral(" "));
        setDateTime(minimumDateTime());
        return;
    }
    setSpecialValueText(QString());
    if (wasBlank)
        setDateTime(held_);
    if (pickerFormat.empty())
        ApplyStyleFormat();
    else
        setDisplayFormat(QtDateTimeFormat(pickerFormat));
}

void DateTimeControl::SetValue(const QDateTime& value)
{
    // Cleared here as well, since setting an equal value sends no change signal and a blank field
    // only stores the value until a format shows it.
    refusedText_.clear();
    if (blank_)
        held_ = value;
    else
        setDateTime(value);
}

} // namespace rux::dialogs
