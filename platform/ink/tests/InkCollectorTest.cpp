// The ink collector: strokes from pointer input while enabled, a recognised
// gesture reported instead of its stroke, cancelled strokes dropped, one
// listener at a time, and pointer events of a real window watched, not taken.
#include "platform/ink/InkCollector.h"

#include "platform/win/tests/HostWindow.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace rux::ink;

// Counts finished strokes and keeps the first gesture ID of each report. Setting cancel makes both
// callbacks ask for a cancel.
struct Listener : IInkCollectorEvents {
    std::vector<int> gestures;
    int strokes = 0;
    bool cancel = false;
    void Stroke(const std::vector<InkPoint>&, bool& c) override
    {
        ++strokes;
        // Or-ing keeps a cancel that was already set on entry.
        c = c || cancel;
    }
    void Gesture(const std::vector<InkPoint>&, const std::vector<InkGesture>& found, bool& c) override
    {
        // at() throws on an empty list, so a gesture report without a gesture fails the test.
        gestures.push_back(found.at(0).Id());
        c = c || cancel;
    }
};

// Plays the points as one drag: the first goes down, the last comes up and those between are
// moves. The list must not be empty. With a single point, down and up fall on the same spot.
void Stroke(InkCollector& collector, std::vector<InkPoint> points)
{
    collector.PointerDown(points.front());
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        collector.PointerMove(points[i]);
    collector.PointerUp(points.back());
}

// x grows by 50 a step while y stays within 2, a straight run to the right.
const std::vector<InkPoint> kRight{{10, 50}, {60, 51}, {110, 50}, {160, 52}};
const std::vector<InkPoint> kZigzag{{10, 10}, {80, 80}, {20, 90}, {90, 15}, {40, 40}, {45, 100}};

TEST(InkCollector, CollectsStrokesAndReportsGestures)
{
    InkCollector collector;
    Listener listener;
    ASSERT_TRUE(collector.Advise(&listener));
    EXPECT_FALSE(collector.Advise(&listener)) << "one listener at a time";

    Stroke(collector, kRight);
    EXPECT_TRUE(listener.gestures.empty()) << "not enabled";

    collector.put_Enabled(true);
    collector.put_CollectionMode(icmInkAndGesture);
    Stroke(collector, kRight);
    EXPECT_TRUE(listener.gestures.empty()) << "the gesture is not enabled";
    // The count is 1 after two drags, so the one made before enabling reached no callback either.
    EXPECT_EQ(listener.strokes, 1);
    EXPECT_EQ(collector.Strokes().size(), 1u);

    // The collection mode alone reports nothing. The gesture must also be switched on by its ID.
    collector.SetGestureStatus(kGestureRight, true);
    Stroke(collector, kRight);
    EXPECT_EQ(listener.gestures, std::vector<int>{kGestureRight});
    EXPECT_EQ(listener.strokes, 1) << "a gesture is no ink";

    listener.cancel = true;
    // The zigzag is no enabled gesture, so it arrives as a stroke. The count rises to 2 because
    // the listener is asked before the ink is dropped.
    Stroke(collector, kZigzag);
    EXPECT_EQ(listener.strokes, 2);
    EXPECT_EQ(collector.Strokes().size(), 1u) << "a cancelled stroke leaves no ink";
    // The listener is declared after the collector and so is destroyed first. It has to be
    // detached before that.
    collector.Unadvise();
}

TEST(InkCollector, WatchesTheWindowsPointerWithoutTakingIt)
{
    HWND frame = rux::win::testing::CreateHostWindow(300, 200);
    const auto window = rux::win::FindWindowObject(frame);
    ASSERT_TRUE(window && window->client);
    InkCollector collector;
    Listener listener;
    collector.Advise(&listener);
    collector.put_hWnd(frame);
    EXPECT_EQ(collector.hWnd(), frame);
    collector.put_Enabled(true);
    collector.put_CollectionMode(icmInkAndGesture);
    collector.SetGestureStatus(kGestureRight, true);

    // A widget behind the filter still receives every event.
    QWidget* client = window->client;
    int seen = 0;
    struct Counter : QObject {
        int& count;
        explicit Counter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::MouseButtonRelease ? 1 : 0;
            // False lets the event travel on, so counting it keeps it from nobody.
            return false;
        }
    } counter(seen);
    client->installEventFilter(&counter);
    // sendEvent delivers before it returns, so the checks below need no event loop.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, client->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(client, &event);
    };
    send(QEvent::MouseButtonPress, {20, 100}, Qt::LeftButton);
    for (int x = 40; x <= 200; x += 20)
        send(QEvent::MouseMove, {double(x), 100}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {220, 100}, Qt::NoButton);
    EXPECT_EQ(listener.gestures, std::vector<int>{kGestureRight});
    EXPECT_EQ(seen, 1);
    client->removeEventFilter(&counter);
    // Lets go of the window while its handle is still valid.
    collector.put_hWnd(nullptr);
    DestroyWindow(frame);
}

} // namespace
