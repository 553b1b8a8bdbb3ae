// Window classes, creation and destruction, and the window tree.

#include "platform/win/tests/WindowTestSupport.h"

#include "platform/base/TypedHandles.h"
#include "platform/win/windows/WindowInternals.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <string>

using namespace rux::win::test;

namespace {

// Leaves every message to the default handling, for classes of which the tests need only the name.
LRESULT QuietProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// Reads up to 63 characters and the terminator; a longer name would be cut and compare unequal.
std::wstring ClassNameOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

class WindowLifecycleTest : public WindowTest {};

TEST_F(WindowLifecycleTest, ClassesAreRegisteredOnceAndFoundWhateverTheCase)
{
    WNDCLASSW description;
    description.lpfnWndProc = QuietProcedure;
    description.lpszClassName = L"RuxTest.Pane";
    // The result is an atom, so anything but 0 means success.
    EXPECT_NE(RegisterClassW(&description), 0);
    EXPECT_EQ(RegisterClassW(&description), 0) << "a second registration of the name fails";
    description.lpszClassName = L"RUXTEST.PANE";
    EXPECT_EQ(RegisterClassW(&description), 0) << "names compare without case";

    HWND top = CreateTopLevel(QRect(0, 0, 100, 100));
    // Found in lower case although registered in mixed case. The window must still report the
    // registered spelling.
    HWND pane = CreateWindowExW(0, L"ruxtest.pane", L"", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(ClassNameOf(pane), L"RuxTest.Pane") << "the name as registered";
    EXPECT_EQ(CreateWindowExW(0, L"RuxTest.Unknown", L"", WS_CHILD, 0, 0, 1, 1, top, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExW(0, kRecordingClass, L"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr)
        << "a child needs a parent";
}

TEST_F(WindowLifecycleTest, CreationSendsCreateThenSizeAndMove)
{
    HWND top = CreateTopLevel(QRect(10, 20, 300, 200));
    ClearMessages();
    int passed = 42;
    // For a child window the menu argument carries its control id, here 9, which GetDlgCtrlID and
    // GetDlgItem use below.
    HWND child = CreateWindowExW(WS_EX_STATICEDGE, kRecordingClass, L"title", WS_CHILD | WS_VISIBLE, 5, 7, 50, 40, top,
                                 HandleFromNumber<HMENU>(9), nullptr, &passed);
    ASSERT_NE(child, nullptr);
    // WM_SHOWWINDOW is in the filter but not in the expected list: a window created with
    // WS_VISIBLE appears without that message.
    EXPECT_EQ(MessageIds({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    const RecordedMessage create = Messages({WM_CREATE}).front();
    const auto* arguments = reinterpret_cast<const CREATESTRUCTW*>(create.lParam);
    // Only the two addresses are compared. The structure belongs to the creation call, which has
    // returned, so it must not be read here.
    EXPECT_EQ(arguments, reinterpret_cast<const CREATESTRUCTW*>(Messages({WM_NCCREATE}).front().lParam));
    const RecordedMessage size = Messages({WM_SIZE}).front();
    // 50 - 2 = 48 wide and 40 - 2 = 38 high. The same edge shifts the client area from (5, 7) to
    // (6, 8) in the parent.
    EXPECT_EQ(LOWORD(size.lParam), 48) << "a static edge takes one pixel on each side";
    EXPECT_EQ(HIWORD(size.lParam), 38);
    const RecordedMessage move = Messages({WM_MOVE}).front();
    EXPECT_EQ(GET_X_LPARAM(move.lParam), 6) << "the client area's place in the parent";
    EXPECT_EQ(GET_Y_LPARAM(move.lParam), 8);
    EXPECT_EQ(GetDlgCtrlID(child), 9);
    EXPECT_EQ(GetDlgItem(top, 9), child);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_TRUE(IsWindowVisible(child));
    wchar_t text[16] = {};
    // The returned length is that of "title" without its terminator.
    EXPECT_EQ(GetWindowTextW(child, text, 16), 5);
    EXPECT_EQ(std::wstring(text), L"title");
}

TEST_F(WindowLifecycleTest, RefusedCreationDestroysTheWindowAndGivesNull)
{
    HWND top = CreateTopLevel(QRect(0, 0, 100, 100));
    WNDCLASSW refusing;
    refusing.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // An answer of -1 to WM_CREATE refuses the window, which by then is already in its
        // parent's list and has to be taken out again.
        return message == WM_CREATE ? -1 : DefWindowProcW(window, message, wParam, lParam);
    };
    refusing.lpszClassName = L"RuxTest.Refusing";
    RegisterClassW(&refusing);
    EXPECT_EQ(CreateWindowExW(0, L"RuxTest.Refusing", L"", WS_CHILD, 0, 0, 5, 5, top, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr) << "the refused window left the tree";
}

TEST_F(WindowLifecycleTest, DestroyingSendsDestroyParentsFirstAndLeavesStaleHandles)
{
    HWND top = CreateTopLevel(QRect(0, 0, 100, 100));
    HWND parent = CreateChild(top, QRect(0, 0, 50, 50));
    HWND first = CreateChild(parent, QRect(0, 0, 10, 10));
    HWND grandchild = CreateChild(first, QRect(0, 0, 5, 5));
    // Created after first and therefore above it, which is why second comes before first in the
    // order of WM_DESTROY.
    HWND second = CreateChild(parent, QRect(10, 0, 10, 10));
    // Converted while the window is alive, to check later that a handle rebuilt from the number is
    // refused too.
    const LONG asLong = HandleToLong(parent);
    ClearMessages();

    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<HWND> destroyed;
    for (const RecordedMessage& message : Messages({WM_DESTROY}))
        destroyed.push_back(message.window);
    EXPECT_EQ(destroyed, (std::vector<HWND>{parent, second, first, grandchild})) << "parents first, in z-order";
    std::vector<HWND> finalMessages;
    for (const RecordedMessage& message : Messages({WM_NCDESTROY}))
        finalMessages.push_back(message.window);
    // The exact reverse of the WM_DESTROY order, so a window gets its last message only after all
    // its descendants got theirs.
    EXPECT_EQ(finalMessages, (std::vector<HWND>{grandchild, first, second, parent})) << "children first";

    // Calls on a destroyed handle must fail quietly: messages give 0 and queries give FALSE.
    for (HWND gone : {parent, first, grandchild, second}) {
        EXPECT_FALSE(IsWindow(gone));
        EXPECT_EQ(SendMessageW(gone, WM_USER, 0, 0), 0);
        RECT rect;
        EXPECT_FALSE(GetClientRect(gone, &rect));
    }
    EXPECT_FALSE(IsWindow(HandleFromLong<HWND>(asLong))) << "the number from the object model is stale too";
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
}

TEST_F(WindowLifecycleTest, ChildrenAreFoundByClassNameAndByPoint)
{
    WNDCLASSW paneClass;
    paneClass.lpfnWndProc = QuietProcedure;
    paneClass.lpszClassName = L"RuxTest.TimelinePane";
    RegisterClassW(&paneClass);
    HWND top = CreateTopLevel(QRect(50, 60, 300, 200));
    HWND page = CreateChild(top, QRect(0, 0, 300, 200));
    // A sibling of another class over the left 100 pixels, so that the search below has to pass
    // over a window that does not match.
    CreateChild(page, QRect(0, 0, 100, 200));
    HWND timeline = CreateWindowExW(0, L"RuxTest.TimelinePane", L"", WS_CHILD | WS_VISIBLE, 100, 0, 200, 40, page,
                                    nullptr, nullptr, nullptr);
    ASSERT_NE(timeline, nullptr);

    struct Search {
        std::wstring className;
        HWND found = nullptr;
    } search{L"RuxTest.TimelinePane"};
    // The callback is a plain function and cannot capture, so the search travels through the
    // LPARAM. It may live on this stack because the enumeration ends before the call returns. TRUE
    // goes on to the next window, FALSE stops at the match.
    EnumChildWindows(
        top,
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            if (ClassNameOf(window) != s->className)
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    EXPECT_EQ(search.found, timeline) << "grandchildren are enumerated too";

    // The timeline covers x from 100 to 300 and y from 0 to 40 of the page. (150, 10) therefore
    // hits it, while (150, 100) lies below it and hits only the page.
    POINT inside{150, 10};
    ClientToScreen(page, &inside);
    EXPECT_EQ(WindowFromPoint(inside), timeline);
    POINT below{150, 100};
    ClientToScreen(page, &below);
    EXPECT_EQ(WindowFromPoint(below), page);
    DWORD process = 0;
    EXPECT_EQ(GetWindowThreadProcessId(timeline, &process), GetCurrentThreadId()) << "a window of this UI thread";
    EXPECT_NE(process, 0u);
    ShowWindow(timeline, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(inside), page) << "hidden windows are not found";
}

TEST_F(WindowLifecycleTest, SetParentMovesTheWindowKeepingItsPosition)
{
    HWND top = CreateTopLevel(QRect(0, 0, 300, 200));
    HWND page = CreateChild(top, QRect(0, 0, 200, 100));
    HWND background = CreateChild(page, QRect(50, 50, 100, 50));
    HWND tree = CreateChild(page, QRect(0, 0, 20, 10));
    // The result is the former parent. The tree keeps its place (0, 0), now counted from the
    // background at (50, 50), so it maps to (50, 50) in the page.
    EXPECT_EQ(SetParent(tree, background), page);
    EXPECT_EQ(GetParent(tree), background);
    EXPECT_EQ(GetWindow(background, GW_CHILD), tree);
    EXPECT_TRUE(IsChild(top, tree));
    // Tree is now a child of background. Accepting this would make a cycle, and walks up the
    // parents would never end.
    EXPECT_EQ(SetParent(background, tree), nullptr) << "a window cannot go below its own descendant";
    POINT origin{0, 0};
    MapWindowPoints(tree, page, &origin, 1);
    EXPECT_EQ(origin.x, 50);
    EXPECT_EQ(origin.y, 50);
}

} // namespace

namespace {

// Closing a window as the user does: the frame's close event.
void CloseAsTheUserDoes(HWND window)
{
    // Goes through the widget's close and not DestroyWindow, as the frame's handling of the close
    // is what the test is about.
    if (auto object = rux::win::FindWindowObject(window); object && object->frame)
        object->frame->close();
}

} // namespace

// The program's event loop ends when the user closes its last top-level window, not before.
TEST_F(WindowLifecycleTest, ClosingTheLastTopLevelWindowEndsTheEventLoop)
{
    HWND first = CreateTopLevel(QRect(0, 0, 100, 100), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND second = CreateTopLevel(QRect(120, 0, 100, 100), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    int lastClosed = 0;
    const QMetaObject::Connection counting =
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&] { ++lastClosed; });
    // Starts at -1, so that a timer that never ran is told apart from a count of 0 after the first
    // close.
    int afterFirst = -1;
    // A timer of 0 fires once the loop runs, so both closes happen inside exec and can end it.
    QTimer::singleShot(0, [&] {
        CloseAsTheUserDoes(first);
        afterFirst = lastClosed;
        CloseAsTheUserDoes(second);
        // Without the last window's close ending the loop, the test ends it, so that it cannot hang.
        if (lastClosed != 1)
            QCoreApplication::exit(1);
    });
    // Quitting through the last close gives 0, while the fallback above gives 1, so the result
    // tells which of them ended the loop.
    EXPECT_EQ(QApplication::exec(), 0);
    // The handler refers to a local variable and qApp outlives the test, so the connection must
    // not stay.
    QObject::disconnect(counting);
    EXPECT_EQ(afterFirst, 0) << "another window is still open";
    EXPECT_EQ(lastClosed, 1);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(second));
}
