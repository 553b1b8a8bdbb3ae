// A name typed into the task information pane and not applied yet, as the
// user leaves it to start a command: whichever way the command is started,
// the name reaches the task before the command reads it; undo and redo drop it.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "app/taskui/pane/TaskInfoPane.h"
#include "platform/frame/KitStatusBar.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/MainFrame.h"
#include "platform/frame/PaneDocking.h"
#include "platform/menus/QtMenuView.h"
#include "platform/win/tests/SyntheticInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>

namespace rux::shell::testing {

namespace {

constexpr const wchar_t* kTyped = L"Umzugstag";

// A copy of the sample open in the shown, active main window, the pane pinned
// beside the chart, "Moving day" selected.
class TypedPaneTextTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(xml.Registered());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(ShowActiveMainWindow());
        copy = TempFile("move.rux3");
        std::filesystem::copy_file(std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3", copy);
        ASSERT_EQ(Central().OpenFile(copy.wstring()), S_OK);
        frame::PaneDocking& panes = Frame().Window().Panes();
        panes.SetAutoHide(kTaskInfoPane, false);
        panes.ShowPane(kTaskInfoPane, true);
        win::testing::ProcessEvents();
        movingDay = TaskNamed(L"Moving day");
        ASSERT_TRUE(movingDay);
    }
    void TearDown() override
    {
        movingDay.Release();
        Central().put_IsModified(VARIANT_FALSE);
        ShellTest::TearDown();
    }

    QLineEdit* NameBox() { return Frame().InfoPane()->ItemAs<QLineEdit>(pane::TaskInfoPane::kName); }
    std::wstring NameShown() { return NameBox()->text().toStdWString(); }
    std::wstring Name()
    {
        CComBSTR name;
        movingDay->get_Name(&name);
        return name ? std::wstring(name) : std::wstring();
    }
    // The task selected, its name typed over in the pane's box, which keeps the focus: no Enter, no Tab.
    void SelectAndType()
    {
        ClickTask(movingDay);
        win::testing::ProcessEvents();
        ASSERT_EQ(NameShown(), L"Moving day");
        QTest::mouseClick(NameBox(), Qt::LeftButton);
        NameBox()->selectAll();
        QTest::keyClicks(NameBox(), QString::fromWCharArray(kTyped));
        ASSERT_EQ(QApplication::focusWidget(), NameBox());
        ASSERT_EQ(Name(), L"Moving day");
    }
    // A key pressed in the pane's box, as the keyboard gives it.
    void PressInBox(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(NameBox(), key, modifiers);
        win::testing::ProcessEvents();
    }

    // The menu bar's menu that holds the command, opened with a click on its title, then the command's item
    // chosen in it. check runs while the menu is open.
    void ChooseFromMenu(UINT command, const std::function<void()>& check)
    {
        QMenuBar* bar = Frame().Window().menuBar();
        for (QAction* title : bar->actions()) {
            QMenu* menu = title->menu();
            if (menu == nullptr)
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
            win::testing::ProcessEvents();
            ASSERT_TRUE(menu->isVisible());
            // The menu's items are made as it opens.
            for (QAction* item : menu->actions()) {
                if (menus::QtMenuView::CommandOf(item) != command)
                    continue;
                check();
                ASSERT_TRUE(item->isEnabled());
                menu->setActiveAction(item);
                QTest::keyClick(menu, Qt::Key_Return);
                win::testing::ProcessEvents();
                return;
            }
            QTest::keyClick(menu, Qt::Key_Escape);
            win::testing::ProcessEvents();
        }
        FAIL() << "no menu holds command " << command;
    }

    XmlAdapterRegistration xml;
    std::filesystem::path copy;
    CComPtr<ITask> movingDay;
};

// The issue as a user met it: Task Properties opened while the name typed in
// the pane waits for Enter shows the typed name, and OK keeps it.
TEST_F(TypedPaneTextTest, TaskPropertiesShowsAndKeepsANameTypedInThePane)
{
    struct Way {
        const char* name;
        std::function<void()> start;
    } ways[] = {
        {"the tool bar's button", [&] { ClickToolButton(kTaskProperties); }},
        {"the Task menu's item", [&] { Frame().Window().ExecuteCommand(kTaskProperties); }},
        {"a double click on the task in the chart", [&] { Central().TaskDblClick(movingDay); }},
        {"another program, through the action handler",
         [&] {
             CComPtr<IActionHandler> handler;
             ASSERT_EQ(Central().QueryInterface(IActionHandler::iid, reinterpret_cast<void**>(&handler)), S_OK);
             handler->OnTaskProperties();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        SelectAndType();
        std::wstring inSheet;
        dialogs::ScopedModalRunner runner([&](QWidget& window) { PressOkInTaskProperties(window, inSheet); });
        way.start();
        win::testing::ProcessEvents();
        EXPECT_EQ(inSheet, kTyped);
        EXPECT_EQ(Name(), kTyped);
        EXPECT_EQ(NameShown(), kTyped);
        movingDay->put_Name(CComBSTR(L"Moving day"));
        win::testing::ProcessEvents();
    }
}

// Any command started from the window, by a key the pane's box leaves to the
// window or by a tool-bar button, finds the typed name applied: the rename is
// the step before the command's own, and a save writes it, leaving nothing unsaved.
TEST_F(TypedPaneTextTest, EveryCommandFindsANameTypedInThePaneApplied)
{
    struct Way {
        const char* name;
        std::function<void()> start;
        bool saves;
        LONG steps; // the undo steps after it: the rename's, then the command's own (a save clears them)
    } ways[] = {
        {"Alt+Shift+Down, move down", [&] { PressInBox(Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier); }, false, 2},
        {"the tool bar's Move up", [&] { ClickToolButton(kTaskShiftUp); }, false, 2},
        {"Ctrl+S, save", [&] { PressInBox(Qt::Key_S, Qt::ControlModifier); }, true, 0},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        SelectAndType();
        Chart()->ClearUndoRedo();
        way.start();
        EXPECT_EQ(Name(), kTyped);
        EXPECT_EQ(NameShown(), kTyped);
        ASSERT_EQ(UndoSteps(), way.steps);
        if (way.steps > 0) {
            CComBSTR first;
            Chart()->GetUndoActionCaption(way.steps, &first);
            EXPECT_EQ(std::wstring(first), Central().Tr(L"ucModifyTask"));
        }
        VARIANT_BOOL modified = VARIANT_TRUE;
        Central().get_IsModified(&modified);
        EXPECT_EQ(modified == VARIANT_FALSE, way.saves);
        movingDay->put_Name(CComBSTR(L"Moving day"));
        win::testing::ProcessEvents();
    }
}

// Undo and redo take the document back or forth, not into the box: a name
// typed and not applied is dropped, the box shows the task's name again, and
// Enter afterwards writes nothing. The step undone may be the task's own or
// touch no task at all.
TEST_F(TypedPaneTextTest, UndoAndRedoDropANameTypedInThePane)
{
    double before = 0;
    movingDay->get_Duration(&before);
    auto duration = [&] {
        double days = 0;
        movingDay->get_Duration(&days);
        return days;
    };
    auto resources = [&] {
        CComPtr<IResources> list;
        LONG count = 0;
        if (SUCCEEDED(Chart()->get_Resources(&list)) && list)
            list->get_Count(&count);
        return count;
    };
    const LONG resourcesBefore = resources();
    struct Way {
        const char* name;
        UINT command;
        std::function<void()> step;       // the step made before the name is typed
        std::function<bool()> commandRan; // what the command did to the document
    } ways[] = {
        {"undo of the task's new duration", kEditUndo, [&] { movingDay->put_Duration(before + 1); },
         [&] { return duration() == before; }},
        {"redo of it", kEditRedo,
         [&] {
             movingDay->put_Duration(before + 1);
             Chart()->Undo(1);
         },
         [&] { return duration() == before + 1; }},
        {"undo of a resource added", kEditUndo,
         [&] {
             CComPtr<IResources> list;
             CComPtr<IResource> added;
             Chart()->get_Resources(&list);
             list->Add(CComBSTR(L"Movers"), &added);
         },
         [&] { return resources() == resourcesBefore; }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Chart()->ClearUndoRedo();
        way.step();
        SelectAndType();
        Frame().Window().ExecuteCommand(way.command);
        win::testing::ProcessEvents();
        EXPECT_TRUE(way.commandRan());
        EXPECT_EQ(Name(), L"Moving day");
        EXPECT_EQ(NameShown(), L"Moving day");
        PressInBox(Qt::Key_Return, Qt::NoModifier);
        EXPECT_EQ(Name(), L"Moving day");
        movingDay->put_Duration(before);
    }
}

// Undo and redo chosen from the Edit menu while a name typed in the pane waits
// do what the tool bar's do: opening the menu writes no rename of its own, so
// undo takes back the step the user made and redo still has its step to make.
TEST_F(TypedPaneTextTest, UndoAndRedoFromTheEditMenuTakeTheUsersStepNotTheTypedName)
{
    double before = 0;
    movingDay->get_Duration(&before);
    auto duration = [&] {
        double days = 0;
        movingDay->get_Duration(&days);
        return days;
    };
    struct Way {
        const char* name;
        UINT command;
        std::function<void()> step; // made before the name is typed
        double after;               // the duration the command leaves
        LONG undoSteps, redoSteps;  // while the menu is open
    } ways[] = {
        {"Undo", kEditUndo, [&] { movingDay->put_Duration(before + 1); }, before, 1, 0},
        {"Redo", kEditRedo,
         [&] {
             movingDay->put_Duration(before + 1);
             Chart()->Undo(1);
         },
         before + 1, 0, 1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Chart()->ClearUndoRedo();
        way.step();
        SelectAndType();
        ChooseFromMenu(way.command, [&] {
            EXPECT_EQ(Name(), L"Moving day") << "opening the menu renames nothing";
            EXPECT_EQ(UndoSteps(), way.undoSteps);
            LONG redo = 0;
            Chart()->get_CountRedoActions(&redo);
            EXPECT_EQ(redo, way.redoSteps);
        });
        EXPECT_EQ(duration(), way.after);
        EXPECT_EQ(Name(), L"Moving day");
        EXPECT_EQ(NameShown(), L"Moving day");
        movingDay->put_Duration(before);
    }
}

// Alt and a letter in the pane's Name box opens the menu bar's menu, as it does
// elsewhere in the window: the letter is not typed into the name, and the name
// typed before waits, unapplied, for the command chosen in the menu.
TEST_F(TypedPaneTextTest, AltAndALetterInTheNameBoxOpensTheMenuAndTypesNothing)
{
    SelectAndType();
    Chart()->ClearUndoRedo();
    QTest::keyClick(NameBox(), Qt::Key_T, Qt::AltModifier);
    win::testing::ProcessEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+T opened no menu";
    EXPECT_TRUE(Frame().Window().menuBar()->actions().contains(menu->menuAction()));
    EXPECT_EQ(NameShown(), kTyped);
    EXPECT_EQ(Name(), L"Moving day");
    EXPECT_EQ(UndoSteps(), 0);
    // Closed without a command: the box has the keys and the typed name back, and Enter applies it.
    QTest::keyClick(menu, Qt::Key_Escape);
    win::testing::ProcessEvents();
    ASSERT_EQ(QApplication::focusWidget(), NameBox());
    PressInBox(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(Name(), kTyped);
    EXPECT_EQ(UndoSteps(), 1);
    movingDay->put_Name(CComBSTR(L"Moving day"));
}

// A duration the pane cannot read, in the program's own window: the frame's
// message pane names it, and the task keeps its duration.
TEST_F(TypedPaneTextTest, ARefusedDurationIsNamedInTheFramesMessagePane)
{
    ClickTask(movingDay);
    win::testing::ProcessEvents();
    double before = 0;
    movingDay->get_Duration(&before);
    auto* box = Frame().InfoPane()->ItemAs<QLineEdit>(pane::TaskInfoPane::kDuration);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Return);
    win::testing::ProcessEvents();
    EXPECT_TRUE(Frame().Window().StatusPanes()->currentMessage().contains(QStringLiteral("\"abc\"")))
        << Frame().Window().StatusPanes()->currentMessage().toStdString();
    double after = 0;
    movingDay->get_Duration(&after);
    EXPECT_EQ(after, before);
}

} // namespace

} // namespace rux::shell::testing
