// The report list view: columns and rows, full-row and multi-row selection by
// the mouse, and the clicks, double clicks (on a row and on empty space) and
// loss of focus that reach the owner.

#include "platform/dialogs/views/ListView.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace rux::dialogs::tests {

namespace {

// Each test gets its own list with three rows, a.pdf, b.txt and c.png, at indexes 0 to 2. The row
// numbers and counts expected in the tests rest on this filling.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The height leaves free room below three rows, which the clicks on empty space need, and
        // the width holds the three columns (180 + 70 + 100 = 350).
        list_.resize(360, 200);
        list_.InsertColumn(0, L"File", 180);
        list_.InsertColumn(1, L"Size", 70);
        list_.InsertColumn(2, L"Last modified", 100);
        for (const wchar_t* name : {L"a.pdf", L"b.txt", L"c.png"})
            list_.InsertRow(-1, {name, L"1 KB", L"01.02.2026 10:00"});
        list_.show();
    }
    // A mouse event at the middle of a row's given column (row -1: empty space below the rows).
    void Mouse(QEvent::Type type, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}, int column = 1)
    {
        // The default point lies 5 pixels inside the lower right corner of the viewport, and it
        // stays in use for row -1.
        QPoint point(list_.viewport()->width() - 5, list_.viewport()->height() - 5);
        if (row >= 0) {
            const QRect rect = list_.visualItemRect(list_.topLevelItem(row));
            // x comes from the column and y from the row. With the widths of SetUp, column 2
            // starts at 180 + 70 = 250, so its click lands at x = 260.
            point = QPoint(list_.columnViewportPosition(column) + 10, rect.center().y());
        }
        const QPointF at(point);
        // A release names the button that went up but reports none as held; a press or double
        // click reports its button as held.
        QMouseEvent event(type, at, list_.viewport()->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), modifiers);
        // sendEvent delivers before it returns, so a test can check the handlers' counters right
        // after the call.
        QApplication::sendEvent(list_.viewport(), &event);
    }
    void Click(int row, Qt::KeyboardModifiers modifiers = {}, int column = 1)
    {
        Mouse(QEvent::MouseButtonPress, row, Qt::LeftButton, modifiers, column);
        Mouse(QEvent::MouseButtonRelease, row, Qt::LeftButton, modifiers, column);
    }
    ListView list_;
};

} // namespace

TEST_F(ListViewTest, ColumnsAndRowsKeepTheirTextsAndOrder)
{
    EXPECT_EQ(list_.ColumnCount(), 3);
    EXPECT_EQ(list_.ColumnTitle(2), L"Last modified");
    EXPECT_EQ(list_.columnWidth(0), 180);
    // The fourth text has no column to go to, since the list has three.
    EXPECT_EQ(list_.InsertRow(1, {L"between.doc", L"2 KB", L"", L"dropped"}), 1);
    EXPECT_EQ(list_.RowCount(), 4);
    EXPECT_EQ(list_.Text(1, 0), L"between.doc");
    EXPECT_EQ(list_.Text(2, 0), L"b.txt");
    // Row 9 and column 3 do not exist here; both reads must give an empty text instead of failing.
    EXPECT_EQ(list_.Text(9, 0), L"");
    EXPECT_EQ(list_.Text(0, 3), L"");
    // A column put before the others moves the rows' texts with it.
    EXPECT_EQ(list_.InsertColumn(0, L"Mark", 20), 0);
    EXPECT_EQ(list_.Text(0, 1), L"a.pdf");
    EXPECT_EQ(list_.ColumnTitle(1), L"File");
    list_.DeleteAllRows();
    EXPECT_EQ(list_.RowCount(), 0);
    // The three columns of SetUp and the added one outlive the rows.
    EXPECT_EQ(list_.ColumnCount(), 4);
}

TEST_F(ListViewTest, FullRowAndSeveralRowsAreSelectedByTheMouse)
{
    list_.SetFullRowSelect(true);
    list_.SetMultipleSelection(true);
    int clicks = 0;
    int changes = 0;
    ListView::Handlers handlers;
    handlers.click = [&] { ++clicks; };
    handlers.selectionChanged = [&] { ++changes; };
    list_.SetHandlers(handlers);

    Click(0, {}, 2); // a click on the last column selects the whole row
    EXPECT_EQ(list_.SelectedRows(), std::vector<int>{0});
    // Control adds row 2 to the selection and keeps row 0; the plain click on row 1 below replaces
    // both.
    Click(2, Qt::ControlModifier);
    EXPECT_EQ(list_.SelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(clicks, 2);
    // Only a lower bound is checked: two clicks must report at least two changes, but one click
    // may report more than one.
    EXPECT_GE(changes, 2);
    Click(1);
    EXPECT_EQ(list_.SelectedRows(), std::vector<int>{1});
    Click(-1);
    EXPECT_EQ(list_.SelectedCount(), 0) << "a click on empty space clears the selection";

    list_.SetMultipleSelection(false);
    ASSERT_TRUE(list_.SelectRow(0, true));
    ASSERT_TRUE(list_.SelectRow(2, true));
    EXPECT_EQ(list_.SelectedRows(), std::vector<int>{2}) << "one row at most";
    // The rows end at index 2, so selecting row 3 is refused.
    EXPECT_FALSE(list_.SelectRow(3, true));
}

TEST_F(ListViewTest, DoubleClicksRightClicksAndFocusReachTheOwner)
{
    std::vector<int> doubleClicked;
    int rightClicks = 0;
    int focusLost = 0;
    ListView::Handlers handlers;
    handlers.doubleClick = [&](int row) { doubleClicked.push_back(row); };
    handlers.rightClick = [&] { ++rightClicks; };
    handlers.focusLost = [&] { ++focusLost; };
    list_.SetHandlers(handlers);

    // The double click events are sent alone, without a press before them; on empty space the
    // owner gets -1 as the row.
    Mouse(QEvent::MouseButtonDblClick, 1, Qt::LeftButton);
    Mouse(QEvent::MouseButtonDblClick, -1, Qt::LeftButton);
    EXPECT_EQ(doubleClicked, (std::vector<int>{1, -1}));
    // The press alone must report the right click, as no release follows.
    Mouse(QEvent::MouseButtonPress, 0, Qt::RightButton);
    EXPECT_EQ(rightClicks, 1);
    // The event goes to the list itself, not its viewport, and is sent by hand so that the test
    // does not depend on which window is active.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(&list_, &out);
    EXPECT_EQ(focusLost, 1);
}

} // namespace rux::dialogs::tests
