/*
 * Drives a real chart pane window over a ChartControlDouble and checks what it paints, reports and
 * writes back. The fixture puts the pane in a host window, connects the control, starts the view
 * on a Monday and hooks PaneEvents to the pane's connection point. Tests then call the pane, send
 * window messages or synthetic mouse input, and read pixels, scroll values, task dates or recorded
 * events. Pixel positions rest on 700 pixels for 14 days, which is 50 a day, and on rows of 18
 * pixels below the timeline. A new task gets its row from RefreshRows, which the fixture's AddTask
 * calls.
 */
#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "chart/control/ganttpane/tests/ChartControlDouble.h"
#include "chart/control/ganttpane/tests/TestPictures.h"
#include "chart/control/timeline/RuxTimelinePane.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/gdi/tests/MemoryCanvas.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rux::control {

using namespace rux::win::testing;

namespace {

constexpr DATE kMonday = 45292; // 1 January 2024
// While the timeline shows, row 0 spans y 32 to 50 with its middle at 41, and row 1 has its middle
// at 59.
constexpr LONG kTimelineHeight = 32;
constexpr COLORREF kBarFill = RGB(192, 224, 255);

HWND CreateHostWindow(int width, int height)
{
    // A window class name can be registered once per process, and each test calls this function.
    // The static runs the registration on the first call and keeps its result for the later ones.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = L"RuxTest.ChartPaneHost";
        return RegisterClassW(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    // The window has to be visible: a child of a hidden window gets no WM_PAINT, and the paint
    // counting test depends on receiving it.
    return CreateWindowExW(0, L"RuxTest.ChartPaneHost", L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                           nullptr, nullptr, nullptr);
}

// Records what the pane fires so that tests can compare it afterwards. The task pointers are kept
// without a reference and serve for identity checks only, so they must not be dereferenced once
// the task may be gone.
struct PaneEvents : _IGanttChartPaneEventsHandler {
    std::vector<ITask*> pressed;
    std::vector<ITask*> doubleClicked;
    std::vector<std::pair<LONG, LONG>> keys;
    int timeRangeChanged = 0;
    HRESULT TaskLButtonDown(ITask* task, LONG) override
    {
        pressed.push_back(task);
        return S_OK;
    }
    HRESULT TaskLButtonDblClk(ITask* task) override
    {
        doubleClicked.push_back(task);
        return S_OK;
    }
    HRESULT KeyDown(LONG key, LONG flags) override
    {
        keys.emplace_back(key, flags);
        return S_OK;
    }
    HRESULT TimeRangeChanged() override
    {
        ++timeRangeChanged;
        return S_OK;
    }
};

// A pane of 700 pixels across showing two weeks from a Monday: 50 pixels a day.
class ChartPaneTest : public ::testing::Test {
protected:
    // The sink is advised last, after the start date is set, so nothing that happens during setup
    // is recorded and each test begins with empty events.
    void SetUp() override
    {
        parent = CreateHostWindow(720, 320);
        window = pane->CreatePaneWindow(parent, RECT{0, 0, 700, 300});
        ASSERT_NE(window, nullptr);
        pane->SetGanttChartControl(control);
        ASSERT_EQ(pane->put_StartDate(kMonday), S_OK);
        sink = DispatchEventSink<_IGanttChartPaneEvents>::Create(events);
        CComPtr<IConnectionPoint> point;
        ASSERT_EQ(pane->FindConnectionPoint(uuidof<_IGanttChartPaneEvents>(), &point), S_OK);
        ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
    }
    // Takes the parts down in the reverse order: the connection goes first, then the sink, which
    // is a raw pointer and needs its Release by hand, then the pane, and the host window last.
    void TearDown() override
    {
        CComPtr<IConnectionPoint> point;
        pane->FindConnectionPoint(uuidof<_IGanttChartPaneEvents>(), &point);
        point->Unadvise(cookie);
        sink->Disconnect();
        sink->Release();
        pane.Release();
        DestroyWindow(parent);
    }

    CComPtr<ITask> AddTask(DATE start, DATE end)
    {
        CComPtr<ITask> task = control->AddTask(0, L"task", start, end);
        control->RefreshRows();
        return task;
    }
    // Holds only while the pane is 700 pixels wide. Tests that resize the window ask the scale for
    // their own width instead.
    LONG X(DATE date) const { return pane->TimeScale().Scale(0, 700).DateToX(date); }
    SCROLLINFO Scroll() const
    {
        SCROLLINFO info{};
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        GetScrollInfo(window, SB_HORZ, &info);
        return info;
    }
    // Asks the timeline itself, so a test can tell whether the timeline and the pane's own scale
    // agree on the start.
    DATE TimelineStart() const
    {
        DATE start = 0;
        pane->Timeline()->get_StartDate(&start);
        return start;
    }

    CComPtr<RuxGanttChartPane> pane = MakeComObject<RuxGanttChartPane>();
    CComPtr<ChartControlDouble> control = MakeComObject<ChartControlDouble>();
    HWND parent = nullptr;
    HWND window = nullptr;
    PaneEvents events;
    DispatchEventSink<_IGanttChartPaneEvents>* sink = nullptr;
    DWORD cookie = 0;
};

TEST_F(ChartPaneTest, PaintsBarsWhereTheDateScalePutsThemBelowTheTimeline)
{
    ASSERT_EQ(pane->TimeScale().ViewStart(), kMonday);
    AddTask(kMonday + 2, kMonday + 3); // Wednesday and Thursday, row 0
    MemoryCanvas canvas(700, 300);
    canvas.Fill(RGB(1, 2, 3));
    pane->PaintTo(canvas.Dc());

    // An end date names the last day worked, so the bar reaches to the start of the day after it:
    // Wednesday and Thursday end at X(kMonday + 4) = 4 × 50 = 200.
    const LONG left = X(kMonday + 2), right = X(kMonday + 4);
    EXPECT_EQ(left, 100);
    EXPECT_EQ(right, 200);
    const int middle = kTimelineHeight + 9; // row 0 spans 18 pixels below the timeline
    EXPECT_EQ(canvas.Pixel(left, middle), kBlack);
    EXPECT_EQ(canvas.Pixel(left + 10, middle), kBarFill);
    EXPECT_EQ(canvas.Pixel(right - 2, middle), kBarFill);
    EXPECT_NE(canvas.Pixel(right + 3, middle), kBarFill);
    EXPECT_EQ(canvas.Pixel(150, kTimelineHeight - 1), RGB(1, 2, 3)); // the timeline strip is its own window's

    // Without the timeline the chart moves up to the top.
    pane->put_TimelinePaneVisible(VARIANT_FALSE);
    canvas.Fill(RGB(1, 2, 3));
    pane->PaintTo(canvas.Dc());
    EXPECT_EQ(canvas.Pixel(left + 10, 9), kBarFill);
}

TEST_F(ChartPaneTest, StartDatesOutsideTheDateRangeAreRefusedAndTheViewKept)
{
    // 1e300 is finite yet far outside what a DATE can express, so a check for infinities and NaN
    // alone would let it through.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300})
        EXPECT_EQ(pane->put_StartDate(bad), E_INVALIDARG) << bad;
    EXPECT_EQ(TimelineStart(), kMonday);
    EXPECT_EQ(pane->TimeScale().ViewStart(), kMonday);
}

TEST_F(ChartPaneTest, ZoomStepsThroughTheTableAndWidensTheScrollRange)
{
    RuxTimelinePeriodType type{};
    LONG count = 0, level = -1;
    // Rereads type, count and level together; it must run after every zoom call, or the checks
    // compare stale values.
    const auto period = [&] {
        pane->Timeline()->get_PeriodType(&type);
        pane->Timeline()->get_PeriodCount(&count);
        pane->GetTimelineViewIndex(&level);
    };
    period();
    EXPECT_EQ(level, 3);
    const SCROLLINFO before = Scroll();
    EXPECT_EQ(before.nPage, 14u);
    // Scroll positions are whole day numbers, the same numbers a DATE uses, and the page of 14
    // above is the two weeks in view.
    EXPECT_EQ(before.nPos, static_cast<int>(kMonday));

    pane->ZoomOut();
    period();
    EXPECT_EQ(level, 4);
    EXPECT_EQ(type, ptMonth);
    EXPECT_EQ(count, 1);
    const SCROLLINFO after = Scroll();
    // One month takes the place of two weeks. The page has to be at least 28 days because that is
    // the shortest month.
    EXPECT_GT(static_cast<int>(after.nPage), 27);
    EXPECT_LE(after.nMin, before.nMin);
    EXPECT_GE(after.nMax, before.nMax);

    // Two steps in from level 4 pass the starting level 3 and end on level 2, a single week.
    pane->ZoomIn();
    pane->ZoomIn();
    period();
    EXPECT_EQ(level, 2);
    EXPECT_EQ(type, ptWeek);
    EXPECT_EQ(count, 1);

    // Indexes outside the table are clamped, not refused: 99 lands on the last level 10 and -5 on
    // level 0, both with S_OK.
    const struct {
        LONG index, level;
        RuxTimelinePeriodType type;
        LONG count;
    } steps[] = {{7, 7, ptMonth, 6}, {99, 10, ptYear, 4}, {-5, 0, ptDay, 1}};
    for (const auto& step : steps) {
        EXPECT_EQ(pane->PutTimelineViewIndex(step.index), S_OK);
        period();
        EXPECT_EQ(level, step.level) << step.index;
        EXPECT_EQ(type, step.type) << step.index;
        EXPECT_EQ(count, step.count) << step.index;
    }
    EXPECT_EQ(pane->GetTimelineViewIndex(nullptr), E_POINTER);
}

TEST_F(ChartPaneTest, ScrollBarFollowsTheTimelineInDaysAndScrollingReportsTheRange)
{
    ASSERT_EQ(pane->put_StartDate(kMonday + 3), S_OK);
    EXPECT_EQ(Scroll().nPos, static_cast<int>(kMonday + 3));
    // Setting the date from code moves the scroll bar silently; only scrolling by the user, as
    // below, fires TimeRangeChanged.
    EXPECT_EQ(events.timeRangeChanged, 0);

    SendMessageW(window, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(TimelineStart(), kMonday + 4);
    EXPECT_EQ(Scroll().nPos, static_cast<int>(kMonday + 4));
    EXPECT_EQ(events.timeRangeChanged, 1);

    // Neither message may move the view or fire the event again, so the count stays at the 1 left
    // by the line scroll.
    SendMessageW(window, WM_HSCROLL, SB_THUMBPOSITION, 0);
    SendMessageW(window, WM_HSCROLL, SB_ENDSCROLL, 0);
    EXPECT_EQ(events.timeRangeChanged, 1);
    EXPECT_EQ(TimelineStart(), kMonday + 4);

    // A partial notch does nothing; two notches back move two days on.
    SendWheel(window, QPoint(300, 100), 60);
    EXPECT_EQ(TimelineStart(), kMonday + 4);
    EXPECT_EQ(events.timeRangeChanged, 1);
    // The earlier half notch must not be offset against this turn: 60 - 240 = -180 would hold just
    // one whole notch, while two days are expected. Both days arrive as one TimeRangeChanged.
    SendWheel(window, QPoint(300, 100), -240);
    EXPECT_EQ(TimelineStart(), kMonday + 6);
    EXPECT_EQ(Scroll().nPos, static_cast<int>(kMonday + 6));
    EXPECT_EQ(events.timeRangeChanged, 2);
}

TEST_F(ChartPaneTest, ViewSettingsRoundTripAndRefusals)
{
    pane->PutTimelineViewIndex(5);
    pane->put_StartDate(kMonday + 10);
    CComBSTR saved;
    ASSERT_EQ(pane->get_CurrentViewSettings(&saved), S_OK);
    const SCROLLINFO savedScroll = Scroll();

    // Moves away from the saved level and date first, so that the comparison below can only
    // succeed if the settings are really applied.
    pane->PutTimelineViewIndex(1);
    pane->put_StartDate(kMonday + 40);
    ASSERT_EQ(pane->put_CurrentViewSettings(saved), S_OK);
    CComBSTR restored;
    pane->get_CurrentViewSettings(&restored);
    EXPECT_EQ(std::wstring(restored), std::wstring(saved));
    LONG level = 0;
    pane->GetTimelineViewIndex(&level);
    EXPECT_EQ(level, 5);
    EXPECT_EQ(Scroll().nPos, savedScroll.nPos);
    EXPECT_EQ(Scroll().nMin, savedScroll.nMin);
    EXPECT_EQ(Scroll().nMax, savedScroll.nMax);

    // The first string has six fields where the next two have seven, and those two carry a letter
    // in the second and in the last place. After each refusal the settings are read back, which
    // would reveal a string applied in part.
    for (const wchar_t* bad : {L"3,2,1/1/2024,45000,45100,60", L"3,x,1/1/2024,45000,45100,60,45010",
                               L"3,2,1/1/2024,45000,45100,60,x", L""}) {
        EXPECT_EQ(pane->put_CurrentViewSettings(CComBSTR(bad)), E_INVALIDARG) << bad;
        CComBSTR now;
        pane->get_CurrentViewSettings(&now);
        EXPECT_EQ(std::wstring(now), std::wstring(saved)) << bad;
    }
    EXPECT_EQ(pane->put_CurrentViewSettings(nullptr), E_INVALIDARG);
    EXPECT_EQ(pane->get_CurrentViewSettings(nullptr), E_POINTER);
}

TEST_F(ChartPaneTest, DraggingABarEndAndMovingABarWriteTheTask)
{
    CComPtr<ITask> task = AddTask(kMonday, kMonday + 1); // Monday and Tuesday: x 0 to 100
    const int y = kTimelineHeight + 9;
    ASSERT_EQ(X(kMonday + 2), 100);

    // The end drag: pressing the end zone fires nothing, dropping one working day on ends on Wednesday.
    SendMouse(window, QEvent::MouseMove, QPoint(101, y), Qt::NoButton, Qt::NoButton);
    // x 101 is one pixel past the bar's end at 100, so the zone that grabs the end reaches a
    // little beyond the bar.
    SendMouse(window, QEvent::MouseButtonPress, QPoint(101, y), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(pane->Editor().Mode(), DragMode::End);
    EXPECT_TRUE(pane->Editor().Tooltip().IsShown());
    SendMouse(window, QEvent::MouseMove, QPoint(151, y), Qt::NoButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, QPoint(151, y), Qt::LeftButton, Qt::NoButton);
    DATE end = 0;
    task->get_EndDate(&end);
    // The drag ran from 101 to 151, which is 50 pixels or one day, so the end goes from Tuesday to
    // Wednesday.
    EXPECT_EQ(end, kMonday + 2);
    EXPECT_EQ(pane->Editor().Mode(), DragMode::None);
    EXPECT_FALSE(pane->Editor().Tooltip().IsShown());
    EXPECT_TRUE(events.pressed.empty());

    // The move: a press on the body fires TaskLButtonDown, 50 pixels on moves the start a day.
    SendMouse(window, QEvent::MouseMove, QPoint(60, y), Qt::NoButton, Qt::NoButton);
    SendMouse(window, QEvent::MouseButtonPress, QPoint(60, y), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(events.pressed.size(), 1u);
    EXPECT_EQ(events.pressed[0], task.p);
    // Three pixels from the press are still a click: the mode stays None until the pointer has
    // travelled further.
    SendMouse(window, QEvent::MouseMove, QPoint(63, y), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(pane->Editor().Mode(), DragMode::None);
    SendMouse(window, QEvent::MouseMove, QPoint(110, y), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(pane->Editor().Mode(), DragMode::Move);
    SendMouse(window, QEvent::MouseButtonRelease, QPoint(110, y), Qt::LeftButton, Qt::NoButton);
    DATE start = 0;
    task->get_StartDate(&start);
    task->get_EndDate(&end);
    // From 60 to 110 is again one day. Both dates shift together, so the bar keeps the length of
    // three days it got from the end drag.
    EXPECT_EQ(start, kMonday + 1);
    EXPECT_EQ(end, kMonday + 3);
}

TEST_F(ChartPaneTest, PressesDoubleClicksKeysAndTheTrackMessageReachTheEvents)
{
    AddTask(kMonday, kMonday + 1);
    CComPtr<ITask> second = AddTask(kMonday + 2, kMonday + 3); // row 1: x 100 to 200
    const int y = kTimelineHeight + 18 + 9;

    SendMouse(window, QEvent::MouseMove, QPoint(150, y), Qt::NoButton, Qt::NoButton);
    SendMouse(window, QEvent::MouseButtonPress, QPoint(150, y), Qt::LeftButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, QPoint(150, y), Qt::LeftButton, Qt::NoButton);
    SendMouse(window, QEvent::MouseButtonDblClick, QPoint(150, y), Qt::LeftButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, QPoint(150, y), Qt::LeftButton, Qt::NoButton);
    ASSERT_FALSE(events.pressed.empty());
    EXPECT_EQ(events.pressed[0], second.p);
    ASSERT_EQ(events.doubleClicked.size(), 1u);
    EXPECT_EQ(events.doubleClicked[0], second.p);

    // Both message parameters have to arrive in the event unchanged, the flags included.
    SendMessageW(window, WM_KEYDOWN, 0x2E, 0x00530001);
    ASSERT_EQ(events.keys.size(), 1u);
    EXPECT_EQ(events.keys[0], std::make_pair(LONG{0x2E}, LONG{0x00530001}));

    // The track message: over the bar of row 0 it is inside (1), over row 0 beside the bar outside (0),
    // and a new hot task fires TaskLButtonDown.
    events.pressed.clear();
    // The track message carries no coordinates, only the address for its answer, so the mouse move
    // before it decides which place is judged.
    SendMouse(window, QEvent::MouseMove, QPoint(50, kTimelineHeight + 5), Qt::NoButton, Qt::NoButton);
    LONG inside = -1;
    SendMessageW(window, WM_PANE_TRACK, reinterpret_cast<WPARAM>(&inside), 0);
    EXPECT_EQ(inside, 1);
    SendMouse(window, QEvent::MouseMove, QPoint(400, kTimelineHeight + 5), Qt::NoButton, Qt::NoButton);
    SendMessageW(window, WM_PANE_TRACK, reinterpret_cast<WPARAM>(&inside), 0);
    EXPECT_EQ(inside, 0);
    // Without an address for the answer the message is expected to return 0.
    EXPECT_EQ(SendMessageW(window, WM_PANE_TRACK, 0, 0), 0);
    EXPECT_FALSE(events.pressed.empty());
}

// Counts the pane's paints through a window procedure put in front of its own.
WNDPROC paneProcedure = nullptr;
int panePaints = 0;
// Each message is passed on, so the pane still paints and validates itself. Swallowing WM_PAINT
// would leave the area invalid, and Windows would keep asking.
LRESULT CountPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++panePaints;
    return CallWindowProcW(paneProcedure, window, message, wParam, lParam);
}

TEST_F(ChartPaneTest, WholeRepaintsAskedBetweenTwoPaintsGiveOnePaintAndLaterOnesAnother)
{
    paneProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountPaints)));
    ASSERT_NE(paneProcedure, nullptr);
    // Flushes whatever paint is still pending from the setup, so that the count starts from a
    // window with nothing left to draw.
    UpdateWindow(window);
    panePaints = 0;

    for (int ask = 0; ask < 3; ++ask)
        pane->InvalidateWhole();
    // UpdateWindow sends WM_PAINT at once if something is invalid, and otherwise sends nothing.
    // That makes the counts exact without a message loop.
    UpdateWindow(window);
    EXPECT_EQ(panePaints, 1);

    // A change after the paint is painted again, and so is one after a resize.
    AddTask(kMonday + 2, kMonday + 3);
    pane->InvalidateWhole();
    UpdateWindow(window);
    EXPECT_EQ(panePaints, 2);
    pane->InvalidateWhole();
    // FALSE asks for no repaint on the part of the move itself, so the request made just before
    // has to survive the resize and still give exactly one paint.
    MoveWindow(window, 0, 0, 600, 300, FALSE);
    UpdateWindow(window);
    const int afterResize = panePaints;
    EXPECT_EQ(afterResize, 3);
    pane->InvalidateWhole();
    UpdateWindow(window);
    EXPECT_EQ(panePaints, afterResize + 1);

    // Nothing asked, nothing painted.
    UpdateWindow(window);
    EXPECT_EQ(panePaints, afterResize + 1);
    // Puts the pane's own procedure back before TearDown, so destroying the window no longer runs
    // through the counter.
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(paneProcedure));
}

TEST_F(ChartPaneTest, AWindowLargerThanTheDesktopGrowsTheOffscreenBitmap)
{
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    const int width = desktop.right + 600, height = desktop.bottom + 200;
    MoveWindow(window, 0, 0, width, height, TRUE);
    // Two weeks across: the second Friday's bar lies beyond the desktop's width.
    AddTask(kMonday + 11, kMonday + 11);
    // Day 11 of 14 lies at 11/14 of the width. With a desktop of 1920 pixels the window is 2520
    // wide and the bar starts at 1980. The assertion makes sure the pixel checked below really
    // lies beyond the desktop.
    const LONG left = pane->TimeScale().Scale(0, width).DateToX(kMonday + 11);
    ASSERT_GT(left, desktop.right);
    MemoryCanvas canvas(width, height);
    pane->PaintTo(canvas.Dc());
    EXPECT_GE(pane->Offscreen().Width(), width);
    RECT client{};
    GetClientRect(window, &client);
    // The bitmap holds the chart alone, so the height of the timeline strip is taken off the
    // client height.
    EXPECT_GE(pane->Offscreen().Height(), client.bottom - kTimelineHeight);
    EXPECT_EQ(canvas.Pixel(left + 10, kTimelineHeight + 9), kBarFill);
}

TEST_F(ChartPaneTest, SkinPicturesDrawTheBarsUntilClearSkins)
{
    // Only the three task bar pictures are given; the null ones leave the other kinds without a
    // skin.
    AddTask(kMonday + 2, kMonday + 3); // x 100..200, row 0
    pane->SetSkinBitmaps(MakePicture(3, 12, RGB(255, 0, 0)), MakePicture(1, 12, RGB(0, 255, 0)),
                         MakePicture(4, 12, RGB(0, 0, 255)), nullptr, nullptr, nullptr, nullptr);
    MemoryCanvas canvas(700, 300);
    pane->PaintTo(canvas.Dc());
    const int middle = kTimelineHeight + 9;
    // The parts tinted halfway to the default bar colour (192, 224, 255).
    EXPECT_EQ(canvas.Pixel(100, middle), RGB(223, 112, 128));
    // Each channel is the mean of picture and bar colour: the left end's red is (255 + 192) / 2 =
    // 223 and its green (0 + 224) / 2 = 112. The three x values fall in the left end, the centre
    // and the right end.
    EXPECT_EQ(canvas.Pixel(150, middle), RGB(96, 239, 128));
    EXPECT_EQ(canvas.Pixel(199, middle), RGB(96, 112, 255));

    pane->ClearSkins();
    pane->PaintTo(canvas.Dc());
    // x 100 is the bar's first column, which shows the black outline again once the skin is gone.
    EXPECT_EQ(canvas.Pixel(100, middle), kBlack);
    EXPECT_EQ(canvas.Pixel(150, middle), kBarFill);
}

TEST_F(ChartPaneTest, BackgroundPictureCoversAPaneWiderThanTheDesktop)
{
    constexpr COLORREF kPicture = RGB(250, 200, 40);
    pane->SetBackgroundBitmap(MakePicture(8, 8, kPicture));
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    const int width = desktop.right + 600, height = desktop.bottom + 200;
    MoveWindow(window, 0, 0, width, height, TRUE);
    MemoryCanvas canvas(width, height);
    // Black marks what the paint never reached, so finding any of it in the rows below means the
    // picture stopped short.
    canvas.Fill(kBlack);
    pane->PaintTo(canvas.Dc());
    // Beyond the desktop's width and height the row shows the picture (shaded or
    // crossed by lines here and there), never the bare bitmap or plain white.
    for (const int y : {kTimelineHeight + 100, height - 20}) {
        // The three checks look only at columns from the desktop's right edge on. The first wants
        // at least one picture pixel there; the other two allow no black and no white one.
        EXPECT_NE(canvas.Row(y, kPicture, desktop.right, width).find('#'), std::string::npos) << "row " << y;
        EXPECT_EQ(canvas.Row(y, kBlack, desktop.right, width).find('#'), std::string::npos) << "row " << y;
        EXPECT_EQ(canvas.Row(y, kWhite, desktop.right, width).find('#'), std::string::npos) << "row " << y;
    }

    // A null picture takes the background away again, so its colour must be missing from the whole
    // row.
    pane->SetBackgroundBitmap(nullptr);
    pane->PaintTo(canvas.Dc());
    EXPECT_EQ(canvas.Row(height - 20, kPicture).find('#'), std::string::npos);
}

} // namespace

TEST_F(ChartPaneTest, APenGestureIsReportedOnceAtTheNextButtonRelease)
{
    // A second handler with its own sink, connected beside the fixture's, records gestures without
    // widening PaneEvents for this one test.
    struct GestureEvents : _IGanttChartPaneEventsHandler {
        std::vector<LONG> ids;
        HRESULT Gesture(LONG id) override
        {
            ids.push_back(id);
            return S_OK;
        }
    } gestures;
    auto* gestureSink = DispatchEventSink<_IGanttChartPaneEvents>::Create(gestures);
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(pane->FindConnectionPoint(uuidof<_IGanttChartPaneEvents>(), &point), S_OK);
    DWORD gestureCookie = 0;
    ASSERT_EQ(point->Advise(gestureSink, &gestureCookie), S_OK);

    rux::ink::InkCollector* ink = pane->InkInput();
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(ink->hWnd(), window);
    EXPECT_TRUE(ink->Enabled()) << "collecting from the start";
    // Feeds the collector an almost level stroke from x 100 to 300 without any mouse message, so
    // the test alone decides when the pane sees the button release.
    const auto drawRight = [&] {
        ink->PointerDown({100, 150});
        for (double x = 120; x < 300; x += 20)
            ink->PointerMove({x, 151});
        ink->PointerUp({300, 150});
    };
    drawRight();
    EXPECT_TRUE(gestures.ids.empty()) << "reported at the release the pane receives";
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(300, 150));
    EXPECT_EQ(gestures.ids, std::vector<LONG>{61531});
    // The first release used the gesture up, so a second one without a new stroke has nothing to
    // report.
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(300, 150));
    EXPECT_EQ(gestures.ids.size(), 1u) << "once";
    EXPECT_TRUE(ink->Strokes().empty()) << "no ink stays on the chart";

    // Pen mode off: no collection; on again: gestures again.
    EXPECT_EQ(pane->SetPenMode(VARIANT_FALSE), S_OK);
    // The same stroke and release with collection off must leave the count at 1.
    drawRight();
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(300, 150));
    EXPECT_EQ(gestures.ids.size(), 1u);
    EXPECT_EQ(pane->SetPenMode(VARIANT_TRUE), S_OK);
    drawRight();
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(300, 150));
    EXPECT_EQ(gestures.ids.size(), 2u);

    // gestures lives on this function's stack, so its sink has to be disconnected before the test
    // returns.
    point->Unadvise(gestureCookie);
    gestureSink->Disconnect();
    gestureSink->Release();
}

TEST_F(ChartPaneTest, PrintTimeScaleFollowsTheProjectsLengthAndTheViewComesBack)
{
    ITimelinePane* timeline = pane->Timeline();
    // Bundles period type, count and start into one tuple, so a whole view can be compared at
    // once.
    const auto view = [&] {
        RuxTimelinePeriodType type = ptHour;
        LONG count = 0;
        DATE start = 0;
        timeline->get_PeriodType(&type);
        timeline->get_PeriodCount(&count);
        timeline->get_StartDate(&start);
        return std::tuple{type, count, start};
    };
    const auto screen = view();
    // The start offset centres the project in the printed period by half of the spare days: 10
    // days in two weeks leave 14 - 10 = 4, so -2; 29 days in a month of 30 leave 1, so -0.5; 152
    // days in a year of 365 leave 213, so -106.5. Where the periods fit exactly, as with 60 days
    // in two months, the offset is 0.
    const struct {
        RuxPrintScale scale;
        double days; // end + 1 - start
        RuxTimelinePeriodType type;
        LONG count;
        double startOffset;
    } cases[] = {
        {psAutomatic, 10, ptWeek, 2, -2},
        {psAutomatic, 2, ptDay, 2, 0},
        {psAutomatic, 29, ptMonth, 1, -0.5},
        {psAutomatic, 152, ptYear, 1, -106.5},
        {psInDays, 10, ptDay, 10, 0},
        {psInMonths, 60, ptMonth, 2, 0},
        {static_cast<RuxPrintScale>(9), 10, ptWeek, 2, -2}, // outside the scale: automatic
    };
    for (const auto& c : cases) {
        control->projectStart = kMonday;
        // The end date is the last day itself, hence the minus one: 10 days from kMonday end on
        // kMonday + 9.
        control->projectEnd = kMonday + c.days - 1;
        pane->put_PrintScale(c.scale);
        ASSERT_EQ(pane->SetViewForPrint(), S_OK);
        EXPECT_EQ(view(), std::tuple(c.type, c.count, kMonday + c.startOffset)) << c.days << " days";
        ASSERT_EQ(pane->RestoreView(), S_OK);
        // Each case must give back the view read before the loop; otherwise the next one would
        // start from a print view.
        EXPECT_EQ(view(), screen);
    }
    // The current scale while the screen shows hours leaves the view alone.
    timeline->put_PeriodType(ptHour);
    const auto hours = view();
    pane->put_PrintScale(psCurrent);
    pane->SetViewForPrint();
    EXPECT_EQ(view(), hours);
    pane->RestoreView();
}

} // namespace rux::control
