#include "platform/dialogs/DateTimeControl.h"

#include "platform/dialogs/DialogStyles.h"

#include "platform/oleaut/text/Locale.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace rux::dialogs {

namespace {

// Maps one run of a picker letter to Qt's letters.
QString MapRun(wchar_t letter, int count)
{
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
    setDateTime(QDateTime::currentDateTime());
    // Half-typed texts are not dates: the value changes only when the text is finished.
    setKeyboardTracking(false);
    if (calendarPopup() && calendarWidget() != nullptr)
        calendarWidget()->installEventFilter(this);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { SetMarked(false); });
}

void DateTimeControl::keyPressEvent(QKeyEvent* event)
{
    const bool finishing = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (finishing && RefuseTypedText()) {
        // The field stays, marked, instead of the dialog taking Enter as its default button.
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void DateTimeControl::focusOutEvent(QFocusEvent* event)
{
    RefuseTypedText();
    QDateTimeEdit::focusOutEvent(event);
}

bool DateTimeControl::RefuseTypedText()
{
    if (blank_)
        return false;
    QString text = lineEdit()->text();
    int position = lineEdit()->cursorPosition();
    if (validate(text, position) == QValidator::Acceptable)
        return false;
    setDateTime(dateTime()); // the text shows the value again
    SetMarked(true);
    return true;
}

void DateTimeControl::SetMarked(bool marked)
{
    if (marked_ == marked)
        return;
    marked_ = marked;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, marked ? QColor(255, 214, 214) : QPalette().color(QPalette::Base));
    setPalette(colours);
}

bool DateTimeControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == calendarWidget() && droppingDown)
        droppingDown();
    return QDateTimeEdit::eventFilter(watched, event);
}

void DateTimeControl::ApplyStyleFormat()
{
    const QLocale locale;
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
    if (blank_)
        held_ = value;
    else
        setDateTime(value);
}

} // namespace rux::dialogs
