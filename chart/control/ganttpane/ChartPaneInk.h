#pragma once
// The chart pane's pen input: an ink collector on the pane's window that
// keeps no ink and hands the id of each recognised application gesture to
// the pane, which reports it at the next button release.

#include "platform/ink/InkCollector.h"

#include <functional>
#include <memory>

namespace rux::control {

class ChartPaneInk : private rux::ink::IInkCollectorEvents {
public:
    using GestureCallback = std::function<void(int id)>;

    explicit ChartPaneInk(GestureCallback callback) : callback_(std::move(callback)) {}
    ~ChartPaneInk() override;

    // Attaches a collector of ink and gestures to the window with the nine
    // gestures the chart answers; false when no collector could be made.
    bool Attach(HWND window);
    void Detach();
    rux::ink::InkCollector* Collector() const { return collector_.get(); }

private:
    void Stroke(const std::vector<rux::ink::InkPoint>& stroke, bool& cancel) override;
    void Gesture(const std::vector<rux::ink::InkPoint>& stroke, const std::vector<rux::ink::InkGesture>& gestures,
                 bool& cancel) override;

    GestureCallback callback_;
    std::unique_ptr<rux::ink::InkCollector> collector_;
};

} // namespace rux::control
