#pragma once
// The list of autosave copies offered after a crash: one row per copy with
// its document name and a choice between opening it and doing nothing. The
// dialog ends only through OK. Tests put an answer in place of the dialog.

#include "app/shell/autosave/AutoSaveRecovery.h"

#include "platform/base/WinHandles.h"

#include <functional>
#include <vector>

namespace rux::shell {

class AutoSaveDialog {
public:
    using Answer = std::function<std::vector<bool>(const std::vector<RecoveryEntry>& entries)>;

    // The choices, one per entry (true: open); every row starts on open.
    static std::vector<bool> Ask(HWND owner, const std::vector<RecoveryEntry>& entries);

    // Answers in place of the dialog while set; an empty answer brings the dialog back.
    static void SetAnswerForTesting(Answer answer);
};

} // namespace rux::shell
