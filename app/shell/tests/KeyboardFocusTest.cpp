// Where the keys go in the main window, driven as a user drives it: after a
// document opens, after a click in the task tree, after a menu closes, what
// Insert and Enter do in the tree, and the window's keys from a pane's field.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "app/taskui/pane/TaskInfoPane.h"
#include "platform/frame/MainFrame.h"
#include "platform/frame/PaneDocking.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>

namespace rux::shell::testing {

namespace {

class KeyboardFocusTest : public ShellTest {
protected:
    // Opens the sample, or a copy of it, in the shown, active main window.
    void OpenSample(const std::filesystem::path& copy = {})
    {
        ASSERT_TRUE(xml.Registered());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(ShowActiveMainWindow());
        std::filesystem::path sample = std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3";
        if (!copy.empty()) {
            std::filesystem::copy_file(sample, copy);
            sample = copy;
        }
        ASSERT_EQ(Central().OpenFile(sample.wstring()), S_OK);
        win::testing::ProcessEvents();
        LONG control = 0;
        Chart()->get_Hwnd(&control);
        tree = FindDescendantByClass(HandleFromLong<HWND>(control), L"Rux Tree Control");
        ASSERT_NE(tree, nullptr);
    }

    QWidget* TreeWidget() const { return win::testing::ClientWidget(tree); }

    // Presses a key in the widget that has the focus, as the keyboard does.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                           : QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        win::testing::ProcessEvents();
    }

    LONG ZoomIndex()
    {
        LONG index = -1;
        Chart()->GetTimelineViewIndex(&index);
        return index;
    }

    std::wstring SelectedName()
    {
        CComPtr<ITask> task;
        CComBSTR name;
        if (Chart()->get_SelectedTask(&task) == S_OK && task)
            task->get_Name(&name);
        return name ? std::wstring(name) : std::wstring();
    }

    // Home, Down, Page Down and Up move the selection in the tree and leave the zoom alone.
    void ExpectTheTreeHasTheKeys(const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(QApplication::focusWidget(), TreeWidget());
        EXPECT_EQ(GetFocus(), tree);
        const LONG zoom = ZoomIndex();
        Press(Qt::Key_Home);
        const std::wstring first = SelectedName();
        Press(Qt::Key_Down);
        EXPECT_NE(SelectedName(), first);
        Press(Qt::Key_PageDown);
        Press(Qt::Key_Up);
        EXPECT_EQ(ZoomIndex(), zoom);
    }

    QComboBox* ZoomBox()
    {
        for (QComboBox* box : Frame().Window().findChildren<QComboBox*>())
            if (box->count() > 0 && box->currentText().endsWith('%'))
                return box;
        return nullptr;
    }

    XmlAdapterRegistration xml;
    HWND tree = nullptr;
};

TEST_F(KeyboardFocusTest, TheTaskTreeHasTheKeysAfterAnOpenAClickAndAMenu)
{
    OpenSample();
    ExpectTheTreeHasTheKeys("after the open");

    // The user works in the zoom box, then clicks a task.
    QComboBox* zoom = ZoomBox();
    ASSERT_NE(zoom, nullptr);
    for (QWidget* bar = zoom; bar != &Frame().Window(); bar = bar->parentWidget())
        bar->show();
    zoom->setFocus(Qt::MouseFocusReason);
    win::testing::ProcessEvents();
    win::testing::SendClick(tree, QPoint(60, 16 + 8));
    win::testing::ProcessEvents();
    ExpectTheTreeHasTheKeys("after a click on a task");

    // A menu opened with Alt and closed with Escape gives the keys back at once.
    Press(Qt::Key_F, Qt::AltModifier);
    QMenu* file = Frame().Window().menuBar()->actions().value(0)->menu();
    ASSERT_TRUE(file->isVisible());
    Press(Qt::Key_Escape);
    win::testing::ProcessEvents();
    EXPECT_FALSE(file->isVisible());
    ExpectTheTreeHasTheKeys("after the menu closed");
}

TEST_F(KeyboardFocusTest, InsertAndEnterInTheTreeAddTasks)
{
    OpenSample();
    ASSERT_EQ(QApplication::focusWidget(), TreeWidget());
    win::testing::SendClick(tree, QPoint(60, 16 + 8));
    win::testing::ProcessEvents();
    struct Case {
        int key;
        const char* command;
    } cases[] = {{Qt::Key_Insert, "New Task"}, {Qt::Key_Return, "New Task at the same level"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const LONG before = TaskCount();
        // The tree opens the new task's name for typing: Escape keeps the default name.
        Press(c.key);
        EXPECT_EQ(TaskCount(), before + 1);
        Press(Qt::Key_Escape);
        win::testing::SendClick(tree, QPoint(60, 16 + 8));
        win::testing::ProcessEvents();
    }
}

TEST_F(KeyboardFocusTest, TheWindowsKeysWorkFromTheInformationPanesDurationField)
{
    const std::filesystem::path copy = TempFile("move.rux3");
    OpenSample(copy);
    frame::PaneDocking& panes = Frame().Window().Panes();
    panes.SetAutoHide(kTaskInfoPane, false);
    panes.ShowPane(kTaskInfoPane, true);
    // A new task of its own, selected.
    win::testing::SendClick(tree, QPoint(60, 16 + 8));
    win::testing::ProcessEvents();
    Press(Qt::Key_Insert);
    Press(Qt::Key_Escape);
    CComPtr<ITask> task;
    ASSERT_EQ(Chart()->get_SelectedTask(&task), S_OK);
    double before = 0;
    task->get_Duration(&before);
    Central().put_IsModified(VARIANT_FALSE);

    auto* field = qobject_cast<QLineEdit*>(Frame().InfoPane()->Item(pane::TaskInfoPane::kDuration));
    ASSERT_NE(field, nullptr);
    // The user types a duration over the field's text and presses Enter.
    auto typeDuration = [&](Qt::Key digit) {
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        Press(digit);
        Press(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), field) << "the field keeps the keys";
    };
    auto duration = [&] {
        double days = 0;
        task->get_Duration(&days);
        return days;
    };
    typeDuration(Qt::Key_3);
    const double typed = duration();
    ASSERT_NE(typed, before);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(duration(), before) << "Ctrl+Z undid the edit from the field";

    typeDuration(Qt::Key_3);
    ASSERT_EQ(duration(), typed);
    const auto written = std::filesystem::last_write_time(copy);
    Press(Qt::Key_S, Qt::ControlModifier);
    VARIANT_BOOL modified = VARIANT_TRUE;
    Central().get_IsModified(&modified);
    EXPECT_EQ(modified, VARIANT_FALSE) << "Ctrl+S saved from the field";
    EXPECT_NE(std::filesystem::last_write_time(copy), written);
}

} // namespace

} // namespace rux::shell::testing
