// The splitter's layout, the clamps of a drag, the split remembered in the
// application profile, and the window that applies them to its panes.

#include "controls/splitter/SplitterControl.h"

#include "common/settings/ApplicationProfile.h"
#include "platform/com/tests/TemporaryRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

using rux::common::ApplicationProfile;

namespace rux::splitter {
namespace {

// Becomes the number at the end of the section name, so the literal init_h103 keys in these tests
// depend on it.
constexpr int TemplateBarId = 103;

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// registry is declared before profile, so it is constructed first and destroyed last.
class SplitterTest : public ::testing::Test {
protected:
    // Without a stored value the bottom pane gets twice the smallest size, 400 by default. A value
    // already in the profile takes its place, so tests write theirs before calling this.
    SplitterLayout Horizontal(int height, int smallest = 200)
    {
        SplitterLayout layout(&profile, TemplateBarId, smallest, smallest);
        layout.SetClient({0, 0, 300, height});
        layout.SetUpHorizontal();
        return layout;
    }
    // The default of -1 is no height a test writes, so it shows that nothing has been stored yet.
    int Stored() const { return int(profile.GetProfileInt(L"splt\\init_h103", L"HorizSplitPos", -1)); }

    TemporaryRegistry registry;
    ApplicationProfile profile{L"Rux20", L"Rux Gantt"};
};

TEST_F(SplitterTest, TemplateBarStartsWithAListOf400AndKeepsTheDraggedHeight)
{
    SplitterLayout layout = Horizontal(800);
    EXPECT_EQ(layout.HorizontalSection(), L"splt\\init_h103");
    EXPECT_EQ(Height(layout.bottom), 400);
    EXPECT_EQ(layout.GetSplitPosition(), 400);
    EXPECT_EQ(layout.top.bottom, 396);
    EXPECT_FALSE(layout.BeginDrag({10, 350})) << "only the bar starts a drag";
    // The split at 400 is laid out around 398, so the bar covers 394 to 401: 399 hits it and 350
    // does not.
    ASSERT_TRUE(layout.BeginDrag({10, 399}));
    layout.MoveDrag({10, 320});
    EXPECT_EQ(layout.TrackerPosition(), 320);
    layout.EndDrag({10, 300});
    // The drag ends at 300, not at the tracker's 320. The bottom pane starts half a thickness
    // lower, at 302, and 800 - 302 leaves 498.
    EXPECT_EQ(Height(layout.bottom), 498);
    EXPECT_EQ(Stored(), -1) << "written when the window goes";
    layout.Save();
    EXPECT_EQ(Stored(), 498);
    EXPECT_EQ(Height(Horizontal(800).bottom), 498) << "a new splitter starts where the last one was left";
}

// The upper limit is the extent less the second smallest size, as in 800 - 200 = 600 or 500 - 150
// = 350; the lower limit is the first smallest size.
TEST_F(SplitterTest, DragsAreClampedToTheSmallestPanes)
{
    struct Case {
        SplitMode mode;
        int extent;        // client width (vertical) or height (horizontal)
        int first, second; // smallest sizes
        int dragged;
        int clamped;
    };
    const Case cases[] = {
        {SplitMode::Horizontal, 800, 200, 200, 50, 200},
        {SplitMode::Horizontal, 800, 200, 200, 700, 600},
        {SplitMode::Horizontal, 800, 200, 200, 450, 450},
        {SplitMode::Vertical, 500, 100, 150, 20, 100},
        {SplitMode::Vertical, 500, 100, 150, 480, 350},
        {SplitMode::Vertical, 200, 150, 150, 100, 150}, // both limits apply: the lower one wins
    };
    for (const Case& c : cases) {
        // With no profile the set-up falls back to its defaults, and the clamps depend only on the
        // client and the smallest sizes.
        SplitterLayout layout(nullptr, 1, c.first, c.second);
        const bool vertical = c.mode == SplitMode::Vertical;
        layout.SetClient({0, 0, vertical ? c.extent : 300, vertical ? 300 : c.extent});
        if (vertical)
            layout.SetUpVertical();
        else
            layout.SetUpHorizontal();
        EXPECT_EQ(vertical ? layout.ClampVertical(c.dragged) : layout.ClampHorizontal(c.dragged), c.clamped);
    }
}

TEST_F(SplitterTest, AStoredHeightIsClampedOnlyByTheNextResize)
{
    profile.WriteProfileInt(L"splt\\init_h103", L"HorizSplitPos", 1000);
    SplitterLayout layout = Horizontal(800);
    EXPECT_EQ(Height(layout.bottom), 1000) << "not clamped at creation";
    layout.Resize({0, 0, 300, 800});
    // 800 - 2 - 1000 gives -202, which is clamped to 200; the bottom pane starts half a thickness
    // below that, at 202.
    EXPECT_EQ(layout.bottom.top, 200 + SplitterLayout::Thickness / 2) << "the top pane keeps its smallest height";
    EXPECT_EQ(layout.bottomHeight, 1000) << "the remembered height stays";
}

// The horizontal split is held from the bottom edge and the vertical one from the left edge. At
// height 1000 the bottom pane starts at 600 and the top one ends 4 above it.
TEST_F(SplitterTest, ResizingKeepsTheBottomHeightAndTheLeftWidth)
{
    SplitterLayout layout = Horizontal(800);
    layout.Resize({0, 0, 300, 1000});
    EXPECT_EQ(Height(layout.bottom), 400);
    EXPECT_EQ(layout.top.bottom, 596) << "the top pane gets the difference";

    SplitterLayout vertical(&profile, 7, 120, 80);
    vertical.SetClient({0, 0, 600, 300});
    vertical.SetUpVertical();
    EXPECT_EQ(vertical.VerticalSection(), L"splt\\init_v7");
    // Twice the first smallest size of 120; the second one, 80, plays no part in the default.
    EXPECT_EQ(vertical.left.right, 240);
    EXPECT_EQ(vertical.right.left, 244);
    vertical.Resize({0, 0, 900, 300});
    EXPECT_EQ(vertical.left.right, 240);
    EXPECT_EQ(vertical.right.right, 900);
    vertical.Save();
    EXPECT_EQ(profile.GetProfileInt(L"splt\\init_v7", L"VertSplitPos", 0), 240u);
}

TEST_F(SplitterTest, OnePaneStatesFillTheWindowAndLeaveTheStoredSplit)
{
    profile.WriteProfileInt(L"splt\\init_h103", L"HorizSplitPos", 300);
    SplitterLayout layout = Horizontal(800);
    layout.ShowTopOnly();
    EXPECT_EQ(layout.top.bottom, 800);
    // 500 lies within the old bar, 494 to 501, so it is the one-pane state that refuses the drag.
    EXPECT_FALSE(layout.BeginDrag({10, 500}));
    layout.Resize({0, 0, 300, 900});
    EXPECT_EQ(layout.top.bottom, 900);
    layout.Save();
    EXPECT_EQ(Stored(), 300);
    layout.ShowBothPanes();
    // Rebuilt from the remembered 300 in the new height: 900 - 2 - 300 = 598, so the bottom pane
    // runs from 600 to 900.
    EXPECT_EQ(Height(layout.bottom), 300);

    SplitterLayout vertical(&profile, 8, 100, 100);
    vertical.SetClient({0, 0, 600, 300});
    vertical.SetUpVertical();
    vertical.ShowTopOnly();
    EXPECT_EQ(vertical.OnePaneState(), OnePane::None) << "only the mode's own states";
    vertical.ShowLeftOnly();
    EXPECT_EQ(vertical.left.right, 600);
    vertical.Save();
    // Reading back the default of 0 shows that Save wrote nothing for the left pane shown alone.
    EXPECT_EQ(profile.GetProfileInt(L"splt\\init_v8", L"VertSplitPos", 0), 0u);
    vertical.ShowBothPanes();
    EXPECT_EQ(vertical.left.right, 200);
}

TEST_F(SplitterTest, SwitchingModesKeepsEachModesSplit)
{
    SplitterLayout layout = Horizontal(800);
    layout.MakeVertical();
    EXPECT_EQ(layout.Mode(), SplitMode::Vertical);
    // The set-up does not clamp, so 400 stands although the client is only 300 wide.
    EXPECT_EQ(layout.GetSplitPosition(), 400) << "set up with the default of the first smallest size";
    layout.SetSplitPosition(250);
    layout.MakeHorizontal();
    // Rebuilt from bottomHeight, which the vertical split never touches; the 250 set above lives
    // on in leftWidth in the same way.
    EXPECT_EQ(layout.GetSplitPosition(), 400);
    layout.MakeVertical();
    EXPECT_EQ(layout.GetSplitPosition(), 250);
}

// Runs the same arithmetic through real widgets. Events go through sendEvent, which returns after
// delivery, so each expectation can follow its event directly.
TEST_F(SplitterTest, TheWindowPlacesItsPanesAndEscapeCancelsADrag)
{
    QWidget parent;
    parent.resize(400, 900);
    auto* tree = new QLineEdit(&parent);
    auto* list = new QLineEdit(&parent);
    auto* other = new QLineEdit(&parent);
    {
        auto* splitter = new SplitterControl(&profile, TemplateBarId, 200, 200, &parent);
        splitter->Create(SplitterControl::HorizontalStyle, tree, list, QRect(0, 0, 300, 800));
        EXPECT_EQ(splitter->GetMode(), 2);
        EXPECT_EQ(list->geometry(), QRect(0, 400, 300, 400));
        EXPECT_EQ(tree->geometry(), QRect(0, 0, 300, 396));
        parent.show();
        // Keyboard focus needs an active window; without one, hasFocus could not tell whether the
        // focus came back to other.
        QApplication::setActiveWindow(&parent);
        other->setFocus();

        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 399), QPointF(10, 399), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(splitter, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 250), QPointF(10, 250), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(splitter, &move);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(splitter, &escape);
        EXPECT_FALSE(splitter->Layout().Dragging());
        EXPECT_EQ(list->geometry(), QRect(0, 400, 300, 400)) << "the panes stay where they were";
        EXPECT_TRUE(other->hasFocus()) << "the focus goes back";

        QApplication::sendEvent(splitter, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 500), QPointF(10, 500), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &release);
        // Released at 500, within the limits of 200 and 600, so the bottom pane starts at 502 and
        // keeps 298 of the 800.
        EXPECT_EQ(list->geometry(), QRect(0, 502, 300, 298));
        splitter->resize(300, 900);
        // The 100 added pixels go to the top pane: 900 - 2 - 298 = 600, and the list starts at
        // 602.
        EXPECT_EQ(list->geometry(), QRect(0, 602, 300, 298));
        // Deleted by hand before the parent goes, because the stored height is checked while
        // parent is still alive.
        delete splitter;
    }
    EXPECT_EQ(Stored(), 298);
}

} // namespace
} // namespace rux::splitter
