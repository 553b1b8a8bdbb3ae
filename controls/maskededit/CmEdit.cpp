/*
 * Connects a Qt line edit to a MaskedEditor that owns the text, the caret and the selection. Key
 * presses and input method text are turned into editor calls; the editor answers with an outcome,
 * and Apply moves the focus, copies, or shows the editor's state again. Mouse selections are made
 * by the line edit and then handed to the editor, so the two must be brought into step before the
 * next edit. Init has to succeed before the box is enabled.
 */
#include "controls/maskededit/CmEdit.h"

#include "platform/dialogs/DataExchange.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <optional>
#include <utility>

namespace rux::maskededit {

namespace {

std::optional<EditKey> KeyOf(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    // Shift+Tab arrives from Qt as a key of its own. It maps to the same Tab, and keyPressEvent
    // sets the shift flag that gives the direction.
    case Qt::Key_Backtab: return EditKey::Tab;
    case Qt::Key_Shift: return EditKey::Shift;
    case Qt::Key_Left: return EditKey::Left;
    case Qt::Key_Right: return EditKey::Right;
    case Qt::Key_Home: return EditKey::Home;
    case Qt::Key_End: return EditKey::End;
    case Qt::Key_Delete: return EditKey::Delete;
    default: return std::nullopt;
    }
}

// The character a key press types, as the box would receive it: control keys give their control codes.
std::optional<wchar_t> CharacterOf(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Backspace)
        return MaskedEditor::Backspace;
    // Ctrl+A to Ctrl+Z become 1 to 26, so Ctrl+C gives 3. The editor treats codes below 0x20 as
    // commands rather than typing.
    if ((event.modifiers() & Qt::ControlModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return wchar_t(event.key() - Qt::Key_A + 1);
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    const std::wstring wide = text.toStdWString();
    return wide.front();
}

} // namespace

CmEdit::CmEdit(QWidget* parent) : QLineEdit(parent)
{
    setEnabled(false);
}

bool CmEdit::Init(const std::wstring& mask, const std::wstring& text)
{
    initialised_ = false;
    // The balance has to be checked first, because SetValidChars does not notice a set left open
    // at the end of the mask.
    if (!MaskedEditor::IsMaskBalanced(mask)) {
        QLineEdit::setText(QStringLiteral("Init failed."));
        setEnabled(false);
        return false;
    }
    if (!SetValidChars(mask)) {
        QLineEdit::setText(QStringLiteral("SetValidChars failed."));
        setEnabled(false);
        return false;
    }
    // The mask must be in place before the text, which is fitted to its positions. Enabling comes
    // before setFocus because a disabled widget does not take the focus.
    editor_.SetText(text);
    editor_.PlaceCaretAtStart();
    setEnabled(true);
    setFocus();
    Show();
    initialised_ = true;
    return true;
}

bool CmEdit::SetValidChars(const std::wstring& mask)
{
    if (!editor_.SetValidChars(mask))
        return false;
    // Each mask position shows one character, so the number of positions is the longest text. The
    // lower bound keeps the limit at 1 for an empty mask.
    setMaxLength(std::max<int>(1, int(editor_.Positions().size())));
    return true;
}

void CmEdit::SetText(const std::wstring& text)
{
    editor_.SetText(text);
    Show();
}

void CmEdit::Show()
{
    // The text goes in first, because setting it resets the line edit's cursor and selection. A
    // caret of -1, meaning the mask has no input position, is shown at 0.
    QLineEdit::setText(QString::fromStdWString(editor_.Shown()));
    const int start = editor_.SelectionStart();
    const int end = editor_.SelectionEnd();
    if (end > start)
        setSelection(start, end - start);
    else
        setCursorPosition(std::max(editor_.Caret(), 0));
}

void CmEdit::Apply(EditOutcome outcome)
{
    switch (outcome) {
    case EditOutcome::FocusNext:
    case EditOutcome::FocusPrevious: {
        const bool next = outcome == EditOutcome::FocusNext;
        QWidget* target = next ? nextInFocusChain() : previousInFocusChain();
        // Shift was pressed in this box, so a masked box that comes next is told about it;
        // otherwise it would not know the key is still down. Other widgets fail the cast and are
        // skipped.
        if (auto* masked = dynamic_cast<CmEdit*>(target))
            masked->editor_.SetShift(editor_.Shift());
        focusNextPrevChild(next);
        return;
    }
    case EditOutcome::Copy: {
        // What is copied is the text as shown, with literals and prompt characters, unlike the
        // result of GetText.
        const std::wstring& shown = editor_.Shown();
        const int start = editor_.SelectionStart();
        QApplication::clipboard()->setText(
            QString::fromStdWString(shown.substr(size_t(start), size_t(editor_.SelectionEnd() - start))));
        return;
    }
    case EditOutcome::None: Show(); return;
    }
}

void CmEdit::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape belong to the dialog's buttons.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // Shift stays set until its release is seen, even if this event does not report the modifier.
    editor_.SetShift(event->modifiers() & Qt::ShiftModifier || editor_.Shift());
    // A selection made in the line edit is passed on first, so that typing or Delete acts on what
    // the user sees selected.
    if (hasSelectedText())
        editor_.Select(selectionStart(), selectionStart() + int(selectedText().size()));
    if (const auto key = KeyOf(event->key())) {
        if (*key == EditKey::Tab && event->key() == Qt::Key_Backtab)
            editor_.SetShift(true);
        Apply(editor_.KeyDown(*key));
    } else if (const auto character = CharacterOf(*event)) {
        Apply(editor_.Character(*character));
    } else {
        event->ignore(); // a key the box has no use for, such as F1, goes on to its window
        return;
    }
    event->accept();
}

void CmEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift)
        editor_.ShiftReleased();
    QLineEdit::keyReleaseEvent(event);
}

void CmEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    editor_.SelectAll();
    selectAll();
    // Qt gives the focus before it delivers the press. The flag carries the reason over to the
    // press and release handlers.
    focusedByClick_ = event->reason() == Qt::MouseFocusReason;
}

// A click that brings the focus leaves the whole text selected, as Tab does, so that what is typed next
// replaces it: a caret put after the last input position (a click right of the text) would take nothing.
void CmEdit::mousePressEvent(QMouseEvent* event)
{
    if (focusedByClick_ && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CmEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is cleared as it is read, so the next click in the box places the caret in the
    // normal way.
    if (std::exchange(focusedByClick_, false)) {
        editor_.SelectAll();
        selectAll();
        event->accept();
        return;
    }
    if (!hasSelectedText()) {
        // A plain click may land on a literal. The editor moves it to an input position and Show
        // puts the visible cursor there.
        editor_.ClickAt(cursorPosition());
        Show();
    } else {
        editor_.Select(selectionStart(), selectionStart() + int(selectedText().size()));
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CmEdit::mouseDoubleClickEvent(QMouseEvent*)
{
    editor_.SelectAll();
    selectAll();
}

void CmEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Committed text passes through the mask one UTF-16 unit at a time, as typed keys do. Text
    // still being composed is not shown.
    for (QChar c : event->commitString())
        Apply(editor_.Character(c.unicode()));
    event->accept();
}

void DDX_CmEdit(const dialogs::DataExchange& exchange, CmEdit& control, std::wstring& value)
{
    if (exchange.Saving())
        value = control.GetText();
    else
        control.SetText(value);
}

} // namespace rux::maskededit
