#pragma once
// What the tree's logic asks of its window: painting and scroll bars. The
// window implements it; tests give a recording double.

namespace rux::control {

class ITaskTreeSurface {
public:
    // Marks the whole client area for painting.
    virtual void Invalidate() = 0;
    // Paints at once.
    virtual void RepaintNow() = 0;
    // Sets a scroll bar's range (0 to maximum) and position.
    virtual void SetVerticalScroll(int position, int maximum) = 0;
    virtual void SetHorizontalScroll(int position, int maximum) = 0;

protected:
    ~ITaskTreeSurface() = default;
};

} // namespace rux::control
