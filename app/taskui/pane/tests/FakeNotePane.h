#pragma once
// A note pane without a window: what it shows and what the "user" left in
// it are plain fields, and its text can be made unreadable a few times.

#include "app/taskui/pane/TaskNotePane.h"

namespace rux::pane::testing {

class FakeNotePane : public ITaskNotePane {
public:
    void EnableNote(bool enable) override { enabled = enable; }
    void ShowNote(const std::wstring& shown) override { text = shown; }
    void ShowInk(const NoteInk& shown) override { ink = shown; }
    bool ReadNote(std::wstring& read) override
    {
        if (failReads > 0) {
            --failReads;
            return false;
        }
        read = text;
        return true;
    }
    bool InkChanged() const override { return inkControl && inkChanged; }
    // Without an ink control there is no ink to give.
    NoteInk Ink() const override { return inkControl ? ink : NoteInk{}; }

    bool enabled = true;
    std::wstring text;
    NoteInk ink;
    bool inkControl = false;
    bool inkChanged = false;
    int failReads = 0;
};

} // namespace rux::pane::testing
