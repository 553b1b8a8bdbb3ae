// The tab strip's clicks, its listener and the pictures it paints.

#include "controls/tabstrip/CSimpleTabControl.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace rux::tabstrip {
namespace {

// Counts the calls only; the tests read the active tab from the strip.
struct CountingListener : TabChangeListener {
    int calls = 0;
    void OnActiveTabChanged() override { ++calls; }
};

// x is fixed because only y chooses the tab. The press is handled before sendEvent returns, so
// results can be checked at once.
void Click(QWidget& widget, int y)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, y), QPointF(10, y), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

TEST(TabStripTest, ClicksChooseTheTabUnderThem)
{
    struct Case {
        int active;
        int y;
        int after;
    };
    // Pairs sit on each side of the limits: 59 and 60 for the upper tab, 60 and 61, then 129 and
    // 130, for the lower one. The rest click the active tab or below both.
    const Case cases[] = {
        {1, 30, 0}, {1, 0, 0},  {1, 59, 0},  {1, 60, 1},  {1, 100, 1}, {0, 30, 0},
        {0, 60, 0}, {0, 61, 1}, {0, 129, 1}, {0, 130, 0}, {0, 180, 0}, {1, 180, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabAfterClick(c.active, c.y), c.after) << c.active << " at " << c.y;
}

TEST(TabStripTest, TheListenerHearsEachChangeOnce)
{
    CSimpleTabControl strip;
    CountingListener listener;
    strip.listener = &listener;
    EXPECT_EQ(strip.ActiveTab(), 1);
    EXPECT_EQ(strip.geometry(), QRect(0, 0, 24, 200));
    // Tab 1 is already active, so the call returns before it reaches the listener.
    strip.SetActiveTab(1);
    EXPECT_EQ(listener.calls, 0);
    Click(strip, 30);
    EXPECT_EQ(strip.ActiveTab(), 0);
    EXPECT_EQ(listener.calls, 1);
    Click(strip, 30);
    EXPECT_EQ(listener.calls, 1);
    // 150 is below both tabs, so tab 0 stays active and the count stays at 1 until the click at
    // 100.
    Click(strip, 150);
    EXPECT_EQ(strip.ActiveTab(), 0);
    Click(strip, 100);
    EXPECT_EQ(strip.ActiveTab(), 1);
    EXPECT_EQ(listener.calls, 2);
}

TEST(TabStripTest, PaintsTheActivePictureAndStretchesTheFillerToTheBottom)
{
    CSimpleTabControl strip;
    // Tab 1 is active from the start, so this is its picture; no window has to be shown for
    // Render.
    const QImage lower = strip.Render({24, 300});
    strip.SetActiveTab(0);
    const QImage upper = strip.Render({24, 300});
    EXPECT_NE(lower.copy(0, 0, 24, 145), upper.copy(0, 0, 24, 145)) << "each tab has its own picture";
    // The 155 rows below the picture, 300 - 145, must not depend on the active tab.
    EXPECT_EQ(lower.copy(0, 145, 24, 155), upper.copy(0, 145, 24, 155));
    for (int y : {145, 200, 299}) {
        EXPECT_NE(lower.pixel(5, y), qRgb(0, 0, 0)) << "the filler reaches " << y;
        EXPECT_EQ(lower.pixel(5, y), lower.pixel(5, 145));
    }
    // 23 is the last column of the 24 wide strip.
    EXPECT_EQ(lower.pixel(23, 299), lower.pixel(23, 146)) << "the filler's edge runs down with it";
}

} // namespace
} // namespace rux::tabstrip
