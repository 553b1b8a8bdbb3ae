// The drop-down list box and the edit box's digits-only style and limit.

#include "platform/win/tests/WindowTestSupport.h"

#include "platform/base/TypedHandles.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/tests/RefusalTip.h"

#include <QApplication>
#include <QClipboard>

#include <string>
#include <vector>

using namespace rux::win::test;

namespace {

// Drives combo and edit boxes through window messages and simulated keys, as a program and its
// user would, and checks the answers, the kept text and what the parent is told. SetUp makes a
// fresh top-level window for each test, Control puts a child control in it, and Entry reads back
// one line of a list. The edit tests set a limit and focus the box before typing, since the
// expected texts depend on that limit.
class ComboBoxTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        top = CreateTopLevel(QRect(0, 0, 400, 300));
    }

    HWND Control(const wchar_t* cls, DWORD style, int id, const QRect& rect)
    {
        // For a child window the menu argument carries the control's id, which comes back in the
        // low word of WM_COMMAND's wParam.
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, rect.x(), rect.y(), rect.width(),
                               rect.height(), top, HandleFromNumber<HMENU>(std::uint32_t(id)), nullptr, nullptr);
    }

    static std::wstring Entry(HWND combo, int index)
    {
        // Entries used with this helper must fit 32 characters with the terminator.
        wchar_t text[32] = {};
        SendMessageW(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
        return text;
    }

    HWND top = nullptr;
};

TEST_F(ComboBoxTest, SortedEntriesKeepTheirDataAndPrefixSearchWraps)
{
    HWND sorted = Control(WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_SORT, 2, QRect(0, 0, 120, 150));
    // index is the place expected at the moment of adding; later entries may push it down.
    struct Add {
        const wchar_t* text;
        LPARAM data;
        LRESULT index;
    };
    // beta goes in at 0, Alpha takes 0 and pushes it to 1, gamma lands at 2, and alpha two at 1
    // moves beta to 2 and gamma to 3.
    for (const Add& add : {Add{L"beta", 2, 0}, Add{L"Alpha", 1, 0}, Add{L"gamma", 3, 2}, Add{L"alpha two", 4, 1}}) {
        EXPECT_EQ(SendMessageW(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(add.text)), add.index);
        SendMessageW(sorted, CB_SETITEMDATA, WPARAM(add.index), add.data);
    }
    EXPECT_EQ(Entry(sorted, 0), L"Alpha");
    EXPECT_EQ(Entry(sorted, 3), L"gamma");
    // The data set on gamma at index 2 has moved with it to 3.
    EXPECT_EQ(SendMessageW(sorted, CB_GETITEMDATA, 3, 0), 3);
    EXPECT_EQ(SendMessageW(sorted, CB_GETITEMDATA, 9, 0), CB_ERR);
    // The search begins after the given entry, so -1 starts at the top; it ignores case, as AL
    // finds Alpha. Starting from 0 it finds alpha two at 1, and from 1 it runs past the end and
    // back to 0.
    EXPECT_EQ(SendMessageW(sorted, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(L"AL")), 0);
    EXPECT_EQ(SendMessageW(sorted, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>(L"al")), 1);
    EXPECT_EQ(SendMessageW(sorted, CB_FINDSTRING, 1, reinterpret_cast<LPARAM>(L"al")), 0) << "the search wraps";
    EXPECT_EQ(SendMessageW(sorted, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(L"x")), CB_ERR);
    EXPECT_EQ(SendMessageW(sorted, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(L"g")), 3);
    EXPECT_EQ(SendMessageW(sorted, CB_GETCURSEL, 0, 0), 3);
    // Clearing the choice answers CB_ERR even though it works, so the next line checks that
    // nothing is selected.
    EXPECT_EQ(SendMessageW(sorted, CB_SETCURSEL, WPARAM(-1), 0), CB_ERR);
    EXPECT_EQ(SendMessageW(sorted, CB_GETCURSEL, 0, 0), CB_ERR);

    HWND plain = Control(WC_COMBOBOXW, CBS_DROPDOWNLIST, 3, QRect(0, 160, 120, 100));
    SendMessageW(plain, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"b"));
    EXPECT_EQ(SendMessageW(plain, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a")), 1) << "unsorted lists append";
    SendMessageW(plain, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(plain, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboBoxTest, KeysMoveTheChoiceAndTellTheParent)
{
    // The height of 150 covers the dropped list as well as the closed box, which the size check
    // below relies on.
    HWND combo = Control(WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL, 7, QRect(10, 10, 120, 150));
    for (const wchar_t* text : {L"one", L"two", L"three"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    COMBOBOXINFO info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    EXPECT_GT(info.rcItem.bottom, info.rcItem.top);
    EXPECT_LT(info.rcItem.top + info.rcItem.bottom, 150) << "the closed box is lower than the window with its list";
    // Drops the messages of the setup, so that just those caused by the keys are counted.
    ClearMessages();
    // From entry 0 the three presses lead to 1, to 2 and to 2 again, so two of them change the
    // choice.
    Key(combo, QEvent::KeyPress, Qt::Key_Down);
    Key(combo, QEvent::KeyPress, Qt::Key_Down);
    Key(combo, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    const auto commands = MessagesOf(top, {WM_COMMAND});
    ASSERT_EQ(commands.size(), 2u) << "no change at the last entry, no notification";
    EXPECT_EQ(LOWORD(commands[0].wParam), 7);
    EXPECT_EQ(HIWORD(commands[0].wParam), CBN_SELCHANGE);
    EXPECT_EQ(commands[0].lParam, LPARAM(HandleNumber(combo)));
    // The keys changed the choice without opening the list.
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

// A digits-only edit keeps what is typed, for its reader to refuse: it never makes another number of it.
TEST_F(ComboBoxTest, EditKeepsTheTextAsTypedWithItsStyleAndStopsAtItsLimit)
{
    HWND edit = Control(WC_EDITW, ES_NUMBER, 5, QRect(0, 0, 100, 20));
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 3);
    SetFocus(edit);
    // The text given with the key decides what is typed; Key_A is merely a filler. 1, x and 2 fill
    // the limit of three, so the minus, 3 and 4 are dropped.
    for (const char* typed : {"1", "x", "2", "-", "3", "4"})
        Key(edit, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, typed);
    wchar_t text[16] = {};
    GetWindowTextW(edit, text, 16);
    EXPECT_STREQ(text, L"1x2");
    // Takes the style off the existing window, to check that the edit accepts letters after the
    // change too.
    SetWindowLongPtrW(edit, GWL_STYLE, GetWindowLongPtrW(edit, GWL_STYLE) & ~LONG_PTR(ES_NUMBER));
    SetWindowTextW(edit, L"");
    Key(edit, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    GetWindowTextW(edit, text, 16);
    EXPECT_STREQ(text, L"a");
}

// Each step types one character, or pastes a text when it starts with "paste ".
TEST_F(ComboBoxTest, DigitsOnlyEditKeepsAnotherCharacterAsTypedOrPastedAndShowsATip)
{
    struct Case {
        const char* name;
        DWORD style;
        std::vector<std::string> steps;
        const wchar_t* kept;
        // Whether a tip is expected after at least one of the steps.
        bool tip;
    };
    // The limit of three set below shapes the cases: the fourth digit is lost without a tip, while
    // 1 with .5 pasted after it just fits.
    const Case cases[] = {
        {"digits", ES_NUMBER, {"1", "2"}, L"12", false},
        {"a point", ES_NUMBER, {"2", ".", "5"}, L"2.5", true},
        {"a minus", ES_NUMBER, {"-", "1"}, L"-1", true},
        {"a comma", ES_NUMBER, {"1", ","}, L"1,", true},
        {"beyond the limit", ES_NUMBER, {"1", "2", "3", "4"}, L"123", false},
        {"a pasted number", ES_NUMBER, {"1", "paste 23"}, L"123", false},
        {"a pasted text with a point is kept whole", ES_NUMBER, {"1", "paste .5"}, L"1.5", true},
        {"any character without the style", 0, {"2", ".", "5"}, L"2.5", false},
    };
    for (const Case& c : cases) {
        HWND edit = Control(WC_EDITW, c.style, 5, QRect(0, 0, 100, 20));
        SendMessageW(edit, EM_LIMITTEXT, 3, 0);
        SetFocus(edit);
        RefusalTipShown();
        bool tip = false;
        for (const std::string& step : c.steps) {
            // rfind with position 0 can match just at the start, so this tests for the prefix;
            // substr(6) then cuts it off, leaving .5 of "paste .5".
            if (step.rfind("paste ", 0) == 0) {
                QApplication::clipboard()->setText(QString::fromStdString(step.substr(6)));
                SendMessageW(edit, WM_PASTE, 0, 0);
            } else {
                Key(edit, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, step.c_str());
            }
            // The call stands first so that it runs after each step, even when an earlier one has
            // already shown a tip.
            tip = RefusalTipShown() || tip;
        }
        wchar_t text[16] = {};
        GetWindowTextW(edit, text, 16);
        EXPECT_STREQ(text, c.kept) << c.name;
        EXPECT_EQ(tip, c.tip) << c.name;
        // The minus would bring up a tip if typed; set by the program it must not.
        SetWindowTextW(edit, L"-5");
        EXPECT_FALSE(RefusalTipShown()) << c.name << ": a text the program sets is no refused character";
        // The next case makes its own edit with the same id in the same place.
        DestroyWindow(edit);
    }
}

} // namespace
