/*
 * Checks that the arrangement of tool bars and docked panes survives a save and a load, that
 * damaged layouts leave a frame as it was, and how panes auto-hide, slide in and pin again. The
 * layout tests arrange one SampleFrame, restore its bytes into another and compare the two through
 * the snapshot that Look takes. The bytes have two layers: a record that ReadBarLayout judges, and
 * an envelope that SealBarLayout adds and OpenBarLayout strips. One test damages the record and
 * seals it afresh, another damages the sealed bytes.
 */
#include "platform/frame/tests/FrameFixture.h"

#include "platform/frame/AutoHideStrip.h"
#include "platform/frame/BarLayout.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/FrameTrace.h"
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

// The values fill Seen by position, so their order has to follow its members; two swapped tab
// counts would still compile.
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
        // This frame is destroyed at the end of the block, before the next one is built, so the
        // later load has the store as its source and not a living frame.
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
    // Taken before the load: if the default equalled the saved layout, a load that did nothing
    // would pass too.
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
    // A failed opening gives an empty array, which ReadBarLayout refuses, so the assertion ends
    // the test before the fixed offsets below are used.
    const QByteArray good = OpenBarLayout(sample.frame->SaveBarLayout(), nullptr).value_or(QByteArray());
    ASSERT_TRUE(ReadBarLayout(good));

    // The mark takes bytes 0 to 7 and the pane count 8 to 11; the first pane's record starts at 12
    // and its area lies six bytes in, at 18.
    QByteArray badArea = good;
    badArea[8 + 4 + 4 + 2] = char(0x7F); // the first pane's area
    QByteArray hugeCount = good;
    // With its first and last bytes set, the count is huge whichever end is stored first, far
    // beyond what the data can hold.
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
        // Each damaged record gets a fresh, matching envelope, so the refusal has to come from
        // reading the record and not from the checksum.
        EXPECT_FALSE(target.frame->RestoreBarLayout(SealBarLayout(row.bytes))) << row.what;
        EXPECT_EQ(Look(*target.frame), before) << row.what;
    }
    // The same frame still takes the undamaged record, so the refusals were due to the damage.
    EXPECT_TRUE(target.frame->RestoreBarLayout(SealBarLayout(good)));
    EXPECT_TRUE(target.frame->Panes().Pane(kTaskNote)->IsAutoHidden());
}

// Lines caught by KeepTraceLine; emptied before each attempt, so that a count of one belongs to
// that attempt.
std::vector<std::wstring> traced;

void KeepTraceLine(const std::wstring& line)
{
    traced.push_back(line);
}

TEST(BarLayoutTest, OnlyLayoutsSealedByThisProgramReachTheDockingState)
{
    SampleFrame sample;
    sample.frame->show();
    sample.frame->ShowBar(kStandardBar, false);
    sample.frame->Panes().SetAutoHide(kTaskNote, true);
    const QByteArray sealed = sample.frame->SaveBarLayout();
    const QByteArray record = OpenBarLayout(sealed, nullptr).value_or(QByteArray());
    ASSERT_TRUE(ReadBarLayout(record));

    // Copies the sealed bytes with one byte altered; an exclusive-or with a value other than zero
    // changes the byte whatever it holds.
    const auto changed = [&sealed](qsizetype at) {
        QByteArray bytes = sealed;
        bytes[at] = char(bytes[at] ^ 0x5A);
        return bytes;
    };
    struct Row {
        const char* what;
        QByteArray bytes;
        const wchar_t* reason;
    };
    // The record is the tail of the sealed bytes, so the difference of the two sizes is where it
    // starts; 14 further on is two bytes into the first pane's record.
    const Row rows[] = {
        {"a sound record without the envelope", record, L"not written by this program"},
        {"a byte of the docking state changed", changed(sealed.size() - 3), L"checksum"},
        {"a byte of the pane records changed", changed(sealed.size() - record.size() + 14), L"checksum"},
        {"the checksum changed", changed(20), L"checksum"},
        {"another version", changed(8), L"version"},
        {"cut short", sealed.left(sealed.size() - 1), L"length"},
        {"bytes beyond the end", sealed + QByteArray(1, 'x'), L"length"},
        {"cut inside the envelope", sealed.left(30), L"not written by this program"},
    };
    SetFrameTraceWriter(&KeepTraceLine);
    SampleFrame target;
    target.frame->show();
    const Seen before = Look(*target.frame);
    for (const Row& row : rows) {
        traced.clear();
        EXPECT_FALSE(target.frame->RestoreBarLayout(row.bytes)) << row.what;
        EXPECT_EQ(Look(*target.frame), before) << row.what;
        // An assertion, because front() on an empty vector is undefined.
        ASSERT_EQ(traced.size(), 1u) << row.what;
        EXPECT_NE(traced.front().find(row.reason), std::wstring::npos) << row.what;
    }

    // A damaged layout in the profile: the frame starts with its default layout.
    const ApplicationProfile profile(L"Rux20", L"Kit Test");
    ProfileStoreOf<ApplicationProfile> store(profile);
    const QByteArray damaged = changed(sealed.size() - 3);
    // Written directly, past SaveBarState, so that the damaged bytes reach LoadBarState as they
    // are.
    ASSERT_TRUE(store.WriteBinary(L"BarState", L"Damaged", std::vector<BYTE>(damaged.begin(), damaged.end())));
    traced.clear();
    EXPECT_FALSE(LoadBarState(*target.frame, store, L"Damaged"));
    EXPECT_EQ(Look(*target.frame), before);
    EXPECT_EQ(traced.size(), 1u);

    traced.clear();
    // A sound layout goes in without a trace line; the standard bar, until now shown in the
    // target, proves that it took effect.
    EXPECT_TRUE(target.frame->RestoreBarLayout(sealed));
    EXPECT_TRUE(traced.empty());
    EXPECT_FALSE(target.frame->IsBarShown(kStandardBar));
    SetFrameTraceWriter(nullptr);
}

TEST(PaneDockingTest, PanesPinAutoHideSlideAndComeBackWhereTheyWere)
{
    SampleFrame sample;
    MainFrame& frame = *sample.frame;
    frame.show();
    // Qt reports a focus widget only within the active window, and the focus checks below depend
    // on it.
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
    EXPECT_TRUE(note->isAncestorOf(QApplication::focusWidget())) << "the sliding pane takes the keys";
    // A bar's box next in the focus chain, as the main window has them.
    auto* box = new QLineEdit(&frame);
    box->show();
    // When a focused widget hides, Qt passes the focus along the chain. With the box next in line,
    // the keys would end there unless CancelSlide gives them to the view.
    QWidget::setTabOrder(QApplication::focusWidget(), box);
    panes.CancelSlide();
    EXPECT_TRUE(note->isHidden()) << "the sliding pane closes again";
    EXPECT_EQ(QApplication::focusWidget(), frame.centralWidget()) << "the keys go back to the view";
    delete box;
    EXPECT_TRUE(note->IsAutoHidden());

    EXPECT_TRUE(panes.SlideIn(kTaskNote));
    frame.centralWidget()->setFocus(); // the focus leaves the pane
    // Lets the pane close from a queued event as well as at once.
    QApplication::processEvents();
    EXPECT_TRUE(note->isHidden());
    EXPECT_FALSE(panes.SlideIn(kTaskInfo)) << "a pinned pane does not slide";

    note->PinButton()->click(); // pins it again
    EXPECT_FALSE(note->IsAutoHidden());
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(frame.dockWidgetArea(note), Qt::BottomDockWidgetArea);
    EXPECT_EQ(bottom->TabCount(), 0);
    // isVisibleTo asks whether the strip itself is hidden, whatever the state of the frame on
    // screen.
    EXPECT_FALSE(bottom->isVisibleTo(&frame)) << "an empty strip is not shown";

    // Hiding an auto-hidden pane leaves no tab behind; showing it brings the tab back.
    panes.SetAutoHide(kTaskNote, true);
    panes.ShowPane(kTaskNote, false);
    EXPECT_EQ(bottom->TabCount(), 0);
    panes.ShowPane(kTaskNote, true);
    EXPECT_EQ(bottom->TabCount(), 1);
    // Showing the pane does not end its auto-hide: the tab returns, the pane stays closed.
    EXPECT_TRUE(note->isHidden());

    EXPECT_EQ(panes.AddPane(kTaskNote, "again", nullptr, Qt::LeftDockWidgetArea), nullptr) << "ids are unique";
    // The pane is auto-hidden at this point, so its removal has to take the tab along; a second
    // removal finds no such id.
    EXPECT_TRUE(panes.RemovePane(kTaskNote));
    EXPECT_EQ(bottom->TabCount(), 0);
    EXPECT_FALSE(panes.RemovePane(kTaskNote));
}

} // namespace
