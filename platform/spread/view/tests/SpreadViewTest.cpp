// The sheet window, offscreen: hosting in a parent window, editing with keys
// and the mouse through the cell editors, cell types, the clipboard,
// scrolling and painting, each with the events the control raises.

#include "platform/spread/control/tests/SpreadDispatch.h"
#include "platform/spread/control/tests/SpreadEventLog.h"
#include "platform/spread/view/tests/OwnerDrawSink.h"

#include "platform/controls/CommonControls.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/oleaut/text/tests/CalendarDay.h"
#include "platform/oleaut/text/tests/LocaleScope.h"
#include "platform/spread/control/SpreadControl.h"
#include "platform/spread/view/CellEditor.h"
#include "platform/spread/view/SheetGeometry.h"
#include "platform/spread/view/SpreadView.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/ScrollBarApi.h"
#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowStyles.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cctype>

namespace rux::spread {
namespace {

using namespace testing;
using namespace rux::win::testing;
using Log = std::vector<std::wstring>;

// Drives a sheet window offscreen with synthetic keys, clicks and scroll messages, and checks the
// workbook, the view state, the painted image and the order of the events raised. The fixture
// creates a host window, connects an event log and then hosts the sheet by dispatch. The first key
// on a cell goes to the sheet window, which opens an editor; later keys go to the editor's widget,
// which has to be looked up again for each edit. Tests read the log in steps, each step seeing
// only the events since the last. A derived fixture adds header columns beside the row numbers.
constexpr const wchar_t* kHostClass = L"SpreadTestHost";

HWND MakeHost()
{
    // A function-local static runs the registration once per process; each test creates its own
    // window of the class, and registering the same name twice would fail.
    static const bool registered = [] {
        WNDCLASSW host;
        host.lpfnWndProc = &DefWindowProcW;
        host.lpszClassName = kHostClass;
        return RegisterClassW(&host) != 0;
    }();
    (void)registered;
    return CreateWindowExW(0, kHostClass, L"host", WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr, nullptr, nullptr);
}

// Delivers the press straight to a widget and returns when it has been handled, so the result can
// be checked on the next line. No release follows. Use it for keys typed into an open editor; keys
// for the sheet itself go through SendKey with the window handle.
void SendKeyTo(QWidget* widget, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
}

class SpreadViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = MakeHost();
        ASSERT_NE(host, nullptr);
        control = MakeComObject<SpreadControl>();
        sink = MakeComObject<EventLog>();
        CComPtr<IConnectionPoint> point;
        control->FindConnectionPoint(ISpreadSheetEvents::iid, &point);
        // Connected before the sheet window is created, so the log also covers whatever hosting it
        // raises.
        point->Advise(sink.p, &cookie);
        CComVariant handle =
            Call(control, 601,
                 {CComVariant(HandleToLong(host)), CComVariant(0), CComVariant(0), CComVariant(600), CComVariant(400)});
        sheet = HandleFromLong<HWND>(AsLong(handle));
        ASSERT_TRUE(IsWindow(sheet));
    }

    void TearDown() override
    {
        // The control is released while its parent window still exists. Events left in the queue
        // are handled before the next test creates its windows.
        control.Release();
        DestroyWindow(host);
        ProcessEvents();
    }

    // Taken from the rectangle the cell has now, so it stays right after scrolling. The cell must
    // be in view for the point to hit it.
    QPoint CentreOf(std::int32_t col, std::int32_t row) { return control->View()->CellRect(col, row).center(); }
    void ClickCell(std::int32_t col, std::int32_t row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        SendClick(sheet, CentreOf(col, row), modifiers);
    }
    // Sends the sequence a real double click makes: press and release, then the double-click press
    // and its release. The first click also makes the cell active.
    void DoubleClickCell(std::int32_t col, std::int32_t row)
    {
        QPoint point = CentreOf(col, row);
        SendClick(sheet, point);
        SendMouse(sheet, QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
        SendMouse(sheet, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    }
    // Null means that no edit is open, which the tests use to check that an edit has ended.
    QWidget* EditorWidget()
    {
        return control->View()->Editor() != nullptr ? control->View()->Editor()->Widget() : nullptr;
    }
    // The events without the mouse's own, which every click brings.
    Log Events()
    {
        // Taking the entries empties the log, so a bare call to Events() discards what the setup
        // raised and the next call returns only what came after.
        Log kept;
        for (const std::wstring& entry : sink->Take())
            if (entry.rfind(L"-605(", 0) != 0 && entry.rfind(L"-606(", 0) != 0 && entry.rfind(L"-607(", 0) != 0)
                kept.push_back(entry);
        return kept;
    }
    // Moves the control's working cell to the given one and leaves it there, so a property put
    // right after this call, such as a list or a date format, applies to the same cell.
    void SetCellType(std::int32_t col, std::int32_t row, LONG type)
    {
        Put(control, 22, CComVariant(static_cast<LONG>(col)));
        Put(control, 102, CComVariant(static_cast<LONG>(row)));
        Put(control, 18, CComVariant(type));
    }
    const SheetView& View() { return control->Book().SheetAt(0).View(); }

    HWND host = nullptr;
    HWND sheet = nullptr;
    CComPtr<SpreadControl> control;
    CComPtr<EventLog> sink;
    DWORD cookie = 0;
};

TEST_F(SpreadViewTest, HostedWindowCarriesTheClassNameAndAnswersItsHandle)
{
    wchar_t name[64] = {};
    GetClassNameW(sheet, name, 64);
    EXPECT_STREQ(name, L"SPR32AU70_SpreadSheet");
    EXPECT_EQ(GetParent(sheet), host);
    EXPECT_EQ(AsLong(Get(control, -515)), HandleToLong(sheet));
    // Asking again moves the same window.
    CComVariant again =
        Call(control, 601,
             {CComVariant(HandleToLong(host)), CComVariant(10), CComVariant(10), CComVariant(300), CComVariant(200)});
    EXPECT_EQ(AsLong(again), HandleToLong(sheet));
    RECT client;
    GetClientRect(sheet, &client);
    // The client area may be smaller than the requested 300, because the window's own parts can
    // take space from it.
    EXPECT_LE(client.right, 300);
    // A parent that does not exist is refused.
    EXPECT_FAILED(Invoke(control, 601, DISPATCH_METHOD,
                         {CComVariant(123456), CComVariant(0), CComVariant(0), CComVariant(10), CComVariant(10)}));
}

TEST_F(SpreadViewTest, TypingOnACellOpensTheEditorAndEnterWritesIt)
{
    ClickCell(2, 3);
    // Event 17 carries the cell left, (1,1), and the cell entered, (2,3), and comes before the
    // click's own event 5.
    EXPECT_EQ(Events(), (Log{L"17(1,1,2,3,&)", L"5(2,3)"}));
    SendKey(sheet, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QWidget* editor = EditorWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), QStringLiteral("x"));
    SendKeyTo(editor, Qt::Key_Y, QStringLiteral("y"));
    SendKeyTo(editor, Qt::Key_Return);
    EXPECT_EQ(EditorWidget(), nullptr);
    EXPECT_EQ(control->Book().TextAt(0, 2, 3), L"xy");
    // The edit's start is reported with 1 as the third argument and its end with 0, where the last
    // argument of -1 says that the text changed. Event 33 comes once for each of the two
    // characters, and the cell's Change event follows the end of the edit.
    EXPECT_EQ(Events(), (Log{L"-602(&,0)", L"125(2,3,0,&,&)", L"15(2,3,1,0)", L"33(2,3)", L"33(2,3)", L"-602(&,0)",
                             L"15(2,3,0,-1)", L"4(2,3)"}));
}

TEST_F(SpreadViewTest, TheEditorIsAWindowThatShowsItsCaretAndTheCellReadsAsTyped)
{
    ClickCell(2, 3);
    SendKey(sheet, QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("C"));
    auto* line = qobject_cast<QLineEdit*>(EditorWidget());
    ASSERT_NE(line, nullptr);
    // Kept because the editor object is gone after Enter, while the last check still needs the
    // handle to see that the window was destroyed.
    const HWND editor = control->View()->Editor()->Handle();
    wchar_t name[64] = {};
    GetClassNameW(editor, name, 64);
    EXPECT_STREQ(name, L"SPR32AU70EditHScroll");
    EXPECT_EQ(GetParent(editor), sheet);
    EXPECT_EQ(GetFocus(), editor);

    line->setText(QStringLiteral("Crane; Dr"));
    // A round trip: the caret's position in pixels, sent back to the editor, must name the
    // character index the cursor was set to. The text has 9 characters, so 9 is its end and 0 its
    // start.
    for (int at : {9, 2, 0}) {
        line->setCursorPosition(at);
        POINT caret{-1, -1};
        ASSERT_TRUE(GetCaretPos(&caret));
        const LRESULT index = SendMessageW(editor, EM_CHARFROMPOS, 0, MAKELPARAM(WORD(caret.x), WORD(caret.y)));
        EXPECT_EQ(LOWORD(index), at);
    }
    // The loop left the cursor at 0; the next letter has to go at the end to give "Crane; Dri".
    line->setCursorPosition(9);
    SendKeyTo(line, Qt::Key_I, QStringLiteral("i"));
    // The workbook is not written until Enter, so this read must come from the editor. The cell
    // below reads empty, which shows that only the cell being edited is answered that way.
    Put(control, 22, CComVariant(2));
    Put(control, 102, CComVariant(3));
    EXPECT_EQ(std::wstring(Get(control, -517).bstrVal), L"Crane; Dri") << "the cell being edited reads as typed";
    Put(control, 102, CComVariant(4));
    EXPECT_EQ(std::wstring(Get(control, -517).bstrVal), L"");

    // Another window may take the keyboard without ending the edit.
    SetFocus(host);
    EXPECT_NE(EditorWidget(), nullptr);
    POINT away{};
    EXPECT_FALSE(GetCaretPos(&away)) << "the sheet's host shows no caret";
    // The editor gets the keyboard back before Enter, which then ends the same edit that was open
    // before the host took the focus.
    SetFocus(editor);
    SendKeyTo(line, Qt::Key_Return);
    EXPECT_EQ(control->Book().TextAt(0, 2, 3), L"Crane; Dri");
    EXPECT_FALSE(IsWindow(editor));
}

TEST_F(SpreadViewTest, EscapeLeavesTheCellAsItWasAndATextCellKeepsAFormulaThatDoesNotParse)
{
    control->Book().SetCellText(0, 1, 1, L"kept", nullptr);
    DoubleClickCell(1, 1);
    QWidget* editor = EditorWidget();
    ASSERT_NE(editor, nullptr);
    SendKeyTo(editor, Qt::Key_Z, QStringLiteral("z"));
    SendKeyTo(editor, Qt::Key_Escape);
    EXPECT_EQ(EditorWidget(), nullptr);
    EXPECT_EQ(control->Book().TextAt(0, 1, 1), L"kept");

    DoubleClickCell(1, 1);
    editor = EditorWidget();
    ASSERT_NE(editor, nullptr);
    // The editor opened on the old text, so it is emptied first to leave exactly the unfinished
    // formula.
    qobject_cast<QLineEdit*>(editor)->clear();
    for (QChar c : QStringLiteral("=1+"))
        SendKeyTo(editor, 0, QString(c));
    SendKeyTo(editor, Qt::Key_Return);
    EXPECT_EQ(EditorWidget(), nullptr);
    EXPECT_EQ(control->Book().TextAt(0, 1, 1), L"=1+") << "what was typed stays in the text cell";
}

TEST_F(SpreadViewTest, EachCellTypeGetsItsEditor)
{
    struct Case {
        LONG type;
        const char* editorClass;
        bool rightAligned;
    };
    // All types are tried on one cell, so each pass must close its editor with Escape before the
    // next one changes the type.
    const Case cases[] = {{1, "QLineEdit", false},
                          {13, "QLineEdit", true},
                          {12, "QLineEdit", true},
                          {0, "QDateEdit", false},
                          {8, "QComboBox", false}};
    for (const Case& c : cases) {
        SetCellType(2, 2, c.type);
        // The list goes to the working cell, which SetCellType has just set, and has to be there
        // before the editor opens and counts its entries.
        if (c.type == 8)
            Put(control, 148, CComVariant(L"alpha\tbeta\tgamma"));
        DoubleClickCell(2, 2);
        QWidget* editor = EditorWidget();
        ASSERT_NE(editor, nullptr) << "type " << c.type;
        EXPECT_STREQ(editor->metaObject()->className(), c.editorClass) << "type " << c.type;
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            EXPECT_EQ((line->alignment() & Qt::AlignRight) != 0, c.rightAligned) << "type " << c.type;
        }
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            EXPECT_EQ(combo->count(), 3);
        }
        SendKeyTo(editor, Qt::Key_Escape);
        ASSERT_EQ(EditorWidget(), nullptr);
    }
    // A number editor takes numbers and formulas, not words.
    SetCellType(3, 3, 13);
    DoubleClickCell(3, 3);
    QWidget* editor = EditorWidget();
    ASSERT_NE(editor, nullptr);
    // The letter is refused without ending the edit and the other characters are kept, so "12a.5"
    // is stored as the number 12.5. The keys carry only text, with no key code.
    for (QChar c : QStringLiteral("12a.5"))
        SendKeyTo(editor, 0, QString(c));
    SendKeyTo(editor, Qt::Key_Return);
    EXPECT_EQ(control->Book().ValueAt(0, 3, 3).number, 12.5);
}

TEST_F(SpreadViewTest, ComboChoiceIsWrittenOnEnter)
{
    SetCellType(1, 2, 8);
    Put(control, 148, CComVariant(L"alpha\tbeta\tgamma"));
    DoubleClickCell(1, 2);
    auto* combo = qobject_cast<QComboBox*>(EditorWidget());
    ASSERT_NE(combo, nullptr);
    // Entries count from 0, so index 1 is "beta". Choosing it does not write the cell; Enter does.
    combo->setCurrentIndex(1);
    SendKeyTo(combo, Qt::Key_Return);
    EXPECT_EQ(control->Book().TextAt(0, 1, 2), L"beta");
}

// A list the user only chooses from: typing chooses the first entry that begins with everything typed since the
// cell opened, in any letter case; a text that begins no entry is written as typed, for the sheet to refuse. A
// cell whose text the list does not hold opens on that text with no entry chosen, so any entry picked is written.
TEST_F(SpreadViewTest, AFixedListChoosesByTheWholeTypedText)
{
    const wchar_t* const list = L"Flat\tHourly\tDaily\tMonthly\tWeekly\tYearly";
    struct Case {
        const wchar_t* cell;
        const char* typed; // \b is Backspace; an empty text picks the first entry with the mouse instead
        const wchar_t* written;
    };
    // In "hx\b" the h chooses Hourly, hx begins no entry, and Backspace leaves h, which chooses
    // Hourly again. In "y\b" Backspace leaves nothing typed, so the cell keeps Daily. No case may
    // begin with Backspace, since at that moment there is no editor to receive it.
    const Case cases[] = {
        {L"Flat", "hour", L"Hourly"}, {L"Flat", "MO", L"Monthly"}, {L"Flat", "w", L"Weekly"},
        {L"Flat", "xyz", L"xyz"},     {L"Daily", "hx", L"hx"},     {L"Daily", "hx\b", L"Hourly"},
        {L"Daily", "y\b", L"Daily"},  {L"piecework", "", L"Flat"}, {L"piecework", "d", L"Daily"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.typed) + " on " + QString::fromWCharArray(c.cell).toStdString();
        // Type, list and text are set again in each pass, because the pass before has written its
        // own result into the same cell.
        SetCellType(1, 2, 8);
        Put(control, 148, CComVariant(list));
        control->Book().SetCellText(0, 1, 2, c.cell, nullptr);
        ClickCell(1, 2);
        if (*c.typed == 0) {
            DoubleClickCell(1, 2);
            auto* combo = qobject_cast<QComboBox*>(EditorWidget());
            ASSERT_NE(combo, nullptr) << what;
            EXPECT_EQ(combo->currentIndex(), -1) << "no entry is chosen for a text the list does not hold";
            EXPECT_EQ(control->View()->Editor()->Text(), std::wstring(c.cell));
            // The box opened with index -1, so even the first entry is a change of choice and gets
            // written.
            combo->setCurrentIndex(0);
        }
        for (const char* key = c.typed; *key != 0; ++key) {
            const QString character{QLatin1Char(*key)};
            // Qt's letter keys run in alphabetical order, so h becomes H, 7 places after A, and
            // gives Key_H. The value is not used for Backspace, which has a branch of its own.
            const int letterKey = Qt::Key_A + (std::toupper(*key) - 'A');
            // The first character typed on the cell opens its editor; the others go into the editor.
            QWidget* target = EditorWidget();
            if (*key == '\b')
                SendKeyTo(target, Qt::Key_Backspace);
            else if (target == nullptr)
                SendKey(sheet, QEvent::KeyPress, letterKey, Qt::NoModifier, character);
            else
                SendKeyTo(target, letterKey, character);
        }
        ASSERT_NE(EditorWidget(), nullptr) << what;
        SendKeyTo(EditorWidget(), Qt::Key_Return);
        EXPECT_EQ(control->Book().TextAt(0, 1, 2), std::wstring(c.written)) << what;
    }
}

TEST_F(SpreadViewTest, CheckBoxesToggleAndButtonsReportPressAndRelease)
{
    SetCellType(2, 2, 10);
    ClickCell(2, 2);
    // An empty check box becomes "1" with the click and "0" with the space bar. Each toggle raises
    // its own Change event, hence the two counted below.
    EXPECT_EQ(control->Book().TextAt(0, 2, 2), L"1");
    SendKey(sheet, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(control->Book().TextAt(0, 2, 2), L"0");
    Log events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), L"4(2,2)"), 2);

    SetCellType(3, 4, 7);
    ClickCell(3, 4);
    events = Events();
    ASSERT_GE(events.size(), 2u);
    // Only the last two entries are compared, since moving to the cell raises events of its own
    // first. The third argument is 1 for the press and 0 for the release.
    EXPECT_EQ(events[events.size() - 2], L"3(3,4,1)");
    EXPECT_EQ(events.back(), L"3(3,4,0)");

    // A locked check box on a protected sheet stays as it is.
    Put(control, 97, CComVariant(true));
    // The cell holds "0" from the space bar above, so a toggle that got through would show as "1".
    ClickCell(2, 2);
    EXPECT_EQ(control->Book().TextAt(0, 2, 2), L"0");
}

TEST_F(SpreadViewTest, ClipboardCopiesTheSelectionAndPastesAtTheActiveCell)
{
    control->Book().SetCellText(0, 1, 1, L"a", nullptr);
    control->Book().SetCellText(0, 2, 1, L"b", nullptr);
    control->Book().SetCellText(0, 1, 2, L"c", nullptr);
    control->Book().SetCellText(0, 2, 2, L"d", nullptr);
    ClickCell(1, 1);
    // A click with Shift extends the selection from the active cell, and the block is written as
    // first column, first row, last column, last row.
    ClickCell(2, 2, Qt::ShiftModifier);
    EXPECT_EQ(View().selection, (CellBlock{1, 1, 2, 2}));
    SendKey(sheet, QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    SendKey(sheet, QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier);
    // Cells in a row are parted by tabs and rows by CR LF, with nothing after the last row.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\r\nc\td"));

    ClickCell(4, 5);
    SendKey(sheet, QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    SendKey(sheet, QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    // The copied block's top left lands on the active cell (4,5), so "d", one column and one row
    // further on, lands on (5,6).
    EXPECT_EQ(control->Book().TextAt(0, 4, 5), L"a");
    EXPECT_EQ(control->Book().TextAt(0, 5, 6), L"d");

    ClickCell(1, 1);
    ClickCell(1, 2, Qt::ShiftModifier);
    SendKey(sheet, QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
    SendKey(sheet, QEvent::KeyRelease, Qt::Key_X, Qt::ControlModifier);
    // The cut replaces the earlier clipboard text with its own two cells and then empties them.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\r\nc"));
    EXPECT_EQ(control->Book().TextAt(0, 1, 1), L"");
}

// However an edit begins, the editor opens with the cell's text, all of it selected in replace mode, or with
// the character typed on the cell; however it ends, only a typed text is written. An edit left as it opened
// writes nothing and reports no change, and Escape leaves the active cell where it is.
TEST_F(SpreadViewTest, AnEditOpensWithTheCellsTextAndWritesOnlyWhatWasTyped)
{
    Put(control, 46, CComVariant(2)); // Enter moves down
    enum class Begin { DoubleClick, F2, Typing, Host };
    enum class End { Enter, Tab, ClickElsewhere, Escape, Host };
    struct Opening {
        const char* what;
        Begin begin;
        bool replaceMode;
        QString shown;
        bool selected;
    };
    // Each opening is combined with each ending below, 6 times 5 edits in all. Replace mode
    // decides whether the text is selected, but a character typed on the cell starts the text anew
    // and is never selected, so that the next one goes on after it.
    const Opening openings[] = {
        {"double-click in replace mode", Begin::DoubleClick, true, QStringLiteral("FS2"), true},
        {"double-click", Begin::DoubleClick, false, QStringLiteral("FS2"), false},
        {"F2 in replace mode", Begin::F2, true, QStringLiteral("FS2"), true},
        {"F2", Begin::F2, false, QStringLiteral("FS2"), false},
        {"a typed character", Begin::Typing, true, QStringLiteral("q"), false},
        {"the host's edit mode", Begin::Host, true, QStringLiteral("FS2"), true},
    };
    struct Ending {
        const char* what;
        End end;
        std::int32_t col, row; // the active cell after it
        bool keepsTyping;
    };
    // Each edit starts at (2,3). Enter goes down to (2,4) and Tab right to (3,3), while Escape and
    // the host's end stay. Only Escape drops what was typed.
    const Ending endings[] = {
        {"Enter", End::Enter, 2, 4, true},
        {"Tab", End::Tab, 3, 3, true},
        {"a click elsewhere", End::ClickElsewhere, 4, 6, true},
        {"Escape", End::Escape, 2, 3, false},
        {"the host's end of edit mode", End::Host, 2, 3, true},
    };
    for (const Opening& opening : openings)
        for (const Ending& ending : endings) {
            const std::string what = std::string(opening.what) + ", then " + ending.what;
            // The pass before may have written "q" and moved the active cell, so both are put
            // back. The events this causes are discarded before the edit begins.
            control->Book().SetCellText(0, 2, 3, L"FS2", nullptr);
            ClickCell(2, 3);
            Put(control, 49, CComVariant(opening.replaceMode));
            Events();
            switch (opening.begin) {
            case Begin::DoubleClick: DoubleClickCell(2, 3); break;
            case Begin::F2: SendKey(sheet, QEvent::KeyPress, Qt::Key_F2); break;
            case Begin::Typing: SendKey(sheet, QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q")); break;
            case Begin::Host: Put(control, 47, CComVariant(true)); break;
            }
            auto* line = qobject_cast<QLineEdit*>(EditorWidget());
            ASSERT_NE(line, nullptr) << what;
            EXPECT_EQ(line->text(), opening.shown) << what;
            EXPECT_EQ(line->selectedText(), opening.selected ? opening.shown : QString()) << what;
            // The cursor stands after the last character whether or not the text is selected, so
            // without a selection typing continues the text.
            EXPECT_EQ(line->cursorPosition(), opening.shown.size()) << what;
            switch (ending.end) {
            case End::Enter: SendKeyTo(line, Qt::Key_Return); break;
            case End::Tab: SendKeyTo(line, Qt::Key_Tab); break;
            case End::ClickElsewhere: ClickCell(4, 6); break;
            case End::Escape: SendKeyTo(line, Qt::Key_Escape); break;
            case End::Host: Put(control, 47, CComVariant(false)); break;
            }
            EXPECT_EQ(EditorWidget(), nullptr) << what;
            // Only a typed opening with an ending other than Escape writes, which is 4 of the 30
            // combinations. The others must leave "FS2" and raise no Change event.
            const bool written = opening.begin == Begin::Typing && ending.keepsTyping;
            EXPECT_EQ(control->Book().TextAt(0, 2, 3), written ? L"q" : L"FS2") << what;
            const Log events = Events();
            const auto raised = [&](const wchar_t* event) {
                return std::find(events.begin(), events.end(), event) != events.end();
            };
            // The end of the edit is reported in both cases; its last argument is -1 when a text
            // was written and 0 when not.
            EXPECT_TRUE(raised(written ? L"15(2,3,0,-1)" : L"15(2,3,0,0)")) << what << ": the edit mode's change made";
            EXPECT_EQ(raised(L"4(2,3)"), written) << what << ": Change";
            EXPECT_EQ(View().activeCol, ending.col) << what;
            EXPECT_EQ(View().activeRow, ending.row) << what;
        }
}

// A date cell's box opens on the cell's own date in every format and both locales, shows it in the cell's order,
// and one day up writes the next day, never a day read in the system's order.
TEST_F(SpreadViewTest, ADateBoxOpensOnTheCellsDateAndWritesTheDayChosen)
{
    struct Case {
        const char* locale;
        LONG format;
        QString shown; // as the box shows 5 March 2030
    };
    // Day 5 and month 3 could each be read as the other, so a mixed-up order would show as 3 May.
    // Format 1 keeps the day first even in the English locale, while format 99 follows the locale:
    // 3/5/2030 in English and 05.03.2030 in German.
    const Case cases[] = {
        {"English", 1, QStringLiteral("05/03/2030")},  {"English", 2, QStringLiteral("03/05/2030")},
        {"English", 3, QStringLiteral("2030/03/05")},  {"English", 99, QStringLiteral("3/5/2030")},
        {"English", 0, QStringLiteral("05-Mar-2030")}, {"German", 1, QStringLiteral("05/03/2030")},
        {"German", 99, QStringLiteral("05.03.2030")},
    };
    const DATE march5 = rux::test::CalendarDay(2030, 3, 5);
    for (const Case& c : cases) {
        const std::string what = std::string(c.locale) + " format " + std::to_string(c.format);
        // Declared inside the loop so that each case runs under its own locale, from formatting
        // the cell to reading the editor back.
        rux::test::LocaleScope locale(std::string(c.locale) == "German" ? rux::test::GermanProfile()
                                                                        : EnglishUnitedStatesProfile());
        SetCellType(2, 2, 0);
        Put(control, 151, CComVariant(c.format));
        control->Book().SetCellValue(0, 2, 2, CellValue::FromNumber(march5));
        DoubleClickCell(2, 2);
        auto* box = qobject_cast<QDateEdit*>(EditorWidget());
        ASSERT_NE(box, nullptr) << what;
        EXPECT_EQ(box->date(), QDate(2030, 3, 5)) << what;
        EXPECT_EQ(box->text(), c.shown) << what;
        // stepBy changes the section that is current. Without this line, a format that shows the
        // month first could step the month instead.
        box->setCurrentSection(QDateTimeEdit::DaySection);
        box->stepBy(1);
        SendKeyTo(box, Qt::Key_Return);
        EXPECT_EQ(EditorWidget(), nullptr) << what;
        // Dates are stored as day numbers, so the next day is one more: 6 March.
        EXPECT_EQ(control->Book().ValueAt(0, 2, 2), CellValue::FromNumber(march5 + 1)) << what;
        // Opened and left without a change, the cell keeps its day.
        DoubleClickCell(2, 2);
        ASSERT_NE(EditorWidget(), nullptr) << what;
        SendKeyTo(EditorWidget(), Qt::Key_Return);
        EXPECT_EQ(control->Book().ValueAt(0, 2, 2), CellValue::FromNumber(march5 + 1)) << what;
    }
}

// Global because a window procedure is a plain function with no test object to write to. It is
// emptied before each case, so a text from an earlier one cannot pass for a new message.
std::wstring g_messageText;

LRESULT RecordMessageText(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The text is copied, since the pointer need not stay valid after the message. A null pointer
    // is recorded as empty text, and the message still goes on to the default procedure.
    if (message == WM_SETMESSAGESTRING)
        g_messageText = lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L"";
    return DefWindowProcW(window, message, wParam, lParam);
}

// A date typed into a date cell is read whole in the order the cell shows; any other text is refused, the edit
// stays open with it, the cell keeps its date and the window's message pane names the text and the form.
TEST_F(SpreadViewTest, ADateTypedInAnotherOrderIsRefusedWithAWord)
{
    // Replaces the procedure on this test's host only. The host is destroyed in TearDown, so there
    // is nothing to restore.
    SetWindowLongPtrW(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordMessageText));
    struct Case {
        const char* locale;
        QString typed;
        DATE stored; // 0: refused
    };
    const DATE march5 = rux::test::CalendarDay(2030, 3, 5);
    // The order has to match but the separator need not: 25.03.2030 is accepted in a cell that
    // shows slashes. 03/25/2030 would need a month 25, 25/3 has no year, and April has no 31st.
    const Case cases[] = {
        {"English", QStringLiteral("25.03.2030"), rux::test::CalendarDay(2030, 3, 25)},
        {"English", QStringLiteral("03/25/2030"), 0},
        {"English", QStringLiteral("25/3"), 0},
        {"English", QStringLiteral("31/04/2030"), 0},
        {"German", QStringLiteral("2,5"), 0},
        {"German", QStringLiteral("6.3.2030"), march5 + 1},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.locale) + " " + c.typed.toStdString();
        rux::test::LocaleScope locale(std::string(c.locale) == "German" ? rux::test::GermanProfile()
                                                                        : EnglishUnitedStatesProfile());
        SetCellType(2, 2, 0);
        Put(control, 151, CComVariant(1));
        control->Book().SetCellValue(0, 2, 2, CellValue::FromNumber(march5));
        ClickCell(2, 2);
        g_messageText.clear();
        // The first character goes to the sheet and opens a plain line editor, not the date box a
        // double click opens, so the rest can be typed freely.
        SendKey(sheet, QEvent::KeyPress, 0, Qt::NoModifier, c.typed.left(1));
        auto* line = qobject_cast<QLineEdit*>(EditorWidget());
        ASSERT_NE(line, nullptr) << what << ": a typed date is typed whole";
        for (QChar character : c.typed.mid(1))
            SendKeyTo(line, 0, QString(character));
        SendKeyTo(line, Qt::Key_Return);
        // An accepted date ends the edit, leaves the message empty and finishes the case. The
        // checks further down are for refused text, where the editor is still open.
        if (c.stored != 0) {
            EXPECT_EQ(EditorWidget(), nullptr) << what;
            EXPECT_EQ(control->Book().ValueAt(0, 2, 2), CellValue::FromNumber(c.stored)) << what;
            EXPECT_EQ(g_messageText, L"") << what;
            continue;
        }
        EXPECT_NE(EditorWidget(), nullptr) << what << ": the edit goes on";
        EXPECT_EQ(control->Book().ValueAt(0, 2, 2), CellValue::FromNumber(march5)) << what;
        EXPECT_NE(g_messageText.find(c.typed.toStdWString()), std::wstring::npos) << what;
        EXPECT_NE(g_messageText.find(L"dd/MM/yyyy"), std::wstring::npos) << what;
        // The refused edit would otherwise stay open into the next case. Escape drops the text but
        // leaves the message, which is why the next edit is opened below to see it cleared.
        SendKeyTo(EditorWidget(), Qt::Key_Escape);
        EXPECT_EQ(control->Book().ValueAt(0, 2, 2), CellValue::FromNumber(march5)) << what;
        EXPECT_NE(g_messageText, L"") << what << ": the word stays until the next edit";
        DoubleClickCell(2, 2);
        EXPECT_EQ(g_messageText, L"") << what << ": the next edit clears it";
        ASSERT_NE(EditorWidget(), nullptr) << what;
        SendKeyTo(EditorWidget(), Qt::Key_Escape);
    }
}

// A key typed into an editor that opened with its text selected replaces the text; else it goes on after it.
TEST_F(SpreadViewTest, AKeyTypedIntoAnOpenedEditorReplacesItsTextInReplaceMode)
{
    // With "6 days" in the cell, typing 8 gives "8" when the text was selected on opening and "6
    // days8" when it was not.
    for (const bool replaceMode : {true, false}) {
        control->Book().SetCellText(0, 1, 2, L"6 days", nullptr);
        Put(control, 49, CComVariant(replaceMode));
        DoubleClickCell(1, 2);
        QWidget* editor = EditorWidget();
        ASSERT_NE(editor, nullptr) << replaceMode;
        SendKeyTo(editor, Qt::Key_8, QStringLiteral("8"));
        SendKeyTo(editor, Qt::Key_Return);
        EXPECT_EQ(control->Book().TextAt(0, 1, 2), replaceMode ? L"8" : L"6 days8") << replaceMode;
    }
}

TEST_F(SpreadViewTest, AKeyThatEndsAnEditMovesOnceFromTheEditedCell)
{
    // Enter moves down here; the other keys make their own move, not the Enter move as well.
    Put(control, 46, CComVariant(2));
    struct Row {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::int32_t col, row;
    };
    // Each edit starts at (2,3). If Tab made the Enter move as well, it would end at (3,4) and not
    // at (3,3). Shift+Tab is tried both as Tab with Shift and as Backtab, since Qt reports it as
    // the latter.
    const Row rows[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 3, 3},
        {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier, 1, 3},
        {"Shift+Tab as a keyboard reports it", Qt::Key_Backtab, Qt::ShiftModifier, 1, 3},
        {"Down", Qt::Key_Down, Qt::NoModifier, 2, 4},
        {"Up", Qt::Key_Up, Qt::NoModifier, 2, 2},
        {"Enter", Qt::Key_Return, Qt::NoModifier, 2, 4},
    };
    for (const Row& row : rows) {
        ClickCell(2, 3);
        SendKey(sheet, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QWidget* editor = EditorWidget();
        ASSERT_NE(editor, nullptr) << row.what;
        SendKeyTo(editor, row.key, {}, row.modifiers);
        EXPECT_EQ(EditorWidget(), nullptr) << row.what;
        EXPECT_EQ(control->Book().TextAt(0, 2, 3), L"x") << row.what;
        EXPECT_EQ(View().activeCol, row.col) << row.what;
        EXPECT_EQ(View().activeRow, row.row) << row.what;
        // Emptied so that the "x" checked in the next pass can only come from that pass's own
        // edit.
        control->Book().SetCellText(0, 2, 3, L"", nullptr);
    }
}

// Delete, Ctrl+X and Ctrl+V reach the host first: a host that takes the key
// (for a command of its own) keeps the cells as they are.
TEST_F(SpreadViewTest, KeysThatEmptyOrFillCellsAreOfferedToTheHostWhichMayKeepTheCells)
{
    struct Row {
        int key;
        Qt::KeyboardModifiers modifiers;
        const wchar_t* event;
    };
    // The second argument is the modifier state, 2 for Ctrl. The key's code is not in the entry,
    // so the two Ctrl rows expect the same text.
    const Row rows[] = {{Qt::Key_Delete, Qt::NoModifier, L"-602(&,0)"},
                        {Qt::Key_X, Qt::ControlModifier, L"-602(&,2)"},
                        {Qt::Key_V, Qt::ControlModifier, L"-602(&,2)"}};
    for (const Row& row : rows)
        for (const bool hostTakesIt : {true, false}) {
            // Set in every pass, because a cut that goes through replaces the clipboard and the
            // paste rows need "p" and "q" there.
            QGuiApplication::clipboard()->setText(QStringLiteral("p\tq"));
            control->Book().SetCellText(0, 1, 2, L"a", nullptr);
            control->Book().SetCellText(0, 2, 2, L"b", nullptr);
            ClickCell(1, 2);
            ClickCell(2, 2, Qt::ShiftModifier);
            Events();
            // Makes the sink take the key in its handler; the sheet has to look at that answer
            // before it touches the cells.
            sink->swallowKeys = hostTakesIt;
            SendKey(sheet, QEvent::KeyPress, row.key, row.modifiers);
            const std::wstring what = std::wstring(row.event) + (hostTakesIt ? L" taken" : L" left");
            // The key event has to be the only one: emptying or filling the cells this way raises
            // no Change event, whether the host takes the key or leaves it.
            EXPECT_EQ(Events(), Log{row.event}) << what;
            const bool pasted = row.key == Qt::Key_V;
            // If the host takes the key, both cells keep their text. If not, a paste fills them
            // from the clipboard and the other two keys empty them.
            EXPECT_EQ(control->Book().TextAt(0, 1, 2), hostTakesIt ? L"a" : pasted ? L"p" : L"") << what;
            EXPECT_EQ(control->Book().TextAt(0, 2, 2), hostTakesIt ? L"b" : pasted ? L"q" : L"") << what;
        }
    sink->swallowKeys = false;
}

TEST_F(SpreadViewTest, ASelectedColumnDraggedByItsHeadingMovesWhereMovingIsAllowed)
{
    // The refused drag comes first and leaves the columns in place. The texts are written again in
    // each pass, so the second starts from the same order.
    for (const bool allowed : {false, true}) {
        Put(control, 397, CComVariant(allowed));
        Call(control.p, 269, {CComVariant(1), CComVariant(1), CComVariant(L"first")});
        Call(control.p, 269, {CComVariant(3), CComVariant(1), CComVariant(L"third")});
        Call(control.p, 269, {CComVariant(2), CComVariant(1), CComVariant(L"")});
        // Selected as a click on its heading selects it (a second click here would be a double click).
        control->Interaction().SelectBlock(CellBlock{1, 1, 1, control->Book().SheetAt(0).MaxRows()});
        // The horizontal place comes from the column's cells and the vertical one is 3 pixels from
        // the top, which lies in the heading row.
        const auto heading = [&](std::int32_t col) { return QPoint(CentreOf(col, 1).x(), 3); };
        SendMouse(sheet, QEvent::MouseButtonPress, heading(1), Qt::LeftButton, Qt::LeftButton);
        SendMouse(sheet, QEvent::MouseButtonRelease, heading(3), Qt::LeftButton, Qt::NoButton);
        // The columns hold "first", nothing and "third". Moving column 1 to place 3 shifts the
        // others left, giving nothing, "third" and "first".
        EXPECT_EQ(control->Book().TextAt(0, 3, 1), allowed ? L"first" : L"third") << allowed;
        EXPECT_EQ(control->Book().TextAt(0, 2, 1), allowed ? L"third" : L"") << allowed;
        if (allowed) {
            // The selection goes along with the moved column and still covers all its rows.
            EXPECT_EQ(View().selection, (CellBlock{3, 1, 3, control->Book().SheetAt(0).MaxRows()}));
        }
    }
}

TEST_F(SpreadViewTest, ScrollingMovesTheFirstShownLinesAndKeysKeepTheActiveCellInView)
{
    SendMessageW(sheet, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(View().topRow, 2);
    SendMessageW(sheet, WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_GT(View().leftCol, 1);
    SendMessageW(sheet, WM_VSCROLL, SB_TOP, 0);
    SendMessageW(sheet, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(View().topRow, 1);
    EXPECT_EQ(View().leftCol, 1);
    // A click lands on the cell shown under it after scrolling.
    SendMessageW(sheet, WM_VSCROLL, SB_LINEDOWN, 0);
    // The top row is now 2, and the click point comes from the cell's present place, so the view
    // has to map it back to row 5 and not to row 4.
    ClickCell(1, 5);
    EXPECT_EQ(View().activeRow, 5);
    // A delta of -120 is one wheel notch towards the user and scrolls three rows, from top row 2
    // to 5.
    SendWheel(sheet, QPoint(50, 50), -120);
    EXPECT_EQ(View().topRow, 5);

    SendMessageW(sheet, WM_VSCROLL, SB_TOP, 0);
    // The active cell is still in row 5, although the view was scrolled, so 40 steps down end in
    // row 45, which is below the first screen.
    for (int i = 0; i < 40; ++i)
        SendKey(sheet, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(View().activeRow, 45);
    EXPECT_FALSE(control->View()->CellRect(1, 45).isEmpty());
    // 400 is the height the sheet was hosted with, so the view must have scrolled until the whole
    // cell fits.
    EXPECT_LE(control->View()->CellRect(1, 45).bottom(), 400);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    GetScrollInfo(sheet, SB_VERT, &info);
    // The scroll bar counts rows as the view does, so its position has to equal the top row even
    // when keys did the scrolling.
    EXPECT_EQ(info.nPos, View().topRow);
}

// Home and End go to the first and the last used column of the row, with Ctrl
// to the first cell and the last used one; Page Down and Page Up move by the
// rows the window shows and stop at the sheet's edge.
TEST_F(SpreadViewTest, HomeEndAndPageKeysMoveTheActiveCell)
{
    control->Book().SetCellText(0, 4, 7, L"last", nullptr);
    control->Book().SetCellText(0, 2, 3, L"x", nullptr);
    // Sends the release as well, then returns the active column and row, so each expectation reads
    // as one key and the place it leads to.
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        SendKey(sheet, QEvent::KeyPress, key, modifiers);
        SendKey(sheet, QEvent::KeyRelease, key, modifiers);
        return std::pair{View().activeCol, View().activeRow};
    };
    ClickCell(2, 3);
    // Row 3 has text only up to column 2, yet End goes to column 4: the last used column is that
    // of the whole sheet, set here by the cell (4,7).
    EXPECT_EQ(press(Qt::Key_End), std::pair(4, 3));
    EXPECT_EQ(press(Qt::Key_Home), std::pair(1, 3));
    EXPECT_EQ(press(Qt::Key_End, Qt::ControlModifier), std::pair(4, 7));
    EXPECT_EQ(press(Qt::Key_Home, Qt::ControlModifier), std::pair(1, 1));

    // The page size is measured from row 1 and not assumed. If Page Down landed on row 21, a page
    // would be 20 rows, the second press would give row 41, and two presses of Page Up would lead
    // back to 1.
    const std::int32_t page = press(Qt::Key_PageDown).second - 1;
    EXPECT_GT(page, 5) << "a page is the rows the window shows";
    EXPECT_FALSE(control->View()->CellRect(1, 1 + page).isEmpty());
    EXPECT_EQ(press(Qt::Key_PageDown), std::pair(1, 1 + 2 * page));
    EXPECT_FALSE(control->View()->CellRect(1, 1 + 2 * page).isEmpty()) << "the window follows the active cell";
    EXPECT_EQ(press(Qt::Key_PageUp), std::pair(1, 1 + page));
    EXPECT_EQ(press(Qt::Key_PageUp), std::pair(1, 1));
    EXPECT_EQ(press(Qt::Key_PageUp), std::pair(1, 1)) << "the first row stops Page Up";
}

TEST_F(SpreadViewTest, ARestingMouseAsksForTheCellsTip)
{
    // Made before the mouse moves, so that the rest is timed by this clock. The test advances it
    // by hand and does not have to wait.
    ManualTimers clock;
    SendMouse(sheet, QEvent::MouseMove, CentreOf(2, 3), Qt::NoButton, Qt::NoButton);
    // Takes the events as it looks, so the second call sees only what the longer rest has raised.
    const auto asksForTheTip = [&] {
        Log events = Events();
        return std::find(events.begin(), events.end(), L"32(2,3,&,&,&,&)") != events.end();
    };
    clock.Advance(100);
    EXPECT_FALSE(asksForTheTip()) << "the mouse has not rested long enough";
    // Adds to the 100 already passed: the tip is asked for somewhere between 100 and 700 of rest.
    clock.Advance(600);
    EXPECT_TRUE(asksForTheTip());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("tip text"));
}

TEST_F(SpreadViewTest, SheetTabsShowAnotherSheet)
{
    EXPECT_TRUE(control->View()->TabRect(0).isEmpty()) << "one sheet needs no tabs";
    Put(control, 386, CComVariant(static_cast<LONG>(3)));
    // Tabs count from 0, as does the workbook's active sheet, while the event counts sheets from
    // 1. The click on tab 1 is therefore reported as a change from sheet 1 to sheet 2.
    QRect second = control->View()->TabRect(1);
    ASSERT_FALSE(second.isEmpty());
    SendClick(sheet, second.center());
    EXPECT_EQ(control->Book().ActiveSheet(), 1);
    EXPECT_EQ(Events(), (Log{L"122(1,2)"}));
    // Callers that show sheets their own way turn the tabs off.
    Put(control, 277, CComVariant(static_cast<LONG>(2)));
    EXPECT_TRUE(control->View()->TabRect(1).isEmpty());
}

TEST_F(SpreadViewTest, PaintsCellColoursAsStored)
{
    Put(control, 22, CComVariant(static_cast<LONG>(3)));
    Put(control, 102, CComVariant(static_cast<LONG>(2)));
    Put(control, -501, CComVariant(static_cast<LONG>(0x0000FF))); // red in the low byte
    UpdateWindow(sheet);
    auto window = win::FindWindowObject(sheet);
    ASSERT_NE(window, nullptr);
    QRect cell = control->View()->CellRect(3, 2);
    // The cell is empty, so its centre shows the ground colour with no text over it.
    QColor colour = window->surface.image.pixelColor(cell.center());
    EXPECT_EQ(colour, QColor(255, 0, 0));
}

// Event handlers read the active cell around every cell they write: a read asks for no paint, a write does.
TEST_F(SpreadViewTest, ReadingPropertiesLeavesTheWindowPaintedAndWritingAsksForAPaint)
{
    UpdateWindow(sheet);
    auto window = win::FindWindowObject(sheet);
    ASSERT_NE(window, nullptr);
    // The rest of the test needs a window with nothing left to paint; otherwise the checks on
    // reading and writing would prove nothing.
    ASSERT_TRUE(window->surface.invalid.isEmpty());
    Get(control, 22);
    Get(control, 102);
    EXPECT_TRUE(window->surface.invalid.isEmpty());
    // Even a put that only moves the working column marks part of the window for painting.
    Put(control, 22, CComVariant(static_cast<LONG>(3)));
    EXPECT_FALSE(window->surface.invalid.isEmpty());
}

TEST_F(SpreadViewTest, OwnerDrawnCellsAreDrawnByTheSinksOnTheWindow)
{
    // A second sink beside the fixture's log. It needs the control itself, because its handler
    // reads the cell back while the sheet is being painted.
    CComPtr<OwnerDrawSink> drawer = MakeComObject<OwnerDrawSink>(control.p);
    CComPtr<IConnectionPoint> point;
    control->FindConnectionPoint(ISpreadSheetEvents::iid, &point);
    DWORD drawerCookie = 0;
    ASSERT_EQ(point->Advise(drawer.p, &drawerCookie), S_OK);
    Put(control, 22, CComVariant(static_cast<LONG>(2)));
    Put(control, 102, CComVariant(static_cast<LONG>(3)));
    Put(control, 18, CComVariant(static_cast<LONG>(11)));
    Put(control, 173, CComVariant(static_cast<LONG>(4)));
    Put(control, -517, CComVariant(L"plus"));
    UpdateWindow(sheet);

    ASSERT_EQ(drawer->calls.size(), 1u);
    QRect cell = control->View()->CellRect(2, 3);
    // The right and bottom of a QRect are its last pixels inside, so one is added before the 15
    // twips per pixel: a cell from 10 to 73 ends at 74 * 15 = 1110. The device context differs
    // from run to run and is taken from the call. The last value is the 4 put on the cell above.
    std::vector<LONG> expected = {
        2, 3, drawer->calls[0][2], cell.left() * 15, cell.top() * 15, (cell.right() + 1) * 15, (cell.bottom() + 1) * 15,
        4};
    EXPECT_EQ(drawer->calls[0], expected);
    EXPECT_EQ(drawer->texts[0], L"plus");
    auto window = win::FindWindowObject(sheet);
    ASSERT_NE(window, nullptr);
    // The sink's drawing shows, and the cell's text is not drawn over it.
    for (QPoint inside : {cell.center(), cell.topLeft() + QPoint(3, cell.height() / 2)})
        EXPECT_EQ(window->surface.image.pixelColor(inside), QColor(0, 0, 255));
    // Reading the sheet while drawing asks for no further paint.
    ProcessEvents();
    // The handler moves the working cell in order to read it. If that asked for a paint, each
    // drawing would cause the next one, and a second call would show up here.
    EXPECT_EQ(drawer->calls.size(), 1u);
    point->Unadvise(drawerCookie);
}

// Two tree columns right of the row numbers: coloured cells, one owner-drawn.
class HeaderColumnsViewTest : public SpreadViewTest {
protected:
    // Runs the base setup first, since the puts below need its control and sheet window.
    void SetUp() override
    {
        SpreadViewTest::SetUp();
        ASSERT_EQ(Put(control, 340, CComVariant(LONG(3))), S_OK);
        for (LONG col : {LONG(-999), LONG(-998)})
            ASSERT_EQ(Invoke(control, 217, DISPATCH_PROPERTYPUT, {CComVariant(col), CComVariant(2.59)}), S_OK);
        Put(control, 22, CComVariant(LONG(-999)));
        Put(control, 23, CComVariant(LONG(-998)));
        Put(control, 102, CComVariant(LONG(1)));
        Put(control, 103, CComVariant(LONG(5)));
        // While this is on, the put that follows applies to the whole block, columns -999 to -998
        // and rows 1 to 5. It is turned off again before the owner-drawn cell is set, or the whole
        // block would take that type.
        Put(control, 12, CComVariant(true));
        Put(control, -501, CComVariant(LONG(0x00FF00))); // green
        Put(control, 12, CComVariant(false));
        Put(control, 22, CComVariant(LONG(-998)));
        Put(control, 102, CComVariant(LONG(2)));
        Put(control, 18, CComVariant(LONG(11)));
        Put(control, -517, CComVariant(L"plus"));
    }

    // The client rectangle of a row-header cell (column 0 or from -999) of a shown row.
    QRect HeaderCellRect(std::int32_t col, std::int32_t row)
    {
        const Sheet& shown = control->Book().SheetAt(0);
        // Header columns have a left edge and a width of their own but share their rows with the
        // cells, so top and height come from the cell in column 1. The row must be in view.
        QRect body = control->View()->CellRect(1, row);
        return QRect(RowHeaderColumnLeft(shown, col), body.top(), PixelsOfColumn(shown, col), body.height());
    }
};

TEST_F(HeaderColumnsViewTest, TreeColumnsArePaintedBetweenTheRowNumbersAndTheCells)
{
    CComPtr<OwnerDrawSink> drawer = MakeComObject<OwnerDrawSink>(control.p);
    CComPtr<IConnectionPoint> point;
    control->FindConnectionPoint(ISpreadSheetEvents::iid, &point);
    DWORD drawerCookie = 0;
    ASSERT_EQ(point->Advise(drawer.p, &drawerCookie), S_OK);
    UpdateWindow(sheet);

    const Sheet& shown = control->Book().SheetAt(0);
    // Both header columns were given the same width, so twice the width of one, added to the row
    // numbers' column, gives the place where the cells begin.
    EXPECT_EQ(control->View()->CellRect(1, 1).left(), PixelsOfColumn(shown, 0) + 2 * PixelsOfColumn(shown, -999));
    ASSERT_EQ(drawer->calls.size(), 1u);
    QRect glyph = HeaderCellRect(-998, 2);
    // Laid out as for a body cell, with the header column's negative number first. The last value
    // is 0, as nothing was put for it on this cell.
    std::vector<LONG> expected = {-998,
                                  2,
                                  drawer->calls[0][2],
                                  glyph.left() * 15,
                                  glyph.top() * 15,
                                  (glyph.right() + 1) * 15,
                                  (glyph.bottom() + 1) * 15,
                                  0};
    EXPECT_EQ(drawer->calls[0], expected);
    EXPECT_EQ(drawer->texts[0], L"plus");
    auto window = win::FindWindowObject(sheet);
    ASSERT_NE(window, nullptr);
    const QImage& image = window->surface.image;
    // The owner-drawn cell lies inside the green block, so blue here shows that the sink draws
    // over the cell's own colour.
    EXPECT_EQ(image.pixelColor(glyph.center()), QColor(0, 0, 255));
    for (std::int32_t col : {-999, -998})
        EXPECT_EQ(image.pixelColor(HeaderCellRect(col, 1).center()), QColor(0, 255, 0)) << col;
    EXPECT_EQ(image.pixelColor(HeaderCellRect(-999, 2).center()), QColor(0, 255, 0));
    // The colour must stop at the header columns: the first body cell was not in the block.
    EXPECT_NE(image.pixelColor(control->View()->CellRect(1, 1).center()), QColor(0, 255, 0));
    point->Unadvise(drawerCookie);
}

TEST_F(HeaderColumnsViewTest, ClicksOnTreeColumnsReportTheirColumnsAndLeaveTheActiveCell)
{
    // Discards what the two setups raised, so the comparison below sees the click alone.
    Events();
    SendClick(sheet, HeaderCellRect(-998, 2).center());
    EXPECT_EQ(Events(), (Log{L"5(-998,2)"}));
    // In another column and row than the click before, so the two are not taken together as a
    // double click.
    QPoint point = HeaderCellRect(-999, 3).center();
    SendClick(sheet, point);
    SendMouse(sheet, QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
    SendMouse(sheet, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    // The first click is reported once as event 5 and the double click adds event 11. No event for
    // leaving a cell appears, and the active cell stays at (1,1) with no editor open.
    EXPECT_EQ(Events(), (Log{L"5(-999,3)", L"11(-999,3)"}));
    EXPECT_EQ(View().activeCol, 1);
    EXPECT_EQ(View().activeRow, 1);
    EXPECT_EQ(control->View()->Editor(), nullptr);
}

} // namespace
} // namespace rux::spread
