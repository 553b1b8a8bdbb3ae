// The note editor as the user handles it, over the real rich-text control in
// the program's own note pane: a right click in the text opens the editor's
// menu, the formatting keys format, the tool buttons leave the keys with the
// text, text typed after a link is plain, a double click selects the word
// it hits and opens a link only when it hits one, "More Colours…" of the colour
// buttons asks the colour dialog once, and only an edit marks the document.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/frame/GanttMainFrame.h"
#include "app/taskui/notes/RichTextNoteEditor.h"
#include "app/taskui/notes/TaskNotePaneWidget.h"
#include "app/taskui/pane/TaskPanesController.h"
#include "platform/choosers/ChooserServices.h"
#include "platform/choosers/tests/ScriptedColorDialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/frame/ColorButton.h"
#include "platform/menus/PopupMenu.h"
#include "platform/shell/ShellLauncher.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rux::shell::testing {

namespace {

// Records the menu shown and chooses the entry at `choose` (none for -1).
class MenuRecorder : public menus::IPopupMenuDriver {
public:
    // Separators are skipped before choose is applied, so 0 is the first real entry whatever lines
    // the menu draws. An index outside the list chooses nothing, just as -1 does.
    QAction* Run(QMenu& menu, const QPoint&) override
    {
        QList<QAction*> entries;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                entries << action;
        for (QAction* action : entries)
            shown << action->text();
        return choose >= 0 && choose < entries.size() ? entries[choose] : nullptr;
    }
    int choose = -1;
    QStringList shown;
};

// Takes the place of the desktop: targets are recorded and reported as opened, and a program is
// refused, so no test starts anything outside.
class RecordingLauncher : public shell::IShellLauncher {
public:
    bool OpenWithDesktop(const QUrl& target) override
    {
        opened << target.toString();
        return true;
    }
    void ReportNoOpener(QWidget*, const QString&) override {}
    bool ConfirmRun(QWidget*, const QString&, const QStringList&) override { return false; }
    bool StartProgram(const QString&, const QStringList&, const QString&) override { return false; }
    QStringList opened;
};

// Captions are looked up by key, as the expected text depends on the translation in use.
QString Caption(const wchar_t* key)
{
    return QString::fromStdWString(dialogs::TranslateText(key));
}

} // namespace

// Starts the program with a single task, selects it and gives its note editor the keyboard. The
// tests then act on the QTextEdit inside the rich-text control: Write and Select set up text and
// selection directly, while the input under test arrives as real Qt events. Positions count
// characters from 0.
class NoteEditorInput : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        CComPtr<ITaskTree> tree;
        ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
        // Leaves the task added next as the only one in the document.
        tree->DeleteAllTasks();
        CComPtr<ITask> task;
        tree->AddTask(0, -1, CComBSTR(L"Noted"), &task);
        QApplication::processEvents();
        pane = Frame().NotePane();
        ASSERT_NE(pane, nullptr);
        // Selecting the task is what makes the pane show its note and take input.
        ClickTask(task);
        QApplication::processEvents();
        // Keyboard focus needs a visible, active window, so the window is shown and activated
        // before the text is given the focus.
        pane->window()->show();
        text = pane->Editor().findChild<QTextEdit*>();
        ASSERT_NE(text, nullptr) << "the rich-text control is not registered";
        text->window()->activateWindow();
        text->setFocus();
        QApplication::processEvents();
    }

    // The note holds these words; a link over the last one when target is given.
    void Write(const QString& words, const QString& target = {})
    {
        text->clear();
        QTextCursor cursor(text->document());
        cursor.insertText(words);
        if (!target.isEmpty()) {
            QTextCharFormat link;
            // The link is built from anchor and underline together, as the tests check that
            // neither spreads to later text.
            link.setAnchor(true);
            link.setAnchorHref(target);
            link.setFontUnderline(true);
            // Inserted before the link format is used, so the space stays plain. Write("see",
            // target) gives "see link", with the link at 4 to 7.
            cursor.insertText(QStringLiteral(" "));
            cursor.insertText(QStringLiteral("link"), link);
        }
        // Leaves the caret after the last character, which is directly behind the link if there is
        // one.
        cursor.movePosition(QTextCursor::End);
        text->setTextCursor(cursor);
    }
    void Select(int from, int to)
    {
        // The anchor stays at from and the caret goes to to, so 6 and 10 select the four
        // characters 6 to 9. Equal values just place the caret.
        QTextCursor cursor(text->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
    }
    // The middle of the character at position, in the viewport.
    QPoint PointOf(int position)
    {
        QTextCursor cursor(text->document());
        cursor.setPosition(position);
        // The caret's rectangle lies at the left edge of the character, so the centre is moved 3
        // pixels right to land on the character itself and not on the border with the one before.
        const QRect caret = text->cursorRect(cursor);
        return caret.center() + QPoint(3, 0);
    }
    QTextCharFormat FormatOf(int position)
    {
        QTextCursor cursor(text->document());
        // A cursor reports the format of the character before it, so the character at 6 is asked
        // about from position 7.
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    notes::TaskNotePaneWidget* pane = nullptr;
    QTextEdit* text = nullptr;
};

TEST_F(NoteEditorInput, ARightClickInTheTextOpensTheEditorsMenu)
{
    Write(QStringLiteral("alpha beta"));
    Select(6, 10);
    MenuRecorder menu;
    menu.choose = 0; // Cut
    menus::ScopedPopupMenuDriver driver(menu);
    // Position 2 lies in "alpha", outside the selected "beta". Cut must still remove "beta", so
    // the right click may not move the caret or drop the selection.
    const QPoint at = PointOf(2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, text->viewport()->mapToGlobal(at));
    // Sent to the viewport, the child widget that receives mouse events over the text.
    QApplication::sendEvent(text->viewport(), &click);
    EXPECT_EQ(menu.shown,
              (QStringList{Caption(L"miCut"), Caption(L"miCopy"), Caption(L"miPaste"), Caption(L"miRTFHyperlink")}));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("alpha "));
}

TEST_F(NoteEditorInput, TheFormattingKeysFormatTheSelection)
{
    struct Case {
        Qt::Key key;
        std::function<bool(const QTextCursor&)> formatted;
    };
    // The first three keys change the characters and are read from the character format; the last
    // three align the paragraph and are read from the block format.
    const Case cases[] = {
        {Qt::Key_B, [](const QTextCursor& c) { return c.charFormat().fontWeight() > QFont::Medium; }},
        {Qt::Key_I, [](const QTextCursor& c) { return c.charFormat().fontItalic(); }},
        {Qt::Key_U, [](const QTextCursor& c) { return c.charFormat().fontUnderline(); }},
        {Qt::Key_E, [](const QTextCursor& c) { return c.blockFormat().alignment() & Qt::AlignHCenter; }},
        {Qt::Key_R, [](const QTextCursor& c) { return c.blockFormat().alignment() & Qt::AlignRight; }},
        {Qt::Key_J, [](const QTextCursor& c) { return c.blockFormat().alignment() & Qt::AlignJustify; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        Write(QStringLiteral("alpha beta"));
        Select(6, 10);
        QTest::keyClick(text, c.key, Qt::ControlModifier);
        EXPECT_TRUE(c.formatted(text->textCursor()));
        // The key must work as a command. Had its letter been typed as well, it would have
        // replaced the selected "beta".
        EXPECT_EQ(text->toPlainText(), QStringLiteral("alpha beta"));
    }
}

TEST_F(NoteEditorInput, AClickOnAToolButtonLeavesTheKeysWithTheText)
{
    Write(QStringLiteral("alpha"));
    QToolButton* bold = nullptr;
    // The tool actions carry their command number as object name, and the bar holds the button
    // that belongs to an action.
    for (QToolBar* bar : pane->Editor().findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (action->objectName() == QLatin1String("406"))
                bold = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    ASSERT_NE(bold, nullptr);
    ASSERT_TRUE(text->hasFocus());
    QTest::mouseClick(bold, Qt::LeftButton);
    EXPECT_TRUE(text->hasFocus());
    // Typed into whichever widget has the focus, not into the text by name, so keys that went to
    // the button would be noticed here.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" b"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("alpha b"));
    // "alpha b" has its new letter at position 6. The bold was switched on with nothing selected,
    // so it has to last until the next typed character.
    EXPECT_GT(FormatOf(6).fontWeight(), QFont::Medium) << "the bold the button switched on stays on";
}

TEST_F(NoteEditorInput, TextTypedAfterALinkIsNotPartOfIt)
{
    Write(QStringLiteral("see"), QStringLiteral("https://example.org/plan"));
    // For "see link" this is 8: the link's last character is at 7 and the typed " now" takes 8 to
    // 11.
    const int end = int(text->toPlainText().size());
    QTest::keyClicks(text, QStringLiteral(" now"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("see link now"));
    EXPECT_TRUE(FormatOf(end - 1).isAnchor());
    for (int position = end; position < end + 4; ++position) {
        EXPECT_FALSE(FormatOf(position).isAnchor()) << position;
        EXPECT_FALSE(FormatOf(position).fontUnderline()) << position;
    }
    // Typed inside the link, text stays part of it.
    Select(end - 2, end - 2);
    QTest::keyClicks(text, QStringLiteral("x"));
    // The caret stood at 6, between "li" and "nk", so the x is now the character at 6 and must
    // carry the link's target.
    EXPECT_EQ(FormatOf(end - 2).anchorHref(), QStringLiteral("https://example.org/plan"));
}

TEST_F(NoteEditorInput, ADoubleClickSelectsTheWordAndOpensOnlyALinkItHits)
{
    RecordingLauncher launcher;
    shell::ScopedShellLauncher scopedLauncher(launcher);
    Write(QStringLiteral("alpha beta"), QStringLiteral("https://example.org/plan"));
    // Large enough for the point at height 250 used below to lie under the single line of text.
    text->resize(400, 300);

    // In "alpha beta link" position 7 is in "beta" and position 12 in the link.
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, PointOf(7));
    EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("beta"));
    EXPECT_TRUE(launcher.opened.isEmpty()) << launcher.opened.join(",").toStdString();

    // The empty area below the last line, which ends with the link.
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, QPoint(20, 250));
    // The text position nearest to that point is the end of the link, so finding the nearest
    // position is not enough: the click must really lie on the link.
    EXPECT_TRUE(launcher.opened.isEmpty());

    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, PointOf(12));
    // Stops the test here if nothing was opened, since back() needs a list that is not empty.
    ASSERT_FALSE(launcher.opened.isEmpty());
    EXPECT_EQ(launcher.opened.back(), QStringLiteral("https://example.org/plan"));
}

// "More Colours…" on the fill and the text colour buttons: the colour dialog
// is asked once, starting on white; Cancel leaves the text as it was, and the
// colour chosen reaches the selected text.
TEST_F(NoteEditorInput, MoreColoursAsksTheColourDialogOnceAndAppliesItsAnswer)
{
    // Pairs a button's number with the brush it should change, so both buttons go through the same
    // steps.
    struct Case {
        UINT button;
        std::function<QBrush(const QTextCharFormat&)> brush;
    };
    const Case cases[] = {
        {404, [](const QTextCharFormat& format) { return format.background(); }},
        {405, [](const QTextCharFormat& format) { return format.foreground(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        frame::ColorButton* button = nullptr;
        for (frame::ColorButton* each : pane->Editor().findChildren<frame::ColorButton*>())
            if (each->Id() == c.button)
                button = each;
        ASSERT_NE(button, nullptr);
        QAction* moreColours = nullptr;
        for (QAction* action : button->Popup()->actions())
            if (action->text() == QStringLiteral("More Colours…"))
                moreColours = action;
        ASSERT_NE(moreColours, nullptr);

        Write(QStringLiteral("alpha beta"));
        Select(6, 10);
        // Taken before the dialog is asked, so Cancel can be compared with the selection's real
        // starting state.
        const QBrush before = c.brush(FormatOf(7));
        choosers::testing::ScriptedColorDialog dialog;
        const choosers::ScopedChooserProvider scoped(dialog);
        moreColours->trigger();
        // One entry is recorded for each time the dialog is asked, holding the colour it starts
        // on. A single white entry therefore shows both the start colour and that it was asked
        // once. With no answer set the dialog counts as cancelled.
        EXPECT_EQ(dialog.shown, std::vector<COLORREF>{0xFFFFFF});
        EXPECT_EQ(c.brush(FormatOf(7)), before) << "Cancel changes nothing";

        dialog.answer = 0x00336699;
        moreColours->trigger();
        EXPECT_EQ(dialog.shown.size(), 2u);
        // A COLORREF holds blue, green and red from high to low, so 0x00336699 is red 0x99, green
        // 0x66 and blue 0x33, the order QColor takes.
        EXPECT_EQ(c.brush(FormatOf(7)).color(), QColor(0x99, 0x66, 0x33));
        // Position 2 is in "alpha", outside the selection from 6 to 10.
        EXPECT_EQ(c.brush(FormatOf(2)), before) << "only the selection takes it";
        EXPECT_EQ(text->toPlainText(), QStringLiteral("alpha beta"));
    }
}

// Clicks, a double click on a word and the keys that move the caret or select
// change nothing: the document stays unmodified and the note is not written
// again; a typed character marks it.
TEST_F(NoteEditorInput, OnlyAnEditInTheNoteMarksTheDocument)
{
    CComPtr<ITask> task = TaskNamed(L"Noted");
    ASSERT_TRUE(task);
    // The note is set through the task, not typed; the events processed next let the pane load it.
    ASSERT_EQ(task->put_Notes(CComBSTR(L"{\\rtf1\\ansi alpha beta gamma}")), S_OK);
    QApplication::processEvents();
    ASSERT_EQ(text->toPlainText(), QStringLiteral("alpha beta gamma"));
    text->resize(400, 300);
    // Cleared once the note is in place, so that whatever sets the flag afterwards comes from the
    // input below.
    Central().put_IsModified(VARIANT_FALSE);
    auto modified = [this] {
        VARIANT_BOOL value = VARIANT_FALSE;
        Central().get_IsModified(&value);
        return value != VARIANT_FALSE;
    };

    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, PointOf(2));
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, PointOf(7));
    ASSERT_EQ(text->textCursor().selectedText(), QStringLiteral("beta"));
    // Covers moving by character and line, jumping to both ends, extending the selection and
    // copying.
    for (const auto& [key, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Right, {}},
             {Qt::Key_Left, {}},
             {Qt::Key_Down, {}},
             {Qt::Key_End, Qt::ControlModifier},
             {Qt::Key_Home, Qt::ControlModifier},
             {Qt::Key_Right, Qt::ShiftModifier},
             {Qt::Key_C, Qt::ControlModifier},
         })
        QTest::keyClick(text, key, modifiers);
    EXPECT_FALSE(modified());
    // S_FALSE tells that the commit found no edit and wrote nothing; S_OK below tells that the
    // note was written.
    EXPECT_EQ(pane::TaskPanesController::Instance().CommitTaskNote(), S_FALSE) << "nothing to write";

    // The caret goes to the end first, so the typed character follows "gamma" directly.
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(text, QStringLiteral("!"));
    EXPECT_TRUE(modified());
    EXPECT_EQ(pane::TaskPanesController::Instance().CommitTaskNote(), S_OK);
    CComBSTR note;
    task->get_Notes(&note);
    // Searches for the words alone, because the control puts its own rich-text formatting around
    // them. A null note is read as empty.
    EXPECT_NE(std::wstring(note ? note.m_str : L"").find(L"gamma!"), std::wstring::npos);
}

} // namespace rux::shell::testing
