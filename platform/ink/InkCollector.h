#pragma once
// Collects ink on a window: while enabled, every press, drag and release of a
// mouse, pen or finger on the window becomes a stroke. The collector only
// watches the window's pointer events and never takes them from it. At the
// end of a stroke its listener hears of a recognised application gesture
// (when gestures are collected and that gesture is enabled) or of the stroke
// itself; either may cancel the stroke so that no ink stays.

#include "platform/base/WinHandles.h"
#include "platform/ink/GestureRecognizer.h"
#include "platform/ink/PointerWatcher.h"

#include <memory>
#include <vector>

class QObject;

namespace rux::ink {

// One recognised gesture; the best comes first.
struct InkGesture {
    int id = 0;
    double confidence = 0;
    int Id() const { return id; }
};

class IInkCollectorEvents {
public:
    virtual ~IInkCollectorEvents() = default;
    virtual void Stroke(const std::vector<InkPoint>& stroke, bool& cancel) = 0;
    virtual void Gesture(const std::vector<InkPoint>& stroke, const std::vector<InkGesture>& gestures,
                         bool& cancel) = 0;
};

enum InkCollectionMode { icmInkOnly = 0, icmGestureOnly = 1, icmInkAndGesture = 2 };

class InkCollector {
public:
    InkCollector();
    ~InkCollector();
    InkCollector(const InkCollector&) = delete;
    InkCollector& operator=(const InkCollector&) = delete;

    // Attaches to a window's pointer input; null detaches.
    void put_hWnd(HWND window);
    HWND hWnd() const { return window_; }
    void put_Enabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void put_CollectionMode(InkCollectionMode mode) { mode_ = mode; }
    InkCollectionMode CollectionMode() const { return mode_; }
    void SetGestureStatus(int id, bool enabled);

    // One listener at a time: false when one is connected already.
    bool Advise(IInkCollectorEvents* events);
    void Unadvise() { events_ = nullptr; }

    // Pointer input in window coordinates, as the window's events give it.
    void PointerDown(InkPoint point);
    void PointerMove(InkPoint point);
    void PointerUp(InkPoint point);

    // The strokes that were kept.
    const std::vector<std::vector<InkPoint>>& Strokes() const { return strokes_; }

private:
    void EndStroke();

    HWND window_ = nullptr;
    bool enabled_ = false;
    InkCollectionMode mode_ = icmInkOnly;
    std::vector<int> gestures_;
    IInkCollectorEvents* events_ = nullptr;
    GestureRecognizer recognizer_;
    bool drawing_ = false;
    std::vector<InkPoint> current_;
    std::vector<std::vector<InkPoint>> strokes_;
    std::unique_ptr<IPointerInput> input_;
    std::unique_ptr<QObject> watcher_;
};

} // namespace rux::ink
