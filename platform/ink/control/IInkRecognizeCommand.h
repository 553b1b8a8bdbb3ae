#pragma once
// What the ink tool bar's Recognize command (664) does. Recognition and its
// results dialog live above the ink layer; the program hands the control this
// handler. Without one the command does nothing.

namespace rux::ink {

class IInkControl;

class IInkRecognizeCommand {
public:
    virtual ~IInkRecognizeCommand() = default;
    // Runs command 664 for the control (in note and chart mode alike).
    virtual void OnTabletRecognize(IInkControl& control) = 0;
};

} // namespace rux::ink
