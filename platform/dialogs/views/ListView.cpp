/*
 * Turns a QTreeWidget into a flat table of texts, where each row is a top-level item and row
 * numbers are top-level indexes. Columns are to be inserted before rows are filled, as a row keeps
 * only the texts that have a column at that time. Mouse presses, releases and focus loss go to the
 * base class first and then to the owner's handlers, which therefore find the selection up to
 * date. Double clicks skip the base class.
 */
#include "platform/dialogs/views/ListView.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace rux::dialogs {

namespace {

// Calling an empty std::function throws, and an owner may leave any handler unset.
void Call(const std::function<void()>& handler)
{
    if (handler)
        handler();
}

} // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent)
{
    // A QTreeWidget starts with one column; without this the first inserted column would not be
    // column 0.
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    SetFullRowSelect(false);
    SetMultipleSelection(false);
    // The handler is looked up when the signal comes, so SetHandlers may be called or repeated
    // after construction.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { Call(handlers_.selectionChanged); });
}

void ListView::SetFullRowSelect(bool fullRow)
{
    fullRow_ = fullRow;
    setSelectionBehavior(fullRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(fullRow);
}

void ListView::SetMultipleSelection(bool multiple)
{
    setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

int ListView::InsertColumn(int index, const std::wstring& title, int width)
{
    const int count = columnCount();
    if (index < 0 || index > count)
        index = count;
    QStringList titles;
    for (int column = 0; column < count; ++column)
        titles << headerItem()->text(column);
    titles.insert(index, QString::fromStdWString(title));
    // Qt keeps widths by position, so they are saved before the column count changes and given
    // back shifted by one.
    std::vector<int> widths;
    for (int column = 0; column < count; ++column)
        widths.push_back(columnWidth(column));
    widths.insert(widths.begin() + index, width);
    // Rows move their texts right of the new column.
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        // Runs from the right so that no text is overwritten before it is copied. With 3 columns
        // and index 1, column 2 goes to 3, then 1 to 2, and column 1 is emptied.
        for (int column = count; column > index; --column)
            item->setText(column, item->text(column - 1));
        item->setText(index, QString());
    }
    setColumnCount(count + 1);
    setHeaderLabels(titles);
    for (int column = 0; column <= count; ++column) {
        setColumnWidth(column, widths[std::size_t(column)]);
        headerItem()->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
    }
    return index;
}

std::wstring ListView::ColumnTitle(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    return headerItem()->text(column).toStdWString();
}

int ListView::InsertRow(int index, const std::vector<std::wstring>& texts)
{
    auto* item = new QTreeWidgetItem();
    // A row with fewer texts than columns leaves its last cells empty.
    const int columns = std::min(int(texts.size()), columnCount());
    for (int column = 0; column < columns; ++column)
        item->setText(column, QString::fromStdWString(texts[std::size_t(column)]));
    const int count = topLevelItemCount();
    if (index < 0 || index > count)
        index = count;
    insertTopLevelItem(index, item);
    return index;
}

void ListView::DeleteAllRows()
{
    clear();
}

std::wstring ListView::Text(int row, int column) const
{
    if (row < 0 || row >= topLevelItemCount() || column < 0 || column >= columnCount())
        return {};
    return topLevelItem(row)->text(column).toStdWString();
}

std::vector<int> ListView::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected())
            rows.push_back(row);
    return rows;
}

int ListView::SelectedCount() const
{
    // Counts by walking all rows, so the cost grows with the list.
    return int(SelectedRows().size());
}

bool ListView::SelectRow(int row, bool selected)
{
    if (row < 0 || row >= topLevelItemCount())
        return false;
    // The selection mode restrains the user, not setSelected, so the row selected before has to be
    // cleared by hand.
    if (selectionMode() == QAbstractItemView::SingleSelection && selected)
        clearSelection();
    topLevelItem(row)->setSelected(selected);
    // Moves the keyboard position to the row. NoUpdate keeps this from touching the selection,
    // which would otherwise lose the other rows of a multiple selection.
    if (selected)
        setCurrentItem(topLevelItem(row), 0, QItemSelectionModel::NoUpdate);
    return true;
}

void ListView::ClearRowSelection()
{
    clearSelection();
}

int ListView::RowAt(QPoint point) const
{
    QTreeWidgetItem* item = itemAt(point);
    return item == nullptr ? -1 : indexOfTopLevelItem(item);
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        Call(handlers_.rightClick);
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    // Reported on release, over empty space too. A double click ends with a release of its own, so
    // the owner gets click, doubleClick and click again.
    if (event->button() == Qt::LeftButton)
        Call(handlers_.click);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // No editing or expanding: the double click is only reported.
    const int row = RowAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && handlers_.doubleClick)
        handlers_.doubleClick(row);
    else if (event->button() == Qt::RightButton && handlers_.rightDoubleClick)
        handlers_.rightDoubleClick(row);
    event->accept();
}

void ListView::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    Call(handlers_.focusLost);
}

} // namespace rux::dialogs
