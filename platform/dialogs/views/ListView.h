#pragma once
// A list of rows under column headers (the report view of dialogs): rows of
// texts, one per column, selected whole (full-row selection) and several at a
// time when allowed, with the selection always shown. Clicks, right clicks,
// double clicks and the loss of the focus are reported to the owner's handlers,
// a double click with the row under the cursor (-1 for empty space).

#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace rux::dialogs {

class ListView : public QTreeWidget {
public:
    struct Handlers {
        std::function<void()> click;
        std::function<void()> rightClick;
        std::function<void(int row)> doubleClick;
        std::function<void(int row)> rightDoubleClick;
        std::function<void()> focusLost;
        // The selection changed, by the mouse or the keyboard.
        std::function<void()> selectionChanged;
    };

    explicit ListView(QWidget* parent = nullptr);

    void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    // Whole rows are selected and drawn selected; otherwise only a row's first cell is.
    void SetFullRowSelect(bool fullRow);
    bool FullRowSelect() const { return fullRow_; }
    // Several rows may be selected (with Ctrl and Shift); otherwise one at most.
    void SetMultipleSelection(bool multiple);

    // Inserts a left-aligned column of a width in pixels; its index, or -1.
    int InsertColumn(int index, const std::wstring& title, int width);
    int ColumnCount() const { return columnCount(); }
    std::wstring ColumnTitle(int column) const;

    // Inserts a row at index (-1 or past the end: appended); texts past the columns are dropped. Its index.
    int InsertRow(int index, const std::vector<std::wstring>& texts);
    void DeleteAllRows();
    int RowCount() const { return topLevelItemCount(); }
    // Empty for a row or column outside the list.
    std::wstring Text(int row, int column) const;

    // The selected rows in ascending order.
    std::vector<int> SelectedRows() const;
    int SelectedCount() const;
    // False for a row outside the list.
    bool SelectRow(int row, bool selected);
    void ClearRowSelection();
    // The row at a point of the viewport, -1 for empty space.
    int RowAt(QPoint point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Handlers handlers_;
    bool fullRow_ = false;
};

} // namespace rux::dialogs
