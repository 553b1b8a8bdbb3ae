#include "platform/richedit/control/RichTextEditor.h"

#include "platform/richedit/control/RichEditClipboard.h"
#include "platform/richedit/control/RichEditControl.h"

#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/KeyCodes.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>

namespace rux::richedit {

RichTextEditor::RichTextEditor(RichEditControl& control, QWidget* parent) : QTextEdit(parent), control_(control)
{
    setDocument(&control.Document());
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(true);
    setTextInteractionFlags(Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse);
}

QMimeData* RichTextEditor::createMimeDataFromSelection() const
{
    return MimeOfSelection(textCursor());
}

bool RichTextEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return !control_.ReadOnly() && CanInsertMime(source);
}

void RichTextEditor::insertFromMimeData(const QMimeData* source)
{
    if (control_.ReadOnly())
        return;
    QTextCursor cursor = textCursor();
    InsertMime(cursor, source);
    setTextCursor(cursor);
}

void RichTextEditor::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    control_.Fire(RichEditEvent::Click);
    const QString target = anchorAt(event->position().toPoint());
    if (!target.isEmpty() && !textCursor().hasSelection()) {
        const QString text = cursorForPosition(event->position().toPoint()).block().text();
        control_.Fire(RichEditEvent::LinkClick,
                      {CComVariant(target.toStdWString().c_str()), CComVariant(text.toStdWString().c_str())});
    }
}

void RichTextEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    control_.Fire(RichEditEvent::DblClick);
}

void RichTextEditor::keyPressEvent(QKeyEvent* event)
{
    // A read-only control still moves the caret and copies.
    if (control_.ReadOnly() && !event->text().isEmpty() && !event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextEditor::keyReleaseEvent(QKeyEvent* event)
{
    QTextEdit::keyReleaseEvent(event);
    const int shift = (event->modifiers() & Qt::ShiftModifier ? 1 : 0) |
                      (event->modifiers() & Qt::ControlModifier ? 2 : 0) |
                      (event->modifiers() & Qt::AltModifier ? 4 : 0);
    control_.Fire(RichEditEvent::KeyUp,
                  {CComVariant(int(win::VirtualKeyFromQt(event->key(), event->modifiers()))), CComVariant(shift)});
}

void RichTextEditor::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    // The window layer keeps its own focus: the control's window has it while its editor has Qt's.
    const HWND window = win::WindowOfWidget(parentWidget());
    if (window != nullptr && GetFocus() != window && IsWindow(window))
        SetFocus(window);
}

} // namespace rux::richedit
