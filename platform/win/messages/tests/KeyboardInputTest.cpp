// Keyboard input as window messages, and the keyboard focus.

#include "platform/win/tests/WindowTestSupport.h"

#include "platform/win/messages/VirtualKeys.h"

using namespace rux::win::test;

namespace {

// Gives each test a top-level window with one child that receives the keys. The messages recorded
// during creation are dropped, so a test sees only what it causes itself.
class KeyboardInputTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        top = CreateTopLevel(QRect(0, 0, 300, 200));
        tree = CreateChild(top, QRect(0, 0, 100, 100));
        ClearMessages();
    }

    HWND top = nullptr;
    HWND tree = nullptr;
};

TEST_F(KeyboardInputTest, KeysBecomeVirtualKeysWithCharacters)
{
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString text;
        UINT downMessage;
        WPARAM virtualKey;
        // Expected WM_CHAR values in order; empty when the key must produce no character.
        std::vector<WPARAM> characters;
    };
    // The text from Qt does not settle the characters alone: Delete brings 0x7F but must give no
    // WM_CHAR, while Ctrl+C must give 0x03. Pressing Alt itself must arrive as WM_SYSKEYDOWN.
    const std::vector<Case> cases{
        {Qt::Key_A, Qt::NoModifier, "a", WM_KEYDOWN, 'A', {'a'}},
        {Qt::Key_5, Qt::NoModifier, "5", WM_KEYDOWN, '5', {'5'}},
        {Qt::Key_1, Qt::KeypadModifier, "1", WM_KEYDOWN, VK_NUMPAD0 + 1, {'1'}},
        {Qt::Key_Asterisk, Qt::KeypadModifier, "*", WM_KEYDOWN, VK_MULTIPLY, {'*'}},
        {Qt::Key_Minus, Qt::KeypadModifier, "-", WM_KEYDOWN, VK_SUBTRACT, {'-'}},
        {Qt::Key_Return, Qt::NoModifier, "\r", WM_KEYDOWN, VK_RETURN, {'\r'}},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", WM_KEYDOWN, VK_ESCAPE, {0x1B}},
        {Qt::Key_F2, Qt::NoModifier, "", WM_KEYDOWN, VK_F2, {}},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", WM_KEYDOWN, VK_DELETE, {}},
        {Qt::Key_PageDown, Qt::NoModifier, "", WM_KEYDOWN, VK_NEXT, {}},
        {Qt::Key_C, Qt::ControlModifier, "\x03", WM_KEYDOWN, 'C', {0x03}},
        {Qt::Key_Alt, Qt::AltModifier, "", WM_SYSKEYDOWN, VK_MENU, {}},
    };
    for (const Case& c : cases) {
        ClearMessages();
        Key(tree, QEvent::KeyPress, c.qtKey, c.modifiers, c.text);
        Key(tree, QEvent::KeyRelease, c.qtKey, c.modifiers, c.text);
        const auto keys = Messages({WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP});
        // Stops the test on a wrong count, because the lines below index both the press and the
        // release.
        ASSERT_EQ(keys.size(), 2u) << "key " << c.qtKey;
        EXPECT_EQ(keys[0].message, c.downMessage) << "key " << c.qtKey;
        EXPECT_EQ(keys[0].wParam, c.virtualKey) << "key " << c.qtKey;
        // The low 16 bits of lParam hold the repeat count, which is 1 for a single press.
        EXPECT_EQ(keys[0].lParam & 0xFFFF, 1) << "repeat count";
        // Bit 31 is set on key-up messages.
        EXPECT_TRUE(DWORD(keys[1].lParam) & 0x80000000u) << "release flag";
        std::vector<WPARAM> characters;
        for (const RecordedMessage& message : Messages({WM_CHAR}))
            characters.push_back(message.wParam);
        EXPECT_EQ(characters, c.characters) << "key " << c.qtKey;
    }
}

TEST_F(KeyboardInputTest, KeyStateTracksKeysWhileTheyAreDown)
{
    Key(tree, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // The high bit of the 16-bit state means that the key is down.
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    Key(tree, QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_TRUE(GetAsyncKeyState(VK_UP) & 0x8000);
    // The press of Shift was recorded earlier, so the last key-down message is the one for Up.
    const auto up = Messages({WM_KEYDOWN}).back();
    EXPECT_TRUE(DWORD(up.lParam) & (1u << 24)) << "arrows are extended keys";
    Key(tree, QEvent::KeyRelease, Qt::Key_Up, Qt::ShiftModifier);
    Key(tree, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(GetKeyState(VK_UP) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

TEST_F(KeyboardInputTest, FocusMovesWithKillAndSetFocusNamingTheOtherWindow)
{
    HWND pane = CreateChild(top, QRect(100, 0, 100, 100));
    // SetFocus returns the window that had the focus before, here none.
    EXPECT_EQ(SetFocus(tree), nullptr);
    // Drops the messages of the first focus change, leaving exactly the pair caused by the next
    // one.
    ClearMessages();
    EXPECT_EQ(SetFocus(pane), tree);
    const auto messages = Messages({WM_KILLFOCUS, WM_SETFOCUS});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].window, tree);
    EXPECT_EQ(messages[0].message, UINT(WM_KILLFOCUS));
    // Each message names the other side: WM_KILLFOCUS the window gaining the focus, WM_SETFOCUS
    // the one losing it.
    EXPECT_EQ(messages[0].wParam, WPARAM(HandleNumber(pane)));
    EXPECT_EQ(messages[1].window, pane);
    EXPECT_EQ(messages[1].wParam, WPARAM(HandleNumber(tree)));
    EXPECT_EQ(GetFocus(), pane);
    // Destroying the focused window must clear the focus rather than pass it to the parent or a
    // sibling.
    DestroyWindow(pane);
    EXPECT_EQ(GetFocus(), nullptr) << "a destroyed window loses the focus";
}

} // namespace
