/*
 * Checks what a pop-up menu reports for the item chosen in it. Two drivers stand in for the user:
 * one picks an action without opening the menu, the other lets the real menu run and types keys
 * into it. A driver is put in place by a scoped object before the menu is tracked, and tracking
 * then calls its Run. The result comes back either as the return value or, with an owner window
 * and no return flag, as messages that a recording window procedure collects.
 */
#include "platform/menus/PopupMenu.h"
#include "platform/menus/MenuApi.h"
#include "platform/win/tests/SyntheticInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

#include <vector>

namespace {

using rux::menus::QtMenuView;

// A context menu: two commands, a greyed one, a separator and a sub-menu.
HMENU ContextMenu()
{
    // The caller destroys the returned menu, and the sub-menu goes with it.
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 4001, L"Inner one");
    AppendMenuW(sub, MF_STRING | MF_CHECKED, 4002, L"Inner two");
    AppendMenuW(menu, MF_STRING, 4010, L"First");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 4011, L"Greyed");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 4012, L"Last");
    AppendMenuW(menu, MF_POPUP, HandleNumber(sub), L"More");
    return menu;
}

// Chooses the action of a command anywhere in the shown menu, as a user would.
class ChooseCommand : public rux::menus::IPopupMenuDriver {
public:
    explicit ChooseCommand(UINT command) : command_(command) {}
    QAction* Run(QMenu& menu, const QPoint& at) override
    {
        shownAt = at;
        return Find(menu);
    }
    QPoint shownAt;

private:
    QAction* Find(QMenu& menu)
    {
        // Searches depth first, so a command inside a sub-menu is found before the pop-up item
        // itself is compared. Disabled actions are not left out: choosing 4011 does return an
        // action, and it is up to the tracking code to answer 0 for it.
        for (QAction* action : menu.actions()) {
            if (action->menu())
                if (QAction* inner = Find(*action->menu()))
                    return inner;
            if (!action->isSeparator() && QtMenuView::CommandOf(action) == command_)
                return action;
        }
        return nullptr;
    }
    UINT command_;
};

// Types keys, one after the other, into whichever menu is open at that moment
// (a sub-menu opened by the keys before takes the next ones), while the real menu runs.
class TypeKeys : public rux::menus::IPopupMenuDriver {
public:
    explicit TypeKeys(std::vector<int> keys) : keys_(std::move(keys)) {}
    QAction* Run(QMenu& menu, const QPoint& at) override
    {
        // Starting from the first key again lets one driver serve several menus.
        next_ = 0;
        // exec blocks until the menu closes, so the first key is queued beforehand and delivered
        // by the menu's own event loop once that runs.
        QMetaObject::invokeMethod(
            &menu, [this, &menu] { TypeNext(menu); }, Qt::QueuedConnection);
        return menu.exec(at);
    }

private:
    void TypeNext(QMenu& menu)
    {
        if (next_ >= keys_.size())
            return;
        const int key = keys_[next_++];
        // Looked up anew for each key, because the key before may have opened or closed a
        // sub-menu.
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &menu;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        // The next key is queued rather than sent in a loop, so events already waiting are handled
        // first. With the menu as context object, a call still queued when the menu is destroyed
        // is dropped.
        if (next_ < keys_.size())
            QMetaObject::invokeMethod(
                &menu, [this, &menu] { TypeNext(menu); }, Qt::QueuedConnection);
    }

    std::vector<int> keys_;
    std::size_t next_ = 0;
};

TEST(PopupMenuTest, TheChosenCommandComesBack)
{
    HMENU menu = ContextMenu();
    struct Row {
        UINT chosen;
        UINT expected;
    };
    // The greyed 4011 and the unknown 9999 both end as 0, the answer for nothing chosen.
    for (const Row& row : {Row{4010, 4010}, Row{4012, 4012}, Row{4002, 4002}, Row{4011, 0}, Row{9999, 0}}) {
        ChooseCommand driver(row.chosen);
        rux::menus::ScopedPopupMenuDriver scoped(driver);
        rux::menus::PopupRequest request;
        request.menu = menu;
        request.at = QPoint(40, 30);
        EXPECT_EQ(rux::menus::TrackPopup(request), row.expected) << row.chosen;
        EXPECT_EQ(driver.shownAt, QPoint(40, 30));
        // The same choice made through the Windows call, which hands the command back as its BOOL
        // result because of TPM_RETURNCMD.
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 1, 2, 0, nullptr, nullptr), BOOL(row.expected)) << row.chosen;
    }
    DestroyMenu(menu);
}

TEST(PopupMenuTest, KeysTypedIntoTheShownMenuChooseTheCommand)
{
    HMENU menu = ContextMenu();
    struct Row {
        const char* keys;
        std::vector<int> typed;
        UINT expected;
    };
    // In the third row Up goes from no selection round to the last item, "More", Right opens it
    // with "Inner one" selected, Down moves to "Inner two" and Return chooses 4002.
    const Row rows[] = {
        {"down, enter", {Qt::Key_Down, Qt::Key_Return}, 4010},
        {"down twice skips the greyed item and the separator", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 4012},
        {"into the sub-menu", {Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}, 4002},
        {"escape", {Qt::Key_Down, Qt::Key_Escape}, 0},
    };
    for (const Row& row : rows) {
        TypeKeys driver(row.typed);
        rux::menus::ScopedPopupMenuDriver scoped(driver);
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, nullptr, nullptr), BOOL(row.expected)) << row.keys;
    }
    DestroyMenu(menu);
}

// Shared by the window procedure, a plain function that cannot capture anything, and the test that
// reads it.
std::vector<std::pair<UINT, WPARAM>> received;

LRESULT Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Other messages are passed over, so the test can count on exact sizes.
    if (message == WM_COMMAND || message == WM_INITMENUPOPUP)
        received.emplace_back(message, wParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(PopupMenuTest, WithoutReturnCommandTheOwnerIsPostedTheCommand)
{
    WNDCLASSW windowClass;
    windowClass.lpfnWndProc = Recorder;
    windowClass.lpszClassName = L"PopupMenuOwner";
    RegisterClassW(&windowClass);
    HWND owner =
        CreateWindowExW(0, L"PopupMenuOwner", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    HMENU menu = ContextMenu();
    // Cleared once the window exists, so nothing from its creation is counted.
    received.clear();
    ChooseCommand driver(4012);
    // Declared after the driver, so it is destroyed before the driver it was given.
    rux::menus::ScopedPopupMenuDriver scoped(driver);
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 5, 5, 0, owner, nullptr));
    // Only the notice that the menu is about to open was sent during the call. The command is
    // posted and arrives once events are processed, which is why the test waits for a second
    // entry.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], std::make_pair(WM_INITMENUPOPUP, WPARAM(HandleNumber(menu))));
    ASSERT_TRUE(rux::win::testing::ProcessEventsUntil([] { return received.size() == 2; }));
    EXPECT_EQ(received[1], std::make_pair(WM_COMMAND, MAKEWPARAM(4012, 0)));
    DestroyMenu(menu);
    DestroyWindow(owner);
}

} // namespace
