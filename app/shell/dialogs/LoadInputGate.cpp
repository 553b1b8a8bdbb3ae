/*
 * Filters the application's events so that user input reaches only one window while queued events
 * are handled in the middle of a long run. Pump puts a gate on the stack and runs the queue once;
 * for each event the filter asks Blocks, which combines the event's type with where its receiver
 * sits.
 */
#include "app/shell/dialogs/LoadInputGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace rux::shell {

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close: return true;
    default: return false;
    }
}

// The receiver is the open window, one of its children or its native window.
bool Inside(const QWidget* open, QObject* receiver)
{
    // With no open window nothing counts as inside, so user input is dropped for all receivers.
    if (open == nullptr)
        return false;
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return widget == open || open->isAncestorOf(widget);
    // Qt hands input to the native QWindow before the widgets in it; without this test the open
    // window's own clicks would be dropped on the way in.
    if (auto* window = qobject_cast<QWindow*>(receiver))
        return window == open->windowHandle();
    return false;
}

} // namespace

LoadInputGate::LoadInputGate(QWidget* open) : open_(open)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

LoadInputGate::~LoadInputGate()
{
    // The application object may already be gone when a gate is destroyed.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool LoadInputGate::Blocks(const QWidget* open, QObject* receiver, const QEvent* event)
{
    return event != nullptr && IsUserInput(event->type()) && !Inside(open, receiver);
}

void LoadInputGate::Pump(QWidget* open)
{
    if (QCoreApplication::instance() == nullptr)
        return;
    LoadInputGate gate(open);
    // Timers stay still: what they run would meet the half-built document.
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers | QEventLoop::ExcludeSocketNotifiers);
}

bool LoadInputGate::eventFilter(QObject* receiver, QEvent* event)
{
    if (!Blocks(open_, receiver, event))
        return false;
    // Events start out accepted, and an accepted close request would count as agreed to. Returning
    // true then keeps the event from its receiver.
    event->ignore();
    return true;
}

} // namespace rux::shell
