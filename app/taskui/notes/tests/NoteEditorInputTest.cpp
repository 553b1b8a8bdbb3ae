// The note editor as the user handles it, over the real rich-text control in
// the program's own note pane: a right click in the text opens the editor's
// menu, the formatting keys format, the tool buttons leave the keys with the
// text, text typed after a link is plain, and a double click selects the word
// it hits and opens a link only when it hits one.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/frame/GanttMainFrame.h"
#include "app/taskui/notes/RichTextNoteEditor.h"
#include "app/taskui/notes/TaskNotePaneWidget.h"
#include "platform/dialogs/DialogEnvironment.h"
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

namespace rux::shell::testing {

namespace {

// Records the menu shown and chooses the entry at `choose` (none for -1).
class MenuRecorder : public menus::IPopupMenuDriver {
public:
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

QString Caption(const wchar_t* key)
{
    return QString::fromStdWString(dialogs::TranslateText(key));
}

} // namespace

class NoteEditorInput : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        CComPtr<ITaskTree> tree;
        ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
        tree->DeleteAllTasks();
        CComPtr<ITask> task;
        tree->AddTask(0, -1, CComBSTR(L"Noted"), &task);
        QApplication::processEvents();
        pane = Frame().NotePane();
        ASSERT_NE(pane, nullptr);
        ClickTask(task);
        QApplication::processEvents();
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
            link.setAnchor(true);
            link.setAnchorHref(target);
            link.setFontUnderline(true);
            cursor.insertText(QStringLiteral(" "));
            cursor.insertText(QStringLiteral("link"), link);
        }
        cursor.movePosition(QTextCursor::End);
        text->setTextCursor(cursor);
    }
    void Select(int from, int to)
    {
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
        const QRect caret = text->cursorRect(cursor);
        return caret.center() + QPoint(3, 0);
    }
    QTextCharFormat FormatOf(int position)
    {
        QTextCursor cursor(text->document());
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
    const QPoint at = PointOf(2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, text->viewport()->mapToGlobal(at));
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
        EXPECT_EQ(text->toPlainText(), QStringLiteral("alpha beta"));
    }
}

TEST_F(NoteEditorInput, AClickOnAToolButtonLeavesTheKeysWithTheText)
{
    Write(QStringLiteral("alpha"));
    QToolButton* bold = nullptr;
    for (QToolBar* bar : pane->Editor().findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (action->objectName() == QLatin1String("406"))
                bold = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    ASSERT_NE(bold, nullptr);
    ASSERT_TRUE(text->hasFocus());
    QTest::mouseClick(bold, Qt::LeftButton);
    EXPECT_TRUE(text->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" b"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("alpha b"));
    EXPECT_GT(FormatOf(6).fontWeight(), QFont::Medium) << "the bold the button switched on stays on";
}

TEST_F(NoteEditorInput, TextTypedAfterALinkIsNotPartOfIt)
{
    Write(QStringLiteral("see"), QStringLiteral("https://example.org/plan"));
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
    EXPECT_EQ(FormatOf(end - 2).anchorHref(), QStringLiteral("https://example.org/plan"));
}

TEST_F(NoteEditorInput, ADoubleClickSelectsTheWordAndOpensOnlyALinkItHits)
{
    RecordingLauncher launcher;
    shell::ScopedShellLauncher scopedLauncher(launcher);
    Write(QStringLiteral("alpha beta"), QStringLiteral("https://example.org/plan"));
    text->resize(400, 300);

    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, PointOf(7));
    EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("beta"));
    EXPECT_TRUE(launcher.opened.isEmpty()) << launcher.opened.join(",").toStdString();

    // The empty area below the last line, which ends with the link.
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, QPoint(20, 250));
    EXPECT_TRUE(launcher.opened.isEmpty());

    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, PointOf(12));
    ASSERT_FALSE(launcher.opened.isEmpty());
    EXPECT_EQ(launcher.opened.back(), QStringLiteral("https://example.org/plan"));
}

} // namespace rux::shell::testing
