#include "platform/ink/InkCollector.h"

#include "platform/win/windows/Window.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWidget>

#include <algorithm>

namespace rux::ink {

namespace {

// Watches a widget's pointer events for the collector and lets every one through.
class PointerWatcher : public QObject {
public:
    explicit PointerWatcher(InkCollector& collector) : collector_(collector) {}

    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TabletPress:
        case QEvent::TouchBegin:
            if (const auto point = Position(event))
                collector_.PointerDown(*point);
            break;
        case QEvent::MouseMove:
        case QEvent::TabletMove:
        case QEvent::TouchUpdate:
            if (const auto point = Position(event))
                collector_.PointerMove(*point);
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::TabletRelease:
        case QEvent::TouchEnd:
            if (const auto point = Position(event))
                collector_.PointerUp(*point);
            break;
        default: break;
        }
        return QObject::eventFilter(object, event);
    }

private:
    static std::optional<InkPoint> Position(QEvent* event)
    {
        const auto* pointer = dynamic_cast<QSinglePointEvent*>(event);
        if (pointer != nullptr) {
            const QPointF p = pointer->position();
            return InkPoint{p.x(), p.y()};
        }
        const auto* touch = dynamic_cast<QTouchEvent*>(event);
        if (touch != nullptr && !touch->points().isEmpty()) {
            const QPointF p = touch->points().first().position();
            return InkPoint{p.x(), p.y()};
        }
        return std::nullopt;
    }

    InkCollector& collector_;
};

} // namespace

InkCollector::InkCollector() = default;

InkCollector::~InkCollector()
{
    put_hWnd(nullptr);
}

void InkCollector::put_hWnd(HWND window)
{
    if (watcher_) {
        if (const auto object = rux::win::FindWindowObject(window_); object && object->client)
            object->client->removeEventFilter(watcher_.get());
        watcher_.reset();
    }
    window_ = window;
    const auto object = rux::win::FindWindowObject(window);
    if (object && object->client) {
        watcher_ = std::make_unique<PointerWatcher>(*this);
        object->client->installEventFilter(watcher_.get());
    }
}

void InkCollector::put_Enabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled) {
        drawing_ = false;
        current_.clear();
    }
}

void InkCollector::SetGestureStatus(int id, bool enabled)
{
    const auto found = std::find(gestures_.begin(), gestures_.end(), id);
    if (enabled && found == gestures_.end())
        gestures_.push_back(id);
    else if (!enabled && found != gestures_.end())
        gestures_.erase(found);
}

bool InkCollector::Advise(IInkCollectorEvents* events)
{
    if (events_ != nullptr)
        return false;
    events_ = events;
    return true;
}

void InkCollector::PointerDown(InkPoint point)
{
    if (!enabled_)
        return;
    drawing_ = true;
    current_ = {point};
}

void InkCollector::PointerMove(InkPoint point)
{
    if (drawing_)
        current_.push_back(point);
}

void InkCollector::PointerUp(InkPoint point)
{
    if (!drawing_)
        return;
    current_.push_back(point);
    EndStroke();
}

void InkCollector::EndStroke()
{
    drawing_ = false;
    std::vector<InkPoint> stroke = std::move(current_);
    current_.clear();
    bool cancel = false;
    bool gesture = false;
    if (mode_ != icmInkOnly) {
        if (const auto match = recognizer_.Recognize(stroke, gestures_)) {
            gesture = true;
            if (events_ != nullptr)
                events_->Gesture(stroke, {InkGesture{match->id, match->score}}, cancel);
        }
    }
    // A stroke that was no gesture is ink, unless only gestures are collected.
    if (!gesture && mode_ != icmGestureOnly && events_ != nullptr)
        events_->Stroke(stroke, cancel);
    if (!cancel && !gesture && mode_ != icmGestureOnly)
        strokes_.push_back(std::move(stroke));
}

} // namespace rux::ink
