// Dragging list lines onto the chart: which window class takes which kind of
// line, the drop-tracking messages around a template drop, and a double click.
// The panes are windows of this test registered under the real class names;
// the ink note, which the program does not make yet, is one of them too.

#include "app/taskui/templates/TemplateDrag.h"

#include "platform/win/windows/WindowApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rux::templates::tests {

namespace {

// Keeps only whether a pointer came with the message, not the pointer, whose target belongs to the
// sender and may be gone once the call returns.
struct TrackCall {
    HWND window;
    bool withPointer;
    LPARAM lParam;
};
// Global because a window procedure is a plain function with no test object at hand. SetUp empties
// both lists, so nothing carries over from one test to the next.
std::vector<TrackCall> trackCalls;
// The panes and the drop handler write into this one list, so a comparison also checks the order
// of tracking messages and drops.
std::vector<std::wstring> events;

// The chart pane says the cursor is on a bar; the timeline answers a date.
LRESULT PaneProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Other messages, among them those sent while a window is created and destroyed, need the
    // default handling.
    if (message != kPaneTrackMessage)
        return DefWindowProcW(window, message, wParam, lParam);
    trackCalls.push_back({window, wParam != 0, lParam});
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // The class decides what the pointer leads to: a LONG flag for the chart pane, a DATE for the
    // timeline. The values 1 and 46000 come back in the drop as "template /t/A.rux3 1 46000",
    // which shows that both answers were used.
    if (wParam && std::wstring(name) == kChartPaneClass)
        *reinterpret_cast<LONG*>(wParam) = 1;
    if (wParam && std::wstring(name) == kTimelinePaneClass)
        *reinterpret_cast<DATE*>(wParam) = 46000;
    events.push_back(std::wstring(L"track ") + name + L" " + std::to_wstring(lParam));
    return 0;
}

void RegisterPaneClasses()
{
    // SetUp calls this before each test, but a class name can be registered only once per process,
    // so the static's initializer does the work on the first call alone.
    static const bool registered = [] {
        for (const wchar_t* name : {kChartPaneClass, kTimelinePaneClass, kInkNoteClass, L"RuxTest.Other"}) {
            WNDCLASSW windowClass;
            windowClass.lpfnWndProc = PaneProcedure;
            windowClass.lpszClassName = name;
            RegisterClassW(&windowClass);
        }
        return true;
    }();
    (void)registered;
}

// Writes down each drop as a line of text. The date is cut to whole days, so 46000.0 reads
// "46000".
class RecordingHandler : public TemplateDropHandler {
public:
    void ApplyTemplateAtDate(const TemplateListItem& item, DATE date) override
    {
        events.push_back(L"at date " + item.path + L" " + std::to_wstring(long(date)));
    }
    void ApplyTemplate(const TemplateListItem& item, LONG selected, DATE date) override
    {
        events.push_back(L"template " + item.path + L" " + std::to_wstring(selected) + L" " +
                         std::to_wstring(long(date)));
    }
    void ApplyBackground(const TemplateListItem& item) override { events.push_back(L"background " + item.path); }
    void ApplyNotesBackground(const TemplateListItem& item) override { events.push_back(L"note " + item.path); }
    void ApplySkin(const TemplateListItem& item) override { events.push_back(L"skin " + item.path); }
};

class TemplateDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The classes must exist before a window of theirs can be created.
        RegisterPaneClasses();
        trackCalls.clear();
        events.clear();
        main_ = CreateWindowExW(0, L"RuxTest.Other", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
        list_ = Child(L"RuxTest.Other");
        chart_ = Child(kChartPaneClass);
        timeline_ = Child(kTimelinePaneClass);
        ink_ = Child(kInkNoteClass);
        other_ = Child(L"RuxTest.Other");
    }
    // Destroying the parent destroys its child windows too.
    void TearDown() override { DestroyWindow(main_); }

    HWND Child(const wchar_t* className)
    {
        return CreateWindowExW(0, className, L"", WS_CHILD, 0, 0, 10, 10, main_, nullptr, nullptr, nullptr);
    }
    // A drag whose "window under the cursor" is the one the point's x names.
    TemplateDrag Drag()
    {
        // The lookup runs when the drag asks, not when it is made, so windows added by At later on
        // are found as well. A negative x means no window.
        return TemplateDrag(list_, [this](POINT point) { return point.x < 0 ? nullptr : windows_[point.x]; });
    }
    // Makes a point that names the window: the first call gives x = 0, the second x = 1, each
    // being the window's place in windows_. The coordinates are no real screen position.
    POINT At(HWND window)
    {
        windows_.push_back(window);
        return POINT{LONG(windows_.size() - 1), 0};
    }

public:
    // Public because a table below takes pointers such as &TemplateDragTest::ink_, which a class
    // derived from the fixture may not do with protected members.
    HWND main_ = nullptr, list_ = nullptr, chart_ = nullptr, timeline_ = nullptr, ink_ = nullptr, other_ = nullptr;
    std::vector<HWND> windows_;
    RecordingHandler handler_;
    TemplateListItem item_{L"/t/A.rux3", L"A", L"Plan", {}};
};

} // namespace

TEST(TemplateDropTableTest, EachKindGoesOntoItsOwnTargets)
{
    using enum DropOperation;
    // Represents a pane that takes no drop; the empty class name in the last row must be refused
    // too.
    const std::wstring other = L"RuxGanttChartControl.TaskTree";
    const struct {
        TemplateListKind kind;
        std::wstring windowClass;
        DropOperation operation;
    } cases[] = {
        {TemplateListKind::Templates, kChartPaneClass, ApplyTemplate},
        {TemplateListKind::Templates, kTimelinePaneClass, None},
        {TemplateListKind::Templates, kInkNoteClass, None},
        {TemplateListKind::Backgrounds, kChartPaneClass, ApplyBackground},
        {TemplateListKind::Backgrounds, kInkNoteClass, ApplyNotesBackground},
        {TemplateListKind::Backgrounds, kTimelinePaneClass, None},
        {TemplateListKind::Skins, kChartPaneClass, ApplySkin},
        {TemplateListKind::Skins, kInkNoteClass, None},
        {TemplateListKind::Skins, other, None},
        {TemplateListKind::Templates, L"", None},
    };
    for (const auto& row : cases)
        EXPECT_EQ(DropOperationFor(row.kind, row.windowClass), row.operation)
            << int(row.kind) << " " << std::string(row.windowClass.begin(), row.windowClass.end());
}

TEST_F(TemplateDragTest, ATemplateDropAsksBothPanesAroundTheInsertion)
{
    TemplateDrag drag = Drag();
    drag.Press(0, main_);
    EXPECT_EQ(drag.CurrentState(), TemplateDrag::State::Pressed);
    EXPECT_EQ(drag.Move(At(other_), TemplateListKind::Templates), TemplateDrag::Cursor::DropAllowed)
        << "the first move starts the drag";
    EXPECT_EQ(drag.Move(At(chart_), TemplateListKind::Templates), TemplateDrag::Cursor::DropAllowed);
    // Moving over the chart tells both panes, the timeline first, each with 0 as the last
    // parameter.
    EXPECT_EQ(events, (std::vector<std::wstring>{std::wstring(L"track ") + kTimelinePaneClass + L" 0",
                                                 std::wstring(L"track ") + kChartPaneClass + L" 0"}));
    ASSERT_EQ(trackCalls.size(), 2u);
    EXPECT_TRUE(trackCalls[0].withPointer) << "the timeline gets a scratch date";
    EXPECT_FALSE(trackCalls[1].withPointer) << "the chart pane gets no flag while moving";

    // Emptied so that the next comparison holds only what the release causes.
    events.clear();
    drag.Release(At(chart_), TemplateListKind::Templates, &item_, &handler_);
    // The order is the point: the chart is asked for its flag and the timeline for its date before
    // the insertion, since the insertion needs both. Afterwards the timeline alone is told again,
    // now with 1.
    EXPECT_EQ(events, (std::vector<std::wstring>{std::wstring(L"track ") + kChartPaneClass + L" 0",
                                                 std::wstring(L"track ") + kTimelinePaneClass + L" 0",
                                                 L"template /t/A.rux3 1 46000",
                                                 std::wstring(L"track ") + kTimelinePaneClass + L" 1"}));
    EXPECT_EQ(drag.CurrentState(), TemplateDrag::State::Idle);
}

TEST_F(TemplateDragTest, RefusedTargetsDropNothing)
{
    // Cursor and drop are checked separately, because they can differ: over the list itself the
    // cursor allows a drop, yet the release does nothing. An empty event means that nothing at all
    // may be recorded.
    const struct {
        TemplateListKind kind;
        const char* target;
        HWND TemplateDragTest::*window;
        TemplateDrag::Cursor cursor;
        std::wstring event;
    } cases[] = {
        {TemplateListKind::Templates, "timeline", &TemplateDragTest::timeline_, TemplateDrag::Cursor::DropRefused, L""},
        {TemplateListKind::Templates, "list", &TemplateDragTest::list_, TemplateDrag::Cursor::DropAllowed, L""},
        {TemplateListKind::Skins, "ink", &TemplateDragTest::ink_, TemplateDrag::Cursor::DropRefused, L""},
        {TemplateListKind::Skins, "chart", &TemplateDragTest::chart_, TemplateDrag::Cursor::DropAllowed,
         L"skin /t/A.rux3"},
        {TemplateListKind::Backgrounds, "ink", &TemplateDragTest::ink_, TemplateDrag::Cursor::DropAllowed,
         L"note /t/A.rux3"},
        {TemplateListKind::Backgrounds, "chart", &TemplateDragTest::chart_, TemplateDrag::Cursor::DropAllowed,
         L"background /t/A.rux3"},
        {TemplateListKind::Backgrounds, "other", &TemplateDragTest::other_, TemplateDrag::Cursor::DropRefused, L""},
    };
    for (const auto& row : cases) {
        events.clear();
        TemplateDrag drag = Drag();
        drag.Press(0, main_);
        // The first move only starts the drag and allows the drop even over the refusing window,
        // so the cursor is judged on the second move.
        drag.Move(At(other_), row.kind);
        EXPECT_EQ(drag.Move(At(this->*row.window), row.kind), row.cursor) << row.target;
        // Drops the tracking messages of the moves. The skin and background rows then expect a
        // single event, so their release must not send tracking messages to the panes.
        events.clear();
        drag.Release(At(this->*row.window), row.kind, &item_, &handler_);
        EXPECT_EQ(events, row.event.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{row.event})
            << row.target;
    }

    events.clear();
    // The same steps once more for a point over no window, which At cannot express.
    TemplateDrag drag = Drag();
    drag.Press(0, main_);
    drag.Move(At(other_), TemplateListKind::Templates);
    EXPECT_EQ(drag.Move(POINT{-1, 0}, TemplateListKind::Templates), TemplateDrag::Cursor::DropRefused)
        << "no window at all refuses";
    drag.Release(POINT{-1, 0}, TemplateListKind::Templates, &item_, &handler_);
    EXPECT_TRUE(events.empty());
}

TEST_F(TemplateDragTest, NoDragWithoutSelectionOrMove)
{
    TemplateDrag drag = Drag();
    // -1 means that no line is selected: the drag stays idle, and a move over the chart leaves the
    // cursor alone.
    drag.Press(-1, main_);
    EXPECT_EQ(drag.CurrentState(), TemplateDrag::State::Idle);
    EXPECT_EQ(drag.Move(At(chart_), TemplateListKind::Templates), TemplateDrag::Cursor::Unchanged);
    drag.Press(0, main_);
    // Released over a pane that would accept the template, so only the missing move can be what
    // prevents the drop.
    drag.Release(At(chart_), TemplateListKind::Templates, &item_, &handler_);
    EXPECT_TRUE(events.empty()) << "a press and release without a move drops nothing";
    EXPECT_EQ(drag.CurrentState(), TemplateDrag::State::Idle);
}

TEST_F(TemplateDragTest, LeavingTheTimelineTellsItOnceMore)
{
    TemplateDrag drag = Drag();
    drag.Press(0, main_);
    drag.Move(At(other_), TemplateListKind::Templates);
    drag.Move(At(timeline_), TemplateListKind::Templates);
    // Forgets what entering the timeline sent, leaving only the message for leaving it.
    events.clear();
    drag.Move(At(other_), TemplateListKind::Templates);
    // The window moved onto is no pane, so this message can come only from leaving the timeline.
    EXPECT_EQ(events, std::vector<std::wstring>{std::wstring(L"track ") + kTimelinePaneClass + L" 0"});
}

TEST_F(TemplateDragTest, DoubleClickAppliesTemplatesAtTodayWithoutTracking)
{
    // The template is applied with 0 as its flag and with the date passed in. 46100 differs from
    // the 46000 the timeline pane would answer, so a date taken from the pane would show up here.
    const struct {
        TemplateListKind kind;
        std::wstring event;
    } cases[] = {
        {TemplateListKind::Templates, L"template /t/A.rux3 0 46100"},
        {TemplateListKind::Skins, L"skin /t/A.rux3"},
        {TemplateListKind::Backgrounds, L"background /t/A.rux3"},
    };
    for (const auto& row : cases) {
        events.clear();
        ApplyOnDoubleClick(row.kind, item_, handler_, 46100);
        EXPECT_EQ(events, std::vector<std::wstring>{row.event});
    }
    // No pane was asked during the three double clicks.
    EXPECT_TRUE(trackCalls.empty());
    const DATE today = TodayDate();
    // A DATE counts days and keeps the time of day in its fraction, so cutting the fraction off
    // must change nothing.
    EXPECT_EQ(today, double(long(today))) << "whole days";
    EXPECT_GT(today, 45000);
}

} // namespace rux::templates::tests
