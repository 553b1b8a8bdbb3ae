#pragma once
// Summary tasks follow the dates of their subtasks after every change. While a
// deferral is open, a summary task whose subtasks changed is only noted; when
// the outermost deferral closes, each noted task follows once, deepest first,
// and its parent after it when its dates moved. A caller that adds many tasks
// in one step (a paste, a template) so pays in proportion to what it adds, not
// once per added task for every ancestor or every sibling. The follows are
// recorded changes in the caller's transaction. Model thread only.

#include "platform/com/activation/ComPtr.h"

#include <unordered_set>
#include <vector>

namespace rux::model {

class RuxTask;

class SummaryDeferral {
public:
    // Opens a deferral for the scope; the outermost one makes the follows when it ends.
    SummaryDeferral() { Open(); }
    ~SummaryDeferral();
    SummaryDeferral(const SummaryDeferral&) = delete;
    SummaryDeferral& operator=(const SummaryDeferral&) = delete;

    static void Open() noexcept;
    // Closes one deferral; the outermost makes the noted follows (std::bad_alloc when it cannot).
    static void Close();
    static bool IsOpen() noexcept;
    // Notes that the task is to follow its subtasks when the deferrals end.
    static void Note(RuxTask& task);

private:
    static void FollowNoted(std::vector<CComPtr<RuxTask>> noted);
};

} // namespace rux::model
