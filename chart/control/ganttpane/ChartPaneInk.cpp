/*
 * Runs an ink collector on the pane's window from Attach to Detach and passes gesture ids to the
 * callback, while cancelling both strokes and gestures so that no ink is kept.
 */
#include "chart/control/ganttpane/ChartPaneInk.h"

namespace rux::control {

using namespace rux::ink;

ChartPaneInk::~ChartPaneInk()
{
    Detach();
}

bool ChartPaneInk::Attach(HWND window)
{
    // Attaching again replaces the earlier collector instead of leaving two on the window.
    Detach();
    collector_ = std::make_unique<InkCollector>();
    collector_->put_hWnd(window);
    collector_->put_Enabled(true);
    collector_->put_CollectionMode(icmInkAndGesture);
    if (!collector_->Advise(this)) {
        // Without events the collector is of no use, and dropping it makes Collector() return null
        // after a failure.
        collector_.reset();
        return false;
    }
    for (const int id : {kGestureRight, kGestureUp, kGestureDown, kGestureScratchOut, kGestureTriangle,
                         kGestureCurlicue, kGestureDoubleCurlicue, kGestureDoubleCircle, kGestureDownRight})
        collector_->SetGestureStatus(id, true);
    return true;
}

void ChartPaneInk::Detach()
{
    if (!collector_)
        return;
    collector_->Unadvise();
    collector_.reset();
}

void ChartPaneInk::Stroke(const std::vector<InkPoint>&, bool& cancel)
{
    // No ink stays on the chart.
    cancel = true;
}

void ChartPaneInk::Gesture(const std::vector<InkPoint>&, const std::vector<InkGesture>& gestures, bool& cancel)
{
    cancel = true;
    // Only the first gesture in the list is considered; an id of 0 is not reported, even if others
    // follow.
    if (!gestures.empty() && gestures.front().Id() != 0 && callback_)
        callback_(gestures.front().Id());
}

} // namespace rux::control
