/*
 * Turns Qt events into calls on the owning Dialog. Events of the window itself arrive in the
 * overridden handlers, those of its controls through eventFilter, which looks each widget up in
 * the owner. Escape, reject and the close box do not close the window here: they call PressEscape
 * and leave the outcome to the owner.
 */
#include "platform/dialogs/DialogWindow.h"

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogControls.h"
#include "platform/gdi/devices/PaintDeviceContext.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace rux::dialogs {

namespace {

POINT PointOf(const QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    return POINT{position.x(), position.y()};
}

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

DialogWindow::DialogWindow(Dialog& owner, QWidget* parent, bool child) : QDialog(parent), owner_(owner)
{
    // A dialog is a window of its own unless its template makes it a page inside parent.
    if (child)
        setWindowFlags(Qt::Widget);
    // Without tracking, Qt reports mouse moves only while a button is held, and OnMouseMove would
    // miss the rest.
    setMouseTracking(true);
    setSizeGripEnabled(false);
}

// QDialog's own reject would hide the window at once, before the owner had its say.
void DialogWindow::reject()
{
    owner_.PressEscape();
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    const Dialog::Entry* entry = widget ? owner_.EntryOf(widget) : nullptr;
    // Widgets the owner has no entry for are left alone; false lets the event go on to them.
    if (!entry)
        return false;
    switch (event->type()) {
    // The colours are applied just before the control paints, and false lets that painting go
    // ahead.
    case QEvent::Paint:
        owner_.ApplyColors(widget, ColorMessageOf(entry->control->kind), entry->control->id);
        return false;
    case QEvent::KeyPress: {
        // A multi-line edit without ES_WANTRETURN leaves Enter to the dialog.
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true consumes the key, so the edit gets no line break. A widget without the
        // property reads as false and so gives Enter up.
        if (IsEnterKey(key->key()) && qobject_cast<QPlainTextEdit*>(widget) &&
            !widget->property("ruxWantReturn").toBool()) {
            owner_.PressEnter();
            return true;
        }
        return false;
    }
    // Only edits report focus changes as commands. Both cases return false because the control
    // must still handle its own focus.
    case QEvent::FocusOut:
        if (entry->control->kind == ControlKind::Edit)
            owner_.SendCommand(entry->control->id, EN_KILLFOCUS);
        return false;
    case QEvent::FocusIn:
        if (entry->control->kind == ControlKind::Edit)
            owner_.SendCommand(entry->control->id, EN_SETFOCUS);
        return false;
    default: return false;
    }
}

QSize DialogWindow::sizeHint() const
{
    // An invalid base size, one with a negative side, falls back to QDialog's hint.
    return owner_.Template().child && owner_.baseClient_.isValid() ? owner_.baseClient_ : QDialog::sizeHint();
}

void DialogWindow::keyPressEvent(QKeyEvent* event)
{
    // A page inside another window leaves Enter and Escape to that window.
    if (owner_.Template().child) {
        // This skips QDialog's handler, which would act on Enter and Escape itself. QWidget's
        // ignores the key, so Qt passes it to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    if (IsEnterKey(event->key()) && event->modifiers() == Qt::NoModifier) {
        owner_.PressEnter();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        owner_.PressEscape();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event)
{
    // The close box asks the dialog, which decides through IDCANCEL.
    event->ignore();
    owner_.PressEscape();
}

void DialogWindow::paintEvent(QPaintEvent*)
{
    owner_.ApplyColors(this, WM_CTLCOLORDLG, 0);
    QPainter painter(this);
    // The device context draws through painter, so it must be released before painter is destroyed
    // at the end of the function.
    const HDC dc = CreatePaintDeviceContext(&painter);
    if (dc) {
        owner_.OnPaint(dc);
        ReleasePaintDeviceContext(dc);
    }
}

void DialogWindow::mouseMoveEvent(QMouseEvent* event)
{
    owner_.OnMouseMove(PointOf(event));
}

void DialogWindow::mousePressEvent(QMouseEvent* event)
{
    // Other buttons keep Qt's default handling.
    if (event->button() == Qt::LeftButton)
        owner_.OnLButtonDown(PointOf(event));
    else
        QDialog::mousePressEvent(event);
}

void DialogWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    owner_.OnShowWindow(true);
}

void DialogWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    owner_.OnShowWindow(false);
}

void DialogWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Layout comes first, so that OnSize runs with the controls already laid out for the new size.
    owner_.Layout();
    owner_.OnSize(width(), height());
}

} // namespace rux::dialogs
