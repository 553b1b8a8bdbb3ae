/*
 * Translates Qt mouse, tablet and touch events on a window's client widget into calls on an
 * IPointerInput. Each event is first reduced to a position and pressure, or to nothing if it is of
 * another kind, and its type then selects down, move or up. The watcher only refers to the input,
 * which must outlive it.
 */
#include "platform/ink/PointerWatcher.h"

#include "platform/win/windows/Window.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWidget>

#include <cmath>
#include <optional>

namespace rux::ink {

namespace {

struct PointerSample {
    double x;
    double y;
    int pressure;
};

class PointerWatcherObject : public QObject {
public:
    PointerWatcherObject(QWidget* client, IPointerInput& input) : client_(client), input_(input)
    {
        client->installEventFilter(this);
    }
    ~PointerWatcherObject() override
    {
        // The QPointer turns null when the widget is deleted first, so the filter is removed only
        // from a widget that still exists.
        if (client_)
            client_->removeEventFilter(this);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        const auto sample = Sample(event);
        if (sample) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::TabletPress:
            case QEvent::TouchBegin: input_.PointerDown(sample->x, sample->y, sample->pressure); break;
            // With mouse tracking on, Qt sends moves while no button is down, so the receiver has
            // to remember for itself whether a press came before.
            case QEvent::MouseMove:
            case QEvent::TabletMove:
            case QEvent::TouchUpdate: input_.PointerMove(sample->x, sample->y, sample->pressure); break;
            case QEvent::MouseButtonRelease:
            case QEvent::TabletRelease:
            case QEvent::TouchEnd: input_.PointerUp(sample->x, sample->y, sample->pressure); break;
            default: break;
            }
        }
        // The base class returns false, which lets the event go on to the widget; true would stop
        // it here.
        return QObject::eventFilter(object, event);
    }

private:
    static std::optional<PointerSample> Sample(QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease: {
            // Mouse and tablet events share this base class, so one cast gives the position for
            // all six types. The dynamic_cast below then tells a pen from a mouse.
            const auto* pointer = static_cast<QSinglePointEvent*>(event);
            const QPointF p = pointer->position();
            const auto* tablet = dynamic_cast<QTabletEvent*>(event);
            // Qt reports pen pressure from 0 to 1, so 0.5 becomes 512.
            const int pressure = tablet != nullptr ? static_cast<int>(std::lround(tablet->pressure() * 1024)) : 0;
            return PointerSample{p.x(), p.y(), pressure};
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            const auto* touch = static_cast<QTouchEvent*>(event);
            // A touch event without points has no position to pass on. Otherwise only the first
            // point counts, and further fingers are ignored.
            if (touch->points().isEmpty())
                return std::nullopt;
            const QPointF p = touch->points().first().position();
            return PointerSample{p.x(), p.y(), 0};
        }
        default: return std::nullopt;
        }
    }

    QPointer<QWidget> client_;
    IPointerInput& input_;
};

} // namespace

std::unique_ptr<QObject> WatchPointer(HWND window, IPointerInput& input)
{
    // A handle with no window object, or one whose object has no client widget, gets no watcher.
    const auto object = rux::win::FindWindowObject(window);
    if (!object || !object->client)
        return nullptr;
    return std::make_unique<PointerWatcherObject>(object->client, input);
}

} // namespace rux::ink
