#include "platform/richedit/control/RichTextEditor.h"

#include "platform/richedit/control/RichEditClipboard.h"
#include "platform/richedit/control/RichEditCommands.h"
#include "platform/richedit/control/RichEditControl.h"
#include "platform/richedit/control/RichEditLinks.h"

#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/KeyCodes.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

namespace rux::richedit {

namespace {

// The formatting keys: Ctrl with a letter runs the command of the same button.
LONG FormattingCommandOfKey(const QKeyEvent& event)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return 0;
    switch (event.key()) {
    case Qt::Key_B: return RichEditCommand::Bold;
    case Qt::Key_I: return RichEditCommand::Italic;
    case Qt::Key_U: return RichEditCommand::Underline;
    case Qt::Key_L: return RichEditCommand::Left;
    case Qt::Key_E: return RichEditCommand::Center;
    case Qt::Key_R: return RichEditCommand::Right;
    case Qt::Key_J: return RichEditCommand::Justify;
    default: return 0;
    }
}

} // namespace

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
    // Only a double click on the text is one "at the caret": the empty area
    // below the last line is not the link or word that ends there.
    const QPointF inDocument =
        event->position() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (document()->documentLayout()->hitTest(inDocument, Qt::ExactHit) >= 0)
        control_.Fire(RichEditEvent::DblClick);
}

bool RichTextEditor::event(QEvent* event)
{
    // The formatting keys are the editor's while it has the focus, before any shortcut of its window.
    if (event->type() == QEvent::ShortcutOverride && FormattingCommandOfKey(*static_cast<QKeyEvent*>(event)) != 0) {
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

void RichTextEditor::keyPressEvent(QKeyEvent* event)
{
    // A read-only control still moves the caret and copies.
    if (control_.ReadOnly() && !event->text().isEmpty() && !event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    if (const LONG command = FormattingCommandOfKey(*event)) {
        RunCommand(control_, command);
        return;
    }
    // What is typed right after a link is not part of it.
    if (!event->text().isEmpty() && event->text().at(0).isPrint() && CaretEndsLink(textCursor()))
        setCurrentCharFormat(WithoutLink(textCursor().charFormat()));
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

namespace rux::richedit {

void RichTextEditor::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    const HWND window = win::WindowOfWidget(parentWidget());
    if (window != nullptr && IsWindow(window))
        SendMessageW(window, WM_CONTEXTMENU, WPARAM(HandleNumber(window)),
                     MakePointLParam(event->globalPos().x(), event->globalPos().y()));
}

} // namespace rux::richedit
