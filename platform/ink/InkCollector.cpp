/*
 * Turns pointer input into finished strokes and decides what becomes of each. Points arrive from
 * the window's watcher through a small adapter, or by direct calls to the pointer methods; a press
 * starts the current stroke, moves extend it and a release ends it. The collection mode then
 * decides whether the recognizer runs and whether the stroke may stay as ink. Moves and releases
 * without an accepted press are ignored.
 */
#include "platform/ink/InkCollector.h"

#include "platform/ink/PointerWatcher.h"

#include <QObject>

#include <algorithm>

namespace rux::ink {

namespace {

// Feeds the window's pointer input to the collector.
class CollectorInput : public IPointerInput {
public:
    explicit CollectorInput(InkCollector& collector) : collector_(collector) {}
    void PointerDown(double x, double y, int) override { collector_.PointerDown(InkPoint{x, y}); }
    void PointerMove(double x, double y, int) override { collector_.PointerMove(InkPoint{x, y}); }
    void PointerUp(double x, double y, int) override { collector_.PointerUp(InkPoint{x, y}); }

private:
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
    // The old watcher goes first, so that attaching to the same window again never feeds each
    // point twice. The adapter is kept for the next window, since watchers only refer to it.
    watcher_.reset();
    window_ = window;
    if (!input_)
        input_ = std::make_unique<CollectorInput>(*this);
    watcher_ = WatchPointer(window, *input_);
}

void InkCollector::put_Enabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled) {
        // Disabling in mid-stroke drops the stroke without telling the listener; the release that
        // follows finds nothing being drawn.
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
    // The stroke leaves the member before any listener is called. The clear is needed because a
    // moved-from vector has no guaranteed content.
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
    // With no listener cancel stays false, so ink is kept.
    if (!cancel && !gesture && mode_ != icmGestureOnly)
        strokes_.push_back(std::move(stroke));
}

} // namespace rux::ink
