// Timers over QTimer. A timer belongs to its window (or to no window, when
// created with a null window and a procedure) and dies with it. On the manual
// clock of the tests a timer has no QTimer, only the time it falls due next.

#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/MessageQueue.h"
#include "platform/win/messages/TimerClock.h"
#include "platform/win/windows/WindowApi.h"
#include "platform/win/windows/WindowInternals.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <map>

namespace {

struct TimerKey {
    std::uint32_t window;
    UINT_PTR id;
    bool operator<(const TimerKey& other) const
    {
        return window != other.window ? window < other.window : id < other.id;
    }
};

struct TimerEntry {
    QPointer<QTimer> timer; // null on the manual clock
    UINT interval = 1;
    TIMERPROC procedure = nullptr;
    std::uint64_t due = 0; // on the manual clock: when it fires next
};

std::map<TimerKey, TimerEntry>& Timers()
{
    static std::map<TimerKey, TimerEntry> timers;
    return timers;
}

bool manualClock = false;
std::uint64_t manualNow = 0;

DWORD TickCount()
{
    if (manualClock)
        return DWORD(manualNow);
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return DWORD(clock.elapsed());
}

void StopQTimer(TimerEntry& entry)
{
    if (entry.timer) {
        entry.timer->stop();
        entry.timer->deleteLater();
    }
    entry.timer = nullptr;
}

void RemoveTimer(const TimerKey& key)
{
    auto found = Timers().find(key);
    if (found == Timers().end())
        return;
    StopQTimer(found->second);
    Timers().erase(found);
}

void Fire(const TimerKey& key, TIMERPROC procedure)
{
    const HWND window = HandleFromNumber<HWND>(key.window);
    if (window && !IsWindow(window)) {
        RemoveTimer(key);
        return;
    }
    if (procedure)
        procedure(window, WM_TIMER, key.id, TickCount());
    else
        SendMessageW(window, WM_TIMER, key.id, 0);
}

// Runs the timer on the event loop's clock, or on the manual one.
void StartTimer(const TimerKey& key, TimerEntry& entry)
{
    if (manualClock) {
        entry.due = manualNow + entry.interval;
        return;
    }
    auto* timer = new QTimer(rux::win::MessageQueue::Instance());
    timer->setInterval(int(entry.interval));
    QObject::connect(timer, &QTimer::timeout, [key, procedure = entry.procedure] { Fire(key, procedure); });
    entry.timer = timer;
    timer->start();
}

UINT_PTR FreeThreadTimerId()
{
    static UINT_PTR next = 0x7000;
    while (Timers().count(TimerKey{0, ++next}))
        ;
    return next;
}

} // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure)
{
    rux::win::MessageQueue* queue = rux::win::MessageQueue::Instance();
    if (!queue || (window && !IsWindow(window)) || (!window && !procedure))
        return 0;
    if (!window)
        id = FreeThreadTimerId();
    const TimerKey key{HandleNumber(window), id};
    RemoveTimer(key);
    TimerEntry& entry = Timers()[key];
    entry.interval = std::max<UINT>(elapse, 1);
    entry.procedure = procedure;
    StartTimer(key, entry);
    return id;
}

DWORD GetTickCount()
{
    return TickCount();
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    const TimerKey key{HandleNumber(window), id};
    if (!Timers().count(key))
        return FALSE;
    RemoveTimer(key);
    return TRUE;
}

void rux::win::KillWindowTimers(HWND window)
{
    const std::uint32_t number = HandleNumber(window);
    for (auto it = Timers().lower_bound(TimerKey{number, 0}); it != Timers().end() && it->first.window == number;) {
        StopQTimer(it->second);
        it = Timers().erase(it);
    }
}

void rux::win::SetManualTimerClock(bool manual)
{
    if (manual == manualClock)
        return;
    for (auto& [key, entry] : Timers())
        StopQTimer(entry);
    manualClock = manual;
    for (auto& [key, entry] : Timers())
        StartTimer(key, entry);
}

void rux::win::AdvanceManualTimerClock(UINT milliseconds)
{
    if (!manualClock)
        return;
    const std::uint64_t target = manualNow + milliseconds;
    // A timer fired may kill or set timers, so the next one due is looked up afresh each time.
    for (;;) {
        auto next = Timers().end();
        for (auto it = Timers().begin(); it != Timers().end(); ++it)
            if (it->second.due <= target && (next == Timers().end() || it->second.due < next->second.due))
                next = it;
        if (next == Timers().end())
            break;
        const TimerKey key = next->first;
        manualNow = next->second.due;
        next->second.due += next->second.interval;
        Fire(key, next->second.procedure);
    }
    manualNow = target;
}
