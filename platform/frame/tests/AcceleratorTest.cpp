/*
 * Checks how key presses become commands, first with an accelerator table alone and then in a
 * shown sample frame that receives key events. The fixture enables the commands and activates the
 * window; Press then focuses a widget, sends one key and returns the commands the target recorded.
 * The frame tests turn on who gets a key first: the window, an edit in a pane, or an editor placed
 * inside the central widget.
 */
#include "platform/frame/tests/FrameFixture.h"

#include "platform/frame/DockPane.h"
#include "platform/frame/PaneDocking.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/tests/SyntheticInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using namespace rux::frame;
using namespace rux::frame::testing;

TEST(AcceleratorTableTest, KeysTranslateWithExactModifiers)
{
    const AcceleratorTable table{{FVIRTKEY | FCONTROL, 'Y', 57644},
                                 {FVIRTKEY | FALT, VK_BACK, 57643},
                                 {FVIRTKEY | FCONTROL, 'Z', 57643},
                                 {FVIRTKEY | FSHIFT, (VK_F1 + 5), 57681},
                                 {FVIRTKEY, (VK_F1 + 5), 57680}};
    struct Row {
        int key;
        bool shift, control, alt;
        std::optional<UINT> command;
    };
    // An extra modifier is as much a mismatch as a missing one: Ctrl+Y gives 57644, while
    // Ctrl+Shift+Y and a plain Y give no command.
    const Row rows[] = {
        {'Y', false, true, false, 57644},          {'Y', true, true, false, std::nullopt},
        {'Y', false, false, false, std::nullopt},  {VK_BACK, false, false, true, 57643},
        {'Z', false, true, false, 57643},          {(VK_F1 + 5), true, false, false, 57681},
        {(VK_F1 + 5), false, false, false, 57680}, {(VK_F1 + 5), false, true, false, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(table.Translate(row.key, row.shift, row.control, row.alt), row.command) << row.key;
    // Command 57643 has two keys, and Alt+Backspace stands before Ctrl+Z in the table, so its text
    // is the one returned. An id without a key gives an empty text.
    EXPECT_EQ(table.KeyTextOf(57643), "Alt+Backspace") << "the first key of the command";
    EXPECT_EQ(table.KeyTextOf(57681), "Shift+F6");
    EXPECT_EQ(table.KeyTextOf(1), "");

    // Tables are found by module and number together, so the unregistered 129 loads as an empty
    // table.
    RegisterAcceleratorTable("kittest", 128, table);
    EXPECT_EQ(LoadAcceleratorTable("kittest", 128).Entries().size(), 5u);
    EXPECT_TRUE(LoadAcceleratorTable("kittest", 129).Empty());
}

class AcceleratorTest : public ::testing::Test {
protected:
    // The second flag of a rule is the one that TheKeyOfADisabledCommandDoesNothing turns off. The
    // frame must be the active window before a test starts, since a widget gets the keyboard focus
    // only in an active window.
    void SetUp() override
    {
        for (UINT id : {kNew, kUndo, kRefresh, kIndent})
            sample_.target.rules[id] = {true, true};
        sample_.frame->show();
        QApplication::setActiveWindow(sample_.frame.get());
        rux::win::testing::ProcessEventsUntil([this] { return sample_.frame->isActiveWindow(); });
    }

    // Presses the key in the focus widget as the user would; the commands run.
    std::vector<UINT> Press(QWidget* focus, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
    {
        focus->setFocus(Qt::OtherFocusReason);
        rux::win::testing::ProcessEventsUntil([focus] { return focus->hasFocus(); });
        // Cleared after the focus has settled, so the result holds just the commands this key ran.
        sample_.target.ran.clear();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        // sendEvent returns once the event has been handled, so the recorded commands can be read
        // right after the release. A command put off to the event queue would be missing from the
        // result.
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(focus, &release);
        return sample_.target.ran;
    }

    SampleFrame sample_;
};

TEST_F(AcceleratorTest, AnEditKeepsTheKeysItUsesAndTheWindowGetsTheRest)
{
    // Ctrl+X besides the sample's keys: a key that a line edit uses as well.
    sample_.frame->SetAccelerators({{FVIRTKEY | FCONTROL, 'N', WORD(kNew)},
                                    {FVIRTKEY | FCONTROL, 'Z', WORD(kUndo)},
                                    {FVIRTKEY | FALT, VK_BACK, WORD(kUndo)},
                                    {FVIRTKEY | FCONTROL, 'X', WORD(kCut)},
                                    {FVIRTKEY, (VK_F1 + 4), WORD(kRefresh)},
                                    {FVIRTKEY | FALT | FSHIFT, VK_RIGHT, WORD(kIndent)}});
    // SetUp enables no rule for kCut, so the Ctrl+X rows need it here.
    sample_.target.rules[kCut] = {true, true};
    auto* line = qobject_cast<QLineEdit*>(sample_.frame->Panes().Pane(kTaskInfo)->widget());
    auto* note = qobject_cast<QTextEdit*>(sample_.frame->Panes().Pane(kTaskNote)->widget());
    // This field and inPlace are both children of the central widget and differ in being editable:
    // Ctrl+N runs its command from the read-only field, but inPlace keeps the key.
    auto* readOnly = new QLineEdit(sample_.frame->centralWidget());
    readOnly->setReadOnly(true);
    readOnly->setText("fixed");
    readOnly->show();
    auto* inPlace = new QLineEdit(sample_.frame->centralWidget());
    inPlace->show();
    QWidget* chart = sample_.frame->centralWidget();
    ASSERT_TRUE(line && note);
    // setText also clears the undo history of a line edit, so the Ctrl+Z row finds nothing to take
    // back in the edit and expects the window's kUndo.
    line->setText("2 days");

    struct Row {
        const char* what;
        QWidget* focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::vector<UINT> ran;
    };
    // An empty command list means either that the key has no command, as with Ctrl+Q in the chart,
    // or that the editor kept the key, as in the two inPlace rows.
    const Row rows[] = {
        {"Ctrl+N in the chart", chart, Qt::Key_N, Qt::ControlModifier, "\x0e", {kNew}},
        {"Alt+Backspace in the chart", chart, Qt::Key_Backspace, Qt::AltModifier, "", {kUndo}},
        {"F5 in the chart", chart, Qt::Key_F5, Qt::NoModifier, "", {kRefresh}},
        {"Alt+Shift+Right in the chart", chart, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier, "", {kIndent}},
        {"Ctrl+X in the chart", chart, Qt::Key_X, Qt::ControlModifier, "", {kCut}},
        {"a key without a command", chart, Qt::Key_Q, Qt::ControlModifier, "", {}},
        {"F5 in a line edit", line, Qt::Key_F5, Qt::NoModifier, "", {kRefresh}},
        {"Alt+Shift+Right in a line edit", line, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier, "", {kIndent}},
        {"Ctrl+Z in a line edit whose text the program set", line, Qt::Key_Z, Qt::ControlModifier, "", {kUndo}},
        {"Ctrl+N in a text editor", note, Qt::Key_N, Qt::ControlModifier, "", {kNew}},
        {"Ctrl+Z in a text editor with nothing typed", note, Qt::Key_Z, Qt::ControlModifier, "", {kUndo}},
        {"Ctrl+N in a read-only field", readOnly, Qt::Key_N, Qt::ControlModifier, "", {kNew}},
        {"Ctrl+N in an editor open in the document's view", inPlace, Qt::Key_N, Qt::ControlModifier, "", {}},
        {"Ctrl+Z in an editor open in the document's view", inPlace, Qt::Key_Z, Qt::ControlModifier, "", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Press(row.focus, row.key, row.modifiers, row.text), row.ran) << row.what;
    line->setFocus(Qt::OtherFocusReason);
    // Ctrl+X cuts only selected text, so the selection lets the test see both effects: no command
    // runs, and the edit is emptied.
    line->selectAll();
    EXPECT_EQ(Press(line, Qt::Key_X, Qt::ControlModifier), std::vector<UINT>{}) << "Ctrl+X in a line edit";
    EXPECT_EQ(line->text(), "") << "Ctrl+X cut the edit's own text";
    // Clears the undo history once more; otherwise the cut would remain as a step for the second
    // Ctrl+Z in the loop below to take back.
    line->setText(QString());

    // What is typed stays in the edit, and Ctrl+Z takes back the edit's own steps
    // before it reaches the window's undo.
    for (QWidget* edit : {static_cast<QWidget*>(line), static_cast<QWidget*>(note)}) {
        // The typed letter is the one step in the edit's history. The first Ctrl+Z removes it and
        // runs no command, and the second finds the history empty and reaches kUndo, so the three
        // presses depend on their order.
        EXPECT_EQ(Press(edit, Qt::Key_A, Qt::NoModifier, "a"), std::vector<UINT>{});
        EXPECT_EQ(Press(edit, Qt::Key_Z, Qt::ControlModifier), std::vector<UINT>{}) << "the edit's own undo";
        EXPECT_EQ(Press(edit, Qt::Key_Z, Qt::ControlModifier), std::vector<UINT>{kUndo}) << "nothing left in it";
    }
    EXPECT_EQ(note->toPlainText(), "");
}

TEST_F(AcceleratorTest, TheKeyOfADisabledCommandDoesNothing)
{
    // The same key is pressed under both rules, so the second press proves that the first ran
    // nothing because of the disabled rule and not for want of a key.
    sample_.target.rules[kUndo] = {true, false};
    QWidget* chart = sample_.frame->centralWidget();
    EXPECT_EQ(Press(chart, Qt::Key_Z, Qt::ControlModifier), std::vector<UINT>{});
    sample_.target.rules[kUndo] = {true, true};
    EXPECT_EQ(Press(chart, Qt::Key_Z, Qt::ControlModifier), std::vector<UINT>{kUndo});
}

// Alt and a letter opens the menu bar's menu from the chart and from a pane's field, and types nothing into
// the field; an editor open in place in the document's view keeps the key. A letter of no menu does nothing.
TEST_F(AcceleratorTest, MenuBarKeysOpenMenusExceptInAnEditorOpenInPlace)
{
    auto* line = qobject_cast<QLineEdit*>(sample_.frame->Panes().Pane(kTaskInfo)->widget());
    auto* note = qobject_cast<QTextEdit*>(sample_.frame->Panes().Pane(kTaskNote)->widget());
    auto* inPlace = new QLineEdit(sample_.frame->centralWidget());
    inPlace->show();
    QMenuBar* bar = sample_.frame->menuBar();
    QMenu* file = bar->actions().value(0)->menu();
    QMenu* edit = bar->actions().value(1)->menu();
    struct Row {
        const char* what;
        QWidget* focus;
        Qt::Key key;
        QMenu* opens;
        QString typed; // what the edit holds afterwards
    };
    // A null text, written {}, skips the text check because the chart holds none, while "" is
    // empty but not null and demands that the edit stay empty. The "f" in the last row shows that
    // the in-place editor took the key as typing.
    const Row rows[] = {
        {"Alt+F in the chart", sample_.frame->centralWidget(), Qt::Key_F, file, {}},
        {"Alt+F in a pane's line edit", line, Qt::Key_F, file, ""},
        {"Alt+E in a pane's line edit", line, Qt::Key_E, edit, ""},
        {"Alt+F in a pane's text editor", note, Qt::Key_F, file, ""},
        {"Alt+Q, of no menu, in a pane's line edit", line, Qt::Key_Q, nullptr, ""},
        {"Alt+F in an editor open in the document's view", inPlace, Qt::Key_F, nullptr, "f"},
    };
    auto textOf = [](QWidget* widget) {
        if (auto* lineEdit = qobject_cast<QLineEdit*>(widget))
            return lineEdit->text();
        if (auto* textEdit = qobject_cast<QTextEdit*>(widget))
            return textEdit->toPlainText();
        return QString();
    };
    for (const Row& row : rows) {
        // Several rows share one edit, so it is emptied first and the text compared afterwards
        // comes from this row's key alone.
        if (auto* lineEdit = qobject_cast<QLineEdit*>(row.focus))
            lineEdit->clear();
        if (auto* textEdit = qobject_cast<QTextEdit*>(row.focus))
            textEdit->clear();
        row.focus->setFocus(Qt::OtherFocusReason);
        rux::win::testing::ProcessEventsUntil([&] { return row.focus->hasFocus(); });
        // Unlike the plain sendEvent in Press, keyClick offers the key to shortcuts first, as a
        // real key press does, and menu keys depend on that.
        QTest::keyClick(row.focus, row.key, Qt::AltModifier);
        QApplication::processEvents();
        // Both menus are checked for each row, so opening the wrong one fails as well. They are
        // closed again because an open popup would take the keys of the next row.
        for (QMenu* menu : {file, edit}) {
            EXPECT_EQ(menu->isVisible(), menu == row.opens) << row.what << ": " << menu->title().toStdString();
            menu->close();
        }
        QApplication::processEvents();
        if (!row.typed.isNull()) {
            EXPECT_EQ(textOf(row.focus).toStdString(), row.typed.toStdString()) << row.what;
        }
    }
}

} // namespace
