/*
 * Drives a timeline pane through its properties, its cell enumerators and a real window, and
 * checks state, events and drawn pixels. The fixture connects a dispatch sink to every new pane,
 * and the sink passes the pane's events to a counter, so tests can assert how often an event came.
 * The default calendar is set by a static call and not on the pane, so teardown clears it before
 * the next test. The window tests make a host window first and destroy it at the end.
 */
#include "chart/control/timeline/RuxTimelinePane.h"
#include "chart/control/timeline/TimelineDates.h"
#include "chart/model/calendars/tests/CalendarTestSupport.h"
#include "chart/model/core/ModelContext.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/windows/PaintApi.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

using rux::model::ModelContext;

namespace rux::control {

using TimelineDates::DateOf;

namespace {

// Paints what is invalid in the window and copies what it shows.
QImage PaintedImage(HWND window)
{
    // UpdateWindow paints at once when something is invalid and does nothing otherwise, so the
    // copy below never misses pending drawing.
    UpdateWindow(window);
    RECT client{};
    GetClientRect(window, &client);
    HDC shown = GetDC(window);
    HDC memory = CreateCompatibleDC(shown);
    HBITMAP bitmap = CreateCompatibleBitmap(shown, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, shown, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before it is deleted: GDI does not delete a bitmap
    // that is still selected.
    SelectObject(memory, old);
    const QImage* pixels = rux::gdi::BitmapPixels(bitmap);
    // A deep copy, made while the bitmap still exists. A null image tells the caller that the
    // pixels could not be read.
    QImage copy = pixels != nullptr ? pixels->copy() : QImage();
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, shown);
    return copy;
}

// Pixels of a band, above the line along its bottom row, in neither the face
// colour (its right edge) nor the line's: what the labels drew there.
int PixelsOffTheGrid(const QImage& image, int top, int bottom)
{
    // Both reference colours come from the last column, so no label may reach it. For the band 0
    // to 19 of a 700 pixel wide image they are the pixels (699, 3) and (699, 19).
    const QRgb face = image.pixel(image.width() - 1, top + 3);
    const QRgb line = image.pixel(image.width() - 1, bottom);
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != face && image.pixel(x, y) != line ? 1 : 0;
    return count;
}

// A plain top-level window to hold the pane.

struct EventCounter : _ITimelinePaneEventsHandler {
    int startDateChanged = 0;
    int selectDate = 0;
    HRESULT StartDateChanged() override
    {
        ++startDateChanged;
        return S_OK;
    }
    HRESULT SelectDate() override
    {
        ++selectDate;
        return S_OK;
    }
};

class TimelinePaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pane = MakeComObject<RuxTimelinePane>();
        sink = DispatchEventSink<_ITimelinePaneEvents>::Create(events);
        CComPtr<IConnectionPoint> point;
        ASSERT_EQ(pane->FindConnectionPoint(uuidof<_ITimelinePaneEvents>(), &point), S_OK);
        // The cookie is the only handle on this connection; TearDown needs it for Unadvise.
        ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
    }
    void TearDown() override
    {
        CComPtr<IConnectionPoint> point;
        pane->FindConnectionPoint(uuidof<_ITimelinePaneEvents>(), &point);
        point->Unadvise(cookie);
        // The connection goes first, then the sink's link to the counter, and last the reference
        // from Create, which the raw pointer does not give back by itself.
        sink->Disconnect();
        sink->Release();
        ModelContext::SetDefaultCalendar(nullptr);
    }

    CComPtr<RuxTimelinePane> pane;
    EventCounter events;
    DispatchEventSink<_ITimelinePaneEvents>* sink = nullptr;
    DWORD cookie = 0;
};

TEST_F(TimelinePaneTest, PeriodCountRefusesCountsOutOfRange)
{
    EXPECT_EQ(pane->put_PeriodCount(0), E_INVALIDARG);
    EXPECT_EQ(pane->put_PeriodCount(-3), E_INVALIDARG);
    EXPECT_EQ(pane->put_PeriodCount(2000000000), E_INVALIDARG);
    LONG count = 0;
    EXPECT_EQ(pane->get_PeriodCount(&count), S_OK);
    // Still the count a new pane starts with: none of the three refused values was stored.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(pane->get_PeriodCount(nullptr), E_POINTER);
    EXPECT_EQ(pane->put_PeriodCount(3), S_OK);
}

TEST_F(TimelinePaneTest, StartDateFiresOnlyOnChangeAndPeriodStepsFireTwice)
{
    const DATE monday = DateOf(2024, 6, 17);
    ASSERT_EQ(pane->put_StartDate(monday), S_OK);
    EXPECT_EQ(events.startDateChanged, 1);
    // Setting the date it already has succeeds but counts as no change.
    ASSERT_EQ(pane->put_StartDate(monday), S_OK);
    EXPECT_EQ(events.startDateChanged, 1);

    ASSERT_EQ(pane->ChangeStartPeriod(1), S_OK);
    // One event from the first put_StartDate and two from the single period step make three.
    EXPECT_EQ(events.startDateChanged, 3);
    DATE start = 0;
    pane->get_StartDate(&start);
    // The pane still has its initial period type, in which one step is seven days: 17 June to 24
    // June 2024.
    EXPECT_EQ(start, monday + 7);
}

TEST_F(TimelinePaneTest, StartDatesOutsideTheDateRangeAreRefused)
{
    const DATE monday = DateOf(2024, 6, 17);
    ASSERT_EQ(pane->put_StartDate(monday), S_OK);
    // Counted from zero again, so that the last check speaks only for the refused dates.
    events.startDateChanged = 0;
    // 2958466 is the day after 31 December 9999, the last day an automation DATE can hold; it
    // tests the limit itself, the others lie far beyond it or are no number.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, 2958466.0})
        EXPECT_EQ(pane->put_StartDate(bad), E_INVALIDARG) << bad;
    DATE start = 0;
    pane->get_StartDate(&start);
    EXPECT_EQ(start, monday);
    EXPECT_EQ(events.startDateChanged, 0);
    EXPECT_EQ(pane->put_PrintKoef(std::nan("")), E_INVALIDARG);
}

TEST_F(TimelinePaneTest, PartialWheelNotchesLeaveTheViewWhereItIs)
{
    const DATE wednesday = DateOf(2024, 6, 19);
    pane->put_PeriodType(ptMonth);
    pane->put_StartDate(wednesday);
    events.startDateChanged = 0;

    // A full wheel notch is 120, so 60 is half a notch and must neither move the start nor fire an
    // event.
    pane->OnMouseWheel(60);
    DATE start = 0;
    pane->get_StartDate(&start);
    EXPECT_EQ(start, wednesday);
    EXPECT_EQ(events.startDateChanged, 0);

    pane->put_PeriodType(ptWeek);
    // Two whole notches backwards take the week view two days on, from 19 June to 21 June.
    pane->OnMouseWheel(-240);
    pane->get_StartDate(&start);
    EXPECT_EQ(start, wednesday + 2);
}

TEST_F(TimelinePaneTest, CellEnumeratorsWalkAllCellsWithTheirOwnCursors)
{
    ModelContext::SetDefaultCalendar(rux::model::tests::StandardCalendar());
    pane->put_PeriodCount(1);
    pane->put_StartDate(rux::model::tests::Mon);

    // Both enumerators are interfaces of the same pane object; the cast picks one base to query
    // them through.
    CComQIPtr<ITimelineSubperiodEnum> subperiods(static_cast<ITimelinePane*>(pane.p));
    CComQIPtr<ITimelinePeriodEnum> periods(static_cast<ITimelinePane*>(pane.p));
    ASSERT_TRUE(subperiods && periods);
    ASSERT_EQ(subperiods->Reset(0), S_OK);
    ASSERT_EQ(periods->Reset(0), S_OK);
    LONG x = 0, value = -1;
    std::vector<LONG> marks;
    while (subperiods->Next(&x, &value) == S_OK) {
        marks.push_back(value);
        // A period is taken in the middle of the subperiod walk. If the two shared a cursor, this
        // step would disturb the marks collected after it.
        if (marks.size() == 1) {
            EXPECT_EQ(periods->Next(&x), S_OK);
        }
    }
    // One week gives eight entries: its seven days and the closing edge.
    EXPECT_EQ(marks, (std::vector<LONG>{1, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(subperiods->Next(&x, &value), S_FALSE);
    // Starts at one for the period already taken inside the loop above; one more is left.
    int periodCount = 1;
    while (periods->Next(&x) == S_OK)
        ++periodCount;
    EXPECT_EQ(periodCount, 2);
}

TEST_F(TimelinePaneTest, WindowLaysCellsAcrossItsWidthAndTracksTheHoveredDay)
{
    HWND parent = rux::win::testing::CreateHostWindow(800, 60);
    pane->put_PeriodCount(1);
    pane->put_StartDate(rux::model::tests::Mon);
    ASSERT_NE(pane->CreatePaneWindow(parent, RECT{0, 0, 700, 40}), nullptr);
    const auto& cells = pane->ScreenCells().subperiods;
    // Seven days over 700 pixels are 100 pixels each, and the eighth entry is the right edge at
    // 700.
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[1].x, 100);
    EXPECT_EQ(cells[7].x, 700);

    DATE date = -1;
    // x = 250 lies between the cell edges 200 and 300, which is index 2, the third day from
    // Monday.
    pane->TrackDateAtCursor(&date, 0, POINT{250, 30});
    EXPECT_EQ(date, rux::model::tests::Wed);
    EXPECT_EQ(pane->HighlightedSubperiod(), 2);
    EXPECT_EQ(events.selectDate, 1);
    pane->TrackDateAtCursor(&date, 0, POINT{260, 30});
    EXPECT_EQ(events.selectDate, 1) << "the same cell fires no second event";
    // x = 900 is beyond the last edge, so no day is hit: the date comes back as 0 and the
    // highlight is cleared.
    pane->TrackDateAtCursor(&date, 0, POINT{900, 30});
    EXPECT_EQ(date, 0);
    EXPECT_EQ(pane->HighlightedSubperiod(), -1);
    DestroyWindow(parent);
}

TEST_F(TimelinePaneTest, LabelsStayDrawnAfterResizesRefreshesAndRepaints)
{
    HWND parent = rux::win::testing::CreateHostWindow(1000, 60);
    pane->put_PeriodType(ptMonth);
    pane->put_PeriodCount(1);
    pane->put_StartDate(DateOf(2024, 6, 17));
    HWND window = pane->CreatePaneWindow(parent, RECT{0, 0, 700, 40});
    ASSERT_NE(window, nullptr);
    const QImage first = PaintedImage(window);
    ASSERT_FALSE(first.isNull());
    // The upper band holds the month's label above its line in row 19, the lower band the day
    // numbers above row 39.
    ASSERT_GT(PixelsOffTheGrid(first, 0, 19), 0) << "the first paint shows the month's label";
    ASSERT_GT(PixelsOffTheGrid(first, 20, 39), 0) << "the first paint shows the day numbers";

    // Wider and back to the first size, so the picture must match the first paint pixel for pixel.
    MoveWindow(window, 0, 0, 900, 40, TRUE);
    MoveWindow(window, 0, 0, 700, 40, TRUE);
    EXPECT_EQ(PaintedImage(window), first) << "after a resize";
    // FALSE asks for no background erase, so the second paint lands on the old picture and must
    // still give the same one.
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_EQ(PaintedImage(window), first) << "after a second paint";
    pane->Refresh();
    EXPECT_EQ(PaintedImage(window), first) << "after a refresh";
    DestroyWindow(parent);
}

} // namespace

} // namespace rux::control
