/*
 * Pushes a wait cursor on Qt's stack of override cursors for the life of a scope and pops it at
 * the end.
 */
#include "platform/shell/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace rux::shell {

namespace {

bool HaveGui()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

WaitCursor::WaitCursor()
{
    if (HaveGui()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        // Remembered so that the destructor pops only what this object pushed.
        shown_ = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}

void WaitCursor::Restore()
{
    // Replaces the top of the stack instead of pushing, so the destructor's single pop still
    // balances.
    if (shown_ && (!QGuiApplication::overrideCursor() || QGuiApplication::overrideCursor()->shape() != Qt::WaitCursor))
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}

bool WaitCursor::IsShowing()
{
    return HaveGui() && QGuiApplication::overrideCursor() &&
           QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

} // namespace rux::shell
