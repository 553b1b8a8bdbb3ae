#include "addins/taskscope/sheet/SliceTimer.h"

#include "platform/win/messages/InputApi.h"

#include <map>

namespace rux::taskscope {

namespace {

// The running timers by their thread-timer identifier: the timer procedure has nothing else to go by.
std::map<UINT_PTR, SliceTimer*>& RunningTimers()
{
    static std::map<UINT_PTR, SliceTimer*> timers;
    return timers;
}

void FireSliceTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    const auto found = RunningTimers().find(id);
    if (found != RunningTimers().end())
        found->second->RunStep();
}

} // namespace

SliceTimer::~SliceTimer()
{
    Stop();
}

bool SliceTimer::Start(std::function<bool()> step)
{
    Stop();
    // No interval: the event loop runs the step whenever it has nothing else waiting.
    const UINT_PTR id = SetTimer(nullptr, 0, 0, FireSliceTimer);
    if (id == 0)
        return false;
    id_ = id;
    step_ = std::move(step);
    RunningTimers()[id] = this;
    return true;
}

void SliceTimer::Stop()
{
    if (id_ == 0)
        return;
    KillTimer(nullptr, id_);
    RunningTimers().erase(id_);
    id_ = 0;
    step_ = nullptr;
}

void SliceTimer::RunStep()
{
    if (id_ == 0)
        return;
    // The step may stop this timer, or start it again with another step, while it runs.
    const unsigned long id = id_;
    const std::function<bool()> step = step_;
    if (step() && id_ == id)
        Stop();
}

} // namespace rux::taskscope
