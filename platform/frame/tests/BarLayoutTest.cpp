#include "platform/frame/tests/FrameFixture.h"

#include "platform/frame/AutoHideStrip.h"
#include "platform/frame/BarLayout.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/PaneDocking.h"
#include "platform/frame/ProfileStore.h"

#include "common/settings/ApplicationProfile.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

using rux::common::ApplicationProfile;

namespace {

using namespace rux::frame;
using namespace rux::frame::testing;

// What a user sees of the layout.
struct Seen {
    bool standardShown, formatShown, statusShown;
    Qt::ToolBarArea formatArea;
    bool infoAutoHidden, noteAutoHidden;
    Qt::DockWidgetArea infoArea, noteArea;
    int rightTabs, leftTabs;

    bool operator==(const Seen&) const = default;
};

Seen Look(MainFrame& frame)
{
    PaneDocking& panes = frame.Panes();
    return {frame.IsBarShown(kStandardBar),
            frame.IsBarShown(kFormatBar),
            frame.IsBarShown(ID_VIEW_STATUS_BAR),
            frame.toolBarArea(frame.ToolBar(kFormatBar)),
            panes.Pane(kTaskInfo)->IsAutoHidden(),
            panes.Pane(kTaskNote)->IsAutoHidden(),
            panes.Pane(kTaskInfo)->HomeArea(),
            panes.Pane(kTaskNote)->HomeArea(),
            panes.Strip(Qt::RightDockWidgetArea)->TabCount(),
            panes.Strip(Qt::LeftDockWidgetArea)->TabCount()};
}

TEST(BarLayoutTest, TheLayoutIsKeptThroughTheProfile)
{
    const ApplicationProfile profile(L"Rux20", L"Kit Test");
    ProfileStoreOf<ApplicationProfile> store(profile);
    Seen saved{};
    {
        SampleFrame sample;
        sample.frame->show();
        MainFrame& frame = *sample.frame;
        frame.ShowBar(kStandardBar, false);
        frame.addToolBar(Qt::BottomToolBarArea, frame.ToolBar(kFormatBar));
        frame.addDockWidget(Qt::LeftDockWidgetArea, frame.Panes().Pane(kTaskNote));
        frame.Panes().SetAutoHide(kTaskInfo, true);
        saved = Look(frame);
        ASSERT_TRUE(SaveBarState(frame, store, L"KitFrame"));
    }
    EXPECT_EQ(saved, (Seen{false, true, true, Qt::BottomToolBarArea, true, false, Qt::RightDockWidgetArea,
                           Qt::LeftDockWidgetArea, 1, 0}));

    SampleFrame again;
    again.frame->show();
    const Seen fresh = Look(*again.frame);
    ASSERT_TRUE(LoadBarState(*again.frame, store, L"KitFrame"));
    EXPECT_EQ(Look(*again.frame), saved);
    EXPECT_NE(fresh, saved);

    SampleFrame other;
    EXPECT_FALSE(LoadBarState(*other.frame, store, L"NoSuchProfile"));
    EXPECT_EQ(Look(*other.frame), fresh) << "without a saved layout the default stays";
}

TEST(BarLayoutTest, DamagedLayoutsAreRefusedAndChangeNothing)
{
    SampleFrame sample;
    sample.frame->show();
    sample.frame->Panes().SetAutoHide(kTaskNote, true);
    const QByteArray good = sample.frame->SaveBarLayout();
    ASSERT_TRUE(ReadBarLayout(good));

    QByteArray badArea = good;
    badArea[8 + 4 + 4 + 2] = char(0x7F); // the first pane's area
    QByteArray hugeCount = good;
    hugeCount[8] = char(0xFF);
    hugeCount[11] = char(0x7F);
    struct Row {
        const char* what;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"empty", QByteArray()},
        {"wrong mark", QByteArray("NOTBARS1") + good.mid(8)},
        {"cut short", good.left(good.size() - 1)},
        {"cut in the pane records", good.left(14)},
        {"bytes beyond the end", good + QByteArray(1, '\0')},
        {"unknown area", badArea},
        {"pane count beyond the data", hugeCount},
    };
    SampleFrame target;
    target.frame->show();
    const Seen before = Look(*target.frame);
    for (const Row& row : rows) {
        EXPECT_FALSE(ReadBarLayout(row.bytes)) << row.what;
        EXPECT_FALSE(target.frame->RestoreBarLayout(row.bytes)) << row.what;
        EXPECT_EQ(Look(*target.frame), before) << row.what;
    }
    EXPECT_TRUE(target.frame->RestoreBarLayout(good));
    EXPECT_TRUE(target.frame->Panes().Pane(kTaskNote)->IsAutoHidden());
}

TEST(PaneDockingTest, PanesPinAutoHideSlideAndComeBackWhereTheyWere)
{
    SampleFrame sample;
    MainFrame& frame = *sample.frame;
    frame.show();
    QApplication::setActiveWindow(&frame);
    PaneDocking& panes = frame.Panes();
    DockPane* note = panes.Pane(kTaskNote);
    AutoHideStrip* bottom = panes.Strip(Qt::BottomDockWidgetArea);

    ASSERT_TRUE(panes.SetAutoHide(kTaskNote, true));
    EXPECT_TRUE(note->isHidden());
    ASSERT_TRUE(bottom->Tab(kTaskNote));
    EXPECT_EQ(bottom->Tab(kTaskNote)->text(), "Task Note");

    EXPECT_TRUE(panes.SlideIn(kTaskNote));
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(panes.SlidingPane(), kTaskNote);
    panes.CancelSlide();
    EXPECT_TRUE(note->isHidden()) << "the sliding pane closes again";
    EXPECT_TRUE(note->IsAutoHidden());

    EXPECT_TRUE(panes.SlideIn(kTaskNote));
    frame.centralWidget()->setFocus(); // the focus leaves the pane
    QApplication::processEvents();
    EXPECT_TRUE(note->isHidden());
    EXPECT_FALSE(panes.SlideIn(kTaskInfo)) << "a pinned pane does not slide";

    note->PinButton()->click(); // pins it again
    EXPECT_FALSE(note->IsAutoHidden());
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(frame.dockWidgetArea(note), Qt::BottomDockWidgetArea);
    EXPECT_EQ(bottom->TabCount(), 0);
    EXPECT_FALSE(bottom->isVisibleTo(&frame)) << "an empty strip is not shown";

    // Hiding an auto-hidden pane leaves no tab behind; showing it brings the tab back.
    panes.SetAutoHide(kTaskNote, true);
    panes.ShowPane(kTaskNote, false);
    EXPECT_EQ(bottom->TabCount(), 0);
    panes.ShowPane(kTaskNote, true);
    EXPECT_EQ(bottom->TabCount(), 1);
    EXPECT_TRUE(note->isHidden());

    EXPECT_EQ(panes.AddPane(kTaskNote, "again", nullptr, Qt::LeftDockWidgetArea), nullptr) << "ids are unique";
    EXPECT_TRUE(panes.RemovePane(kTaskNote));
    EXPECT_EQ(bottom->TabCount(), 0);
    EXPECT_FALSE(panes.RemovePane(kTaskNote));
}

} // namespace
