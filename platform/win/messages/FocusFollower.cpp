#include "platform/win/messages/FocusFollower.h"

#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/InputState.h"
#include "platform/win/windows/WindowApi.h"
#include "platform/win/windows/WindowInternals.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>

namespace rux::win {

namespace {

// The window a widget belongs to: its own, or the nearest ancestor's.
HWND OwningWindow(const QWidget* widget)
{
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget())
        if (HWND window = WindowOfWidget(at))
            return window;
    return nullptr;
}

class FocusFollower : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && object->isWidgetType())
            Follow(*static_cast<QWidget*>(object), static_cast<QFocusEvent*>(event)->reason());
        return false;
    }

private:
    void Follow(QWidget& widget, Qt::FocusReason reason)
    {
        // Menus and the menu bar borrow the keys and hand them back; the windows' own widgets are the
        // input translator's.
        if (following_ || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason ||
            OwningWindow(&widget) != nullptr)
            return;
        const HWND focus = GetFocus();
        auto window = focus != nullptr ? FindWindowObject(focus) : nullptr;
        if (!window)
            return;
        // Qt chooses the widget when a window becomes active and when the focused widget is hidden (it moves on
        // as Tab does; the windows keep Tab for themselves). The window that holds the focus keeps it then.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            QWidget* client = window->client;
            if (client != nullptr && client->isVisible() && client->window() == widget.window()) {
                following_ = true;
                client->setFocus(Qt::OtherFocusReason);
                following_ = false;
            }
            return;
        }
        InputState::Instance().focus = nullptr;
        SendMessageW(focus, WM_KILLFOCUS, 0, 0);
    }

    bool following_ = false;
};

} // namespace

void FollowQtFocus()
{
    static QPointer<FocusFollower> follower;
    if (follower || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    follower = new FocusFollower(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(follower);
}

} // namespace rux::win
