#pragma once
// The ink side of the task note pane as the pane uses it: an ink control in
// note mode that loads and gives back ink text, says whether it is empty or
// changed since it was loaded, and carries the note's colours and pen width.
// The ink control of the desktop kit is put behind it; without one the pane
// shows the text editor only.

#include "platform/base/WinTypes.h"

#include <functional>
#include <string>

class QWidget;

namespace rux::notes {

class INoteInkSurface {
public:
    virtual ~INoteInkSurface() = default;

    virtual QWidget* Widget() = 0;
    // False when the ink text cannot be read.
    virtual bool LoadInk(const std::wstring& ink) = 0;
    virtual std::wstring InkText() = 0;
    virtual bool IsInkEmpty() = 0;
    // True when the user changed the ink since it was last loaded.
    virtual bool InkChanged() = 0;
    virtual void SetFillColor(LONG color) = 0;
    virtual void SetInkColor(LONG color) = 0;
    virtual void SetPenWidth(LONG widthIndex) = 0;
    virtual LONG FillColor() = 0;
    virtual LONG InkColor() = 0;
    virtual LONG PenWidth() = 0;
    virtual void SetBackgroundFile(const std::wstring& path) = 0;
    // What the surface reports: text recognised from the ink and accepted, a pen stroke.
    std::function<void(const std::wstring&)> onRecognized;
    std::function<void()> onModified;
};

} // namespace rux::notes
