#pragma once
// What the task panes' controller asks of the task note pane: show a task's
// note and ink, give back what the user wrote, and say whether an ink control
// exists whose ink the user changed. The note pane itself comes with the notes.

#include "platform/base/WinTypes.h"

#include <string>

namespace rux::pane {

struct NoteInk {
    std::wstring data;
    LONG fillColor = 0xFFFFFF;
    LONG textColor = 0;
    LONG penWidth = 2;

    bool operator==(const NoteInk&) const = default;
};

class ITaskNotePane {
public:
    virtual void EnableNote(bool enable) = 0;
    virtual void ShowNote(const std::wstring& text) = 0;
    virtual void ShowInk(const NoteInk& ink) = 0;
    // The text as the user left it; false when it cannot be read.
    virtual bool ReadNote(std::wstring& text) = 0;
    // True only when the pane has an ink control and its ink changed since it was shown.
    virtual bool InkChanged() const = 0;
    virtual NoteInk Ink() const = 0;

protected:
    ~ITaskNotePane() = default;
};

} // namespace rux::pane
