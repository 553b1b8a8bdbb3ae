#include "platform/spread/view/CellEditor.h"

#include "platform/spread/control/SpreadInteraction.h"
#include "platform/spread/view/FixedListBox.h"
#include "platform/spread/workbook/CellFormat.h"

#include "platform/controls/CommonControls.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/services/LocalClock.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowClass.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QValidator>

namespace rux::spread {

namespace {

bool IsNumberType(CellType type)
{
    return type == CellType::Number || type == CellType::Currency || type == CellType::Integer ||
           type == CellType::Float || type == CellType::Percent || type == CellType::Scientific;
}

// Numbers as the locale writes them, or a formula.
class NumberTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        if (input.isEmpty() || input.startsWith(QLatin1Char('=')))
            return Acceptable;
        for (QChar c : input)
            if (!c.isDigit() && !c.isSpace() && QStringLiteral("+-.,eE%$()").indexOf(c) < 0 && !c.isSymbol())
                return Invalid;
        return Acceptable;
    }
};

// Hands the keys that end the edit to the owner instead of the editor.
class EndingKeyFilter : public QObject {
public:
    EndingKeyFilter(QObject* parent, CellEditor::EndingKey endingKey)
        : QObject(parent), endingKey_(std::move(endingKey))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* press = static_cast<QKeyEvent*>(event);
        short key = 0;
        switch (press->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: key = SpreadKey::Enter; break;
        case Qt::Key_Escape: key = SpreadKey::Escape; break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: key = SpreadKey::Tab; break; // Shift+Tab, as the keyboard reports it
        case Qt::Key_Up: key = SpreadKey::Up; break;
        case Qt::Key_Down: key = SpreadKey::Down; break;
        default: return false;
        }
        const Qt::KeyboardModifiers held = press->modifiers();
        endingKey_(key,
                   static_cast<short>(((held & Qt::ShiftModifier) ? 1 : 0) | ((held & Qt::ControlModifier) ? 2 : 0) |
                                      ((held & Qt::AltModifier) ? 4 : 0)));
        return true;
    }

private:
    CellEditor::EndingKey endingKey_;
};

// The date a date cell's text gives, read in the order of the cell's format; invalid when it gives none.
QDate DateOfText(const std::wstring& text, std::int32_t format)
{
    double value = 0;
    SYSTEMTIME time{};
    if (!ReadDateOfFormat(text, format, &value) || !VariantTimeToSystemTime(value, &time))
        return {};
    return QDate(time.wYear, time.wMonth, time.wDay);
}

// The date as the cell reads it back: in the order of its format, with the year in full.
std::wstring TextOfDate(const QDate& date, std::int32_t format)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(date.year());
    time.wMonth = static_cast<WORD>(date.month());
    time.wDay = static_cast<WORD>(date.day());
    DATE value = 0;
    if (!SystemTimeToVariantTime(&time, &value))
        return {};
    return DateEditText(value, format);
}

// A date box showing the date in the cell's order. It opens on the cell's date, or on today's for an empty cell.
QDateEdit* MakeDateBox(QWidget* parent, const std::wstring& text, std::int32_t format,
                       const CellEditor::TextChanged& textChanged)
{
    const QDate date = DateOfText(text, format);
    auto* dateBox = new QDateEdit(date.isValid() ? date : win::LocalDateTimeNow().date(), parent);
    dateBox->setDisplayFormat(QString::fromStdWString(DateFormPicture(format)));
    dateBox->setCalendarPopup(true);
    QObject::connect(dateBox, &QDateEdit::dateChanged, dateBox,
                     [textChanged, format](const QDate& changed) { textChanged(TextOfDate(changed, format)); });
    return dateBox;
}

// The line the editor types into: the line edit itself or an editable combo box's.
QLineEdit* LineOf(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line;
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return nullptr;
}

LRESULT CellEditorProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != EM_CHARFROMPOS)
        return DefWindowProcW(handle, message, wParam, lParam);
    auto window = win::FindWindowObject(handle);
    QWidget* host = window ? window->client.data() : nullptr;
    QLineEdit* line = host != nullptr ? LineOf(host->focusProxy()) : nullptr;
    if (line == nullptr)
        return -1;
    const QPoint at = line->mapFrom(host, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    return MAKELRESULT(WORD(line->cursorPositionAt(at)), 0);
}

// The editor's window: its client is a bare holder that the editor's widget fills.
void RegisterCellEditorClass()
{
    auto& registry = win::WindowClassRegistry::Instance();
    if (registry.Find(kCellEditorClass) != nullptr)
        return;
    auto windowClass = std::make_shared<win::WindowClass>();
    windowClass->name = kCellEditorClass;
    windowClass->procedure = &CellEditorProcedure;
    windowClass->makeClientWidget = [](win::Window& window, QWidget* frame) -> QWidget* {
        auto* holder = new QWidget(frame);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        win::SetWindowOfWidget(holder, window.handle);
        return holder;
    };
    registry.Register(windowClass);
}

// Makes the editor's window over rect in the parent's window; null when the parent has none.
HWND MakeEditorWindow(QWidget*& parent, const QRect& rect)
{
    const HWND parentWindow = win::WindowOfWidget(parent);
    if (parentWindow == nullptr)
        return nullptr;
    RegisterCellEditorClass();
    const HWND handle = CreateWindowExW(0, kCellEditorClass, L"", WS_CHILD | WS_VISIBLE, rect.x(), rect.y(),
                                        rect.width(), rect.height(), parentWindow, nullptr, nullptr, nullptr);
    auto window = win::FindWindowObject(handle);
    if (!window || !window->client)
        return nullptr;
    parent = window->client.data();
    return handle;
}

} // namespace

CellEditor::CellEditor(QWidget* parent, const QRect& rect, const CellStyle& style, const std::wstring& text,
                       bool selected, TextChanged textChanged, EndingKey endingKey)
{
    handle_ = MakeEditorWindow(parent, rect);
    CellType type = style.Type();
    madeFor_ = type;
    if (type == CellType::ComboBox) {
        const QStringList entries =
            QString::fromStdWString(style.comboList).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (ChoosesFromList(style)) {
            auto* list = new FixedListBox(parent, entries, QString::fromStdWString(text));
            QObject::connect(list, &QComboBox::currentTextChanged, list,
                             [textChanged, list](const QString&) { textChanged(list->ShownText().toStdWString()); });
            widget_ = list;
        } else {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->addItems(entries);
            combo->setCurrentText(QString::fromStdWString(text));
            QObject::connect(combo, &QComboBox::currentTextChanged, combo,
                             [textChanged](const QString& value) { textChanged(value.toStdWString()); });
            widget_ = combo;
        }
    } else if (type == CellType::Date && (text.empty() || DateOfText(text, style.dateFormat).isValid())) {
        widget_ = MakeDateBox(parent, text, style.dateFormat, textChanged);
        dateFormat_ = style.dateFormat;
    } else {
        // Other cells, and a date cell whose edit begins with a typed character, take text: a date is then
        // typed whole in the cell's order.
        auto* line = new QLineEdit(QString::fromStdWString(text), parent);
        line->setFrame(false);
        if (style.editLength > 0 && !IsNumberType(type))
            line->setMaxLength(style.editLength);
        if (IsNumberType(type)) {
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            line->setValidator(new NumberTextValidator(line));
        }
        QObject::connect(line, &QLineEdit::textEdited, line,
                         [textChanged](const QString& value) { textChanged(value.toStdWString()); });
        widget_ = line;
    }
    // Typing replaces a selected text; else it goes on after it, where the caret stands.
    if (QLineEdit* line = LineOf(widget_); line != nullptr && selected)
        line->selectAll();
    keyFilter_ = new EndingKeyFilter(widget_, std::move(endingKey));
    widget_->installEventFilter(keyFilter_);
    if (handle_ == nullptr) {
        widget_->setGeometry(rect);
        widget_->show();
        widget_->setFocus();
        return;
    }
    // A holder of another make than ours (a class of that name registered first) is filled by hand.
    if (parent->layout() != nullptr)
        parent->layout()->addWidget(widget_);
    else
        widget_->setGeometry(0, 0, rect.width(), rect.height());
    parent->setFocusProxy(widget_);
    widget_->show();
    SetFocus(handle_);
}

// The editor may end from inside one of its own key events: it goes quietly now and is deleted later.
CellEditor::~CellEditor()
{
    if (widget_ != nullptr) {
        widget_->removeEventFilter(keyFilter_);
        widget_->blockSignals(true);
        widget_->hide();
        widget_->deleteLater();
    }
    // The window's widgets, the editor's among them, go later too.
    if (handle_ != nullptr && IsWindow(handle_))
        DestroyWindow(handle_);
}

std::wstring CellEditor::Text() const
{
    if (auto* list = dynamic_cast<FixedListBox*>(widget_.data()))
        return list->ShownText().toStdWString();
    if (auto* combo = qobject_cast<QComboBox*>(widget_.data()))
        return combo->currentText().toStdWString();
    if (auto* dateBox = qobject_cast<QDateEdit*>(widget_.data()))
        return TextOfDate(dateBox->date(), dateFormat_);
    if (auto* line = qobject_cast<QLineEdit*>(widget_.data()))
        return line->text().toStdWString();
    return {};
}

void CellEditor::SetText(const std::wstring& text)
{
    QSignalBlocker blocker(widget_.data());
    if (auto* list = dynamic_cast<FixedListBox*>(widget_.data())) {
        list->ShowText(QString::fromStdWString(text));
    } else if (auto* combo = qobject_cast<QComboBox*>(widget_.data())) {
        combo->setCurrentText(QString::fromStdWString(text));
    } else if (auto* dateBox = qobject_cast<QDateEdit*>(widget_.data())) {
        // The box keeps its day when the text is no date of the cell's.
        if (const QDate date = DateOfText(text, dateFormat_); date.isValid())
            dateBox->setDate(date);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) {
        line->setText(QString::fromStdWString(text));
    }
}

bool CellEditor::ChoosesFromList(const CellStyle& style)
{
    return style.Type() == CellType::ComboBox && style.comboEditable == 0;
}

void CellEditor::TypeCharacter(wchar_t character)
{
    if (auto* list = dynamic_cast<FixedListBox*>(widget_.data()))
        list->Type(QString(QChar(character)));
}

} // namespace rux::spread
