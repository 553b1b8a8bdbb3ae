/*
 * Records the messages that reach the test window classes and gives tests a fixture to create
 * windows, script replies and read the record. The window procedure is a plain function, so the
 * log, the reactions and the list of created windows are statics shared by the whole process. Each
 * message is logged first, then answered by its reaction or by default handling. The fixture
 * empties this shared state around each test, so only one test can use it at a time.
 */
#include "platform/win/tests/WindowTestSupport.h"

#include "platform/win/tests/SyntheticInput.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace rux::win::test {

namespace {

std::vector<RecordedMessage>& Log()
{
    static std::vector<RecordedMessage> log;
    return log;
}

std::map<std::pair<HWND, UINT>, Reaction>& Reactions()
{
    static std::map<std::pair<HWND, UINT>, Reaction> reactions;
    return reactions;
}

std::vector<HWND>& Created()
{
    static std::vector<HWND> windows;
    return windows;
}

LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged before it is handled, so messages sent from inside a reaction follow the one that
    // caused them.
    Log().push_back(RecordedMessage{window, message, wParam, lParam});
    // The key is the exact pair of window and message, so a reaction set for a parent does not
    // answer for its child.
    auto reaction = Reactions().find({window, message});
    if (reaction != Reactions().end())
        return reaction->second(window, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterRecordingClasses()
{
    static const bool registered = [] {
        WNDCLASSW recording;
        recording.style = CS_DBLCLKS;
        recording.lpfnWndProc = RecordingProcedure;
        recording.lpszClassName = kRecordingClass;
        RegisterClassW(&recording);
        // The copy keeps the recording procedure; only the name and the missing CS_DBLCLKS style
        // differ.
        WNDCLASSW single = recording;
        single.style = 0;
        single.lpszClassName = kSingleClickClass;
        RegisterClassW(&single);
        return true;
    }();
    (void)registered;
}

} // namespace

void WindowTest::SetUp()
{
    RegisterRecordingClasses();
    Log().clear();
}

void WindowTest::TearDown()
{
    // Windows go first, while the reactions are still in place to answer the messages of their
    // destruction. The log is cleared afterwards, since those messages are recorded too.
    for (HWND window : Created())
        DestroyWindow(window);
    Created().clear();
    Reactions().clear();
    Log().clear();
    ReleaseCapture();
    // Sends the pending deferred deletions by name, so widgets released with deleteLater are gone
    // before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

HWND WindowTest::CreateTopLevel(const QRect& rect, DWORD style, const wchar_t* cls)
{
    HWND window = CreateWindowExW(0, cls, L"", style, rect.x(), rect.y(), rect.width(), rect.height(), nullptr, nullptr,
                                  nullptr, nullptr);
    // Only top-level windows are listed for TearDown; a child is destroyed along with its parent.
    if (window)
        Created().push_back(window);
    return window;
}

HWND WindowTest::CreateChild(HWND parent, const QRect& rect, DWORD style, DWORD exStyle, const wchar_t* cls)
{
    return CreateWindowExW(exStyle, cls, L"", style, rect.x(), rect.y(), rect.width(), rect.height(), parent, nullptr,
                           nullptr, nullptr);
}

void WindowTest::React(HWND window, UINT message, Reaction reaction)
{
    // A second reaction for the same window and message replaces the first.
    Reactions()[{window, message}] = std::move(reaction);
}

std::vector<RecordedMessage> WindowTest::Messages(std::vector<UINT> only) const
{
    std::vector<RecordedMessage> result;
    for (const RecordedMessage& recorded : Log()) {
        // An empty list lets everything through; otherwise the order of arrival is kept, not the
        // order of the list.
        if (only.empty() || std::find(only.begin(), only.end(), recorded.message) != only.end())
            result.push_back(recorded);
    }
    return result;
}

std::vector<RecordedMessage> WindowTest::MessagesOf(HWND window, std::vector<UINT> only) const
{
    std::vector<RecordedMessage> result = Messages(std::move(only));
    result.erase(std::remove_if(result.begin(), result.end(), [&](const auto& m) { return m.window != window; }),
                 result.end());
    return result;
}

std::vector<UINT> WindowTest::MessageIds(std::vector<UINT> only) const
{
    std::vector<UINT> ids;
    for (const RecordedMessage& recorded : Messages(std::move(only)))
        ids.push_back(recorded.message);
    return ids;
}

void WindowTest::ClearMessages()
{
    Log().clear();
}

QWidget* WindowTest::ClientWidget(HWND window)
{
    return testing::ClientWidget(window);
}

void WindowTest::Mouse(HWND window, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers)
{
    // Fails the test where the sender would silently do nothing. The assertion leaves only this
    // helper, so the test body itself goes on.
    ASSERT_NE(ClientWidget(window), nullptr);
    testing::SendMouse(window, type, point, button, buttons, modifiers);
}

void WindowTest::Click(HWND window, QPoint point)
{
    ASSERT_NE(ClientWidget(window), nullptr);
    testing::SendClick(window, point);
}

void WindowTest::Wheel(HWND window, QPoint point, int delta, Qt::KeyboardModifiers modifiers)
{
    ASSERT_NE(ClientWidget(window), nullptr);
    testing::SendWheel(window, point, delta, modifiers);
}

void WindowTest::Key(HWND window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    ASSERT_NE(ClientWidget(window), nullptr);
    testing::SendKey(window, type, key, modifiers, text);
}

void WindowTest::ProcessEvents()
{
    testing::ProcessEvents();
}

} // namespace rux::win::test
