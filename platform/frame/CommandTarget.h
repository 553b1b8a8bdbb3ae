#pragma once
// Who answers the frame's commands. Every menu item, tool button, status pane
// and accelerator produces a command id; the frame hands it to its target, to
// run it or to ask for its state. A state request starts disabled and
// unchecked; a command whose state nobody answers is enabled only when the
// target has a handler for it.

#include "platform/base/WinTypes.h"

namespace rux::frame {

// Check states of a command: 0 unchecked, 1 checked, 2 indeterminate.
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;
inline constexpr int kIndeterminate = 2;

struct CommandUpdate {
    bool enabled = false;
    int check = kUnchecked;
    bool answered = false; // set by Enable or SetCheck

    void Enable(bool on = true)
    {
        enabled = on;
        answered = true;
    }
    void SetCheck(int state)
    {
        check = state;
        answered = true;
    }
};

class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // Runs the command; false when the target has no handler for it.
    virtual bool OnCommand(UINT id) = 0;
    // Fills the command's state; false when the target has no rule for it.
    virtual bool OnUpdateCommand(UINT id, CommandUpdate& state) = 0;
    // Whether OnCommand would run the command; asked for a command whose state
    // nobody answered, which is then enabled when it has a handler.
    virtual bool HasHandler(UINT id) = 0;
};

} // namespace rux::frame
