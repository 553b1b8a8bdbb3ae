// Timers over QTimer. A timer belongs to its window (or to no window, when
// created with a null window and a procedure) and dies with it.

#include "platform/win/InputApi.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowInternals.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <map>

namespace {

// Ordering by window first and id second keeps one window's timers side by side, which
// KillWindowTimers relies on to erase them as one range.
struct TimerKey {
    std::uint32_t window;
    UINT_PTR id;
    bool operator<(const TimerKey& other) const
    {
        return window != other.window ? window < other.window : id < other.id;
    }
};

// The message queue owns the QTimers as their parent, so an entry's QPointer can turn null on its
// own and has to be tested before use.
std::map<TimerKey, QPointer<QTimer>>& Timers()
{
    static std::map<TimerKey, QPointer<QTimer>> timers;
    return timers;
}

DWORD TickCount()
{
    // Counting starts at the first call, so the procedures get milliseconds since then.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return DWORD(clock.elapsed());
}

void RemoveTimer(const TimerKey& key)
{
    auto found = Timers().find(key);
    if (found == Timers().end())
        return;
    if (found->second) {
        found->second->stop();
        // This may run inside the timer's own timeout, when a procedure kills it, so the delete
        // waits for the event loop.
        found->second->deleteLater();
    }
    Timers().erase(found);
}

void Fire(const TimerKey& key, TIMERPROC procedure)
{
    const HWND window = HandleFromNumber<HWND>(key.window);
    if (window && !IsWindow(window)) {
        RemoveTimer(key);
        return;
    }
    // SetTimer refuses a null window without a procedure, so the message branch has a window.
    if (procedure)
        procedure(window, WM_TIMER, key.id, TickCount());
    else
        SendMessageW(window, WM_TIMER, key.id, 0);
}

UINT_PTR FreeThreadTimerId()
{
    static UINT_PTR next = 0x7000;
    // The increment comes before the test, so the first id tried is 0x7001; ids still in the map
    // are skipped.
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
    // Without this the old QTimer would keep firing beside its replacement.
    RemoveTimer(key);
    auto* timer = new QTimer(queue);
    timer->setInterval(int(std::max<UINT>(elapse, 1)));
    QObject::connect(timer, &QTimer::timeout, [key, procedure] { Fire(key, procedure); });
    Timers()[key] = timer;
    timer->start();
    return id;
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
    // Id 0 is the lowest key a window can have, so the walk starts at its first timer.
    for (auto it = Timers().lower_bound(TimerKey{number, 0}); it != Timers().end() && it->first.window == number;) {
        if (it->second) {
            it->second->stop();
            it->second->deleteLater();
        }
        it = Timers().erase(it);
    }
}
