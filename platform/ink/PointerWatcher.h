#pragma once
// Watches a window's mouse, pen and touch events and hands each press, move and
// release on as a point in window pixels, with the pen's pressure (0 to 1024;
// 0 for a mouse or finger). Every event goes on to the window as well.

#include "platform/base/WinHandles.h"

#include <memory>

class QObject;

namespace rux::ink {

class IPointerInput {
public:
    virtual ~IPointerInput() = default;
    virtual void PointerDown(double x, double y, int pressure) = 0;
    virtual void PointerMove(double x, double y, int pressure) = 0;
    virtual void PointerUp(double x, double y, int pressure) = 0;
};

// A watcher of the window's client widget that feeds input; null when the window has none.
// Destroying the watcher stops it.
std::unique_ptr<QObject> WatchPointer(HWND window, IPointerInput& input);

} // namespace rux::ink
