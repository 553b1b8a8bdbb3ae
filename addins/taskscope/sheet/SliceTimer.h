#pragma once
// Runs a step of long work again and again from the event loop, so that the
// program handles its input and paints between two steps, until the step says
// the work is done or the timer is stopped. The timer ends with its owner.

#include <functional>

namespace rux::taskscope {

class SliceTimer {
public:
    SliceTimer() = default;
    SliceTimer(const SliceTimer&) = delete;
    SliceTimer& operator=(const SliceTimer&) = delete;
    ~SliceTimer();

    // Runs the step whenever the event loop is idle; the step answers true when the work is done, which
    // stops the timer. False, with nothing started, when the program has no event loop to run it from.
    bool Start(std::function<bool()> step);
    void Stop();
    bool Running() const { return id_ != 0; }

    // The step once, as the event loop would run it: for tests, which drive the slices themselves.
    void RunStep();

private:
    unsigned long id_ = 0;
    std::function<bool()> step_;
};

} // namespace rux::taskscope
