/*
 * Carries posted window messages through the Qt event queue: Post wraps each one in a private
 * event addressed to the queue object, and event() later unwraps it and sends it on.
 */
#include "platform/win/messages/MessageQueue.h"

#include "platform/win/windows/WindowApi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace rux::win {

namespace {

const QEvent::Type kPostedMessageType = QEvent::Type(QEvent::registerEventType());

class PostedMessageEvent : public QEvent {
public:
    PostedMessageEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(kPostedMessageType), window(window), message(message), wParam(wParam), lParam(lParam)
    {
    }
    // The parameters are plain values, so memory that lParam points to must stay valid until
    // delivery.
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

} // namespace

MessageQueue* MessageQueue::Instance()
{
    static QPointer<MessageQueue> queue;
    // The QPointer turns null when the queue is deleted with its application, so a later
    // application object gets a new queue.
    if (!queue && QCoreApplication::instance())
        queue = new MessageQueue(QCoreApplication::instance()); // goes with the application
    return queue;
}

void MessageQueue::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    QCoreApplication::postEvent(this, new PostedMessageEvent(window, message, wParam, lParam));
}

bool MessageQueue::event(QEvent* event)
{
    if (event->type() != kPostedMessageType)
        return QObject::event(event);
    auto* posted = static_cast<PostedMessageEvent*>(event);
    if (IsWindow(posted->window))
        SendMessageW(posted->window, posted->message, posted->wParam, posted->lParam);
    return true;
}

} // namespace rux::win
