#pragma once
// The owner of an ink control: the note pane, or the program for the chart
// view's floating ink window. Not owned by the control; the owner clears itself
// (SetOwner(nullptr)) before it goes.

#include <string>

namespace rux::ink {

class IInkControlOwner {
public:
    virtual ~IInkControlOwner() = default;
    // Text accepted in the recognition results dialog.
    virtual void OnInkRecognized(const std::wstring& text) = 0;
    // Chart mode: the ink text when the window lost the focus to a window outside it.
    virtual void OnInkCommitted(const std::wstring& inkText) = 0;
};

} // namespace rux::ink
