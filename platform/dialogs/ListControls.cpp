/*
 * Gives QListWidget and QComboBox one interface addressed by item index, so a caller need not know
 * which of the two it holds. The functions cast the widget and act on the kind they find.
 * AddString chooses a position and leaves the insertion to InsertString, and the other functions
 * check their index against ItemCount. The sorted and check-list marks are properties of the
 * widget, so no state is kept here.
 */
#include "platform/dialogs/ListControls.h"

#include "platform/dialogs/DialogStyles.h"

#include <QComboBox>
#include <QListWidget>
#include <QVariant>

namespace rux::dialogs {

namespace {

constexpr const char* kSortedProperty = "ruxSorted";
// QComboBox stores the user data passed to insertItem under this same role, so InsertString,
// SetItemData and ItemData all use one slot.
constexpr int kDataRole = Qt::UserRole;

bool IsSorted(const QWidget* list)
{
    return list->property(kSortedProperty).toBool();
}

// Finds the first item that sorts after text, so an equal text lands behind those already there:
// "beta" added to "Beta", "delta" goes to 1. The result is only meaningful if the list is already
// in order.
int SortedPosition(const QWidget* list, const QString& text)
{
    const int count = ItemCount(list);
    for (int i = 0; i < count; ++i)
        if (QString::compare(QString::fromStdWString(ItemText(list, i)), text, Qt::CaseInsensitive) > 0)
            return i;
    return count;
}

// A null list or another kind of widget has a count of 0, so no index is in range for it.
bool InRange(const QWidget* list, int index)
{
    return index >= 0 && index < ItemCount(list);
}

} // namespace

// Items already in the list are not reordered; the mark only steers later calls of AddString.
void SetSorted(QWidget* list, bool sorted)
{
    if (list)
        list->setProperty(kSortedProperty, sorted);
}

// An index below 0 or past the end appends: with 3 items, -1 and 7 both land at 3. The sorted mark
// is not looked at, so an explicit index can break the order.
int InsertString(QWidget* list, int index, const std::wstring& text)
{
    const QString value = QString::fromStdWString(text);
    const int count = ItemCount(list);
    const int at = index < 0 || index > count ? count : index;
    if (auto* box = qobject_cast<QListWidget*>(list)) {
        auto* item = new QListWidgetItem(value);
        // Qt draws a check box only for an item that has a check state, so it is set even though
        // it is unchecked. Doing this before the insertion also keeps the list from sending
        // itemChanged for it.
        if (box->property("ruxCheckList").toBool()) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        item->setData(kDataRole, QVariant::fromValue<qlonglong>(0));
        box->insertItem(at, item);
        return at;
    }
    if (auto* combo = qobject_cast<QComboBox*>(list)) {
        combo->insertItem(at, value, QVariant::fromValue<qlonglong>(0));
        return at;
    }
    return -1;
}

int AddString(QWidget* list, const std::wstring& text)
{
    if (!list)
        return -1;
    const int at = IsSorted(list) ? SortedPosition(list, QString::fromStdWString(text)) : ItemCount(list);
    return InsertString(list, at, text);
}

bool DeleteString(QWidget* list, int index)
{
    if (!list || !InRange(list, index))
        return false;
    // takeItem hands the item over to the caller, so it has to be deleted here, while removeItem
    // disposes of the combo box's item itself.
    if (auto* box = qobject_cast<QListWidget*>(list))
        delete box->takeItem(index);
    else if (auto* combo = qobject_cast<QComboBox*>(list))
        combo->removeItem(index);
    return true;
}

void ResetContent(QWidget* list)
{
    if (auto* box = qobject_cast<QListWidget*>(list))
        box->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(list))
        combo->clear();
}

int ItemCount(const QWidget* list)
{
    if (auto* box = qobject_cast<const QListWidget*>(list))
        return box->count();
    if (auto* combo = qobject_cast<const QComboBox*>(list))
        return combo->count();
    return 0;
}

std::wstring ItemText(const QWidget* list, int index)
{
    if (auto* box = qobject_cast<const QListWidget*>(list))
        return InRange(list, index) ? box->item(index)->text().toStdWString() : std::wstring();
    if (auto* combo = qobject_cast<const QComboBox*>(list))
        return InRange(list, index) ? combo->itemText(index).toStdWString() : std::wstring();
    return {};
}

bool SetItemData(QWidget* list, int index, LONG_PTR data)
{
    if (!list || !InRange(list, index))
        return false;
    const QVariant value = QVariant::fromValue<qlonglong>(data);
    if (auto* box = qobject_cast<QListWidget*>(list))
        box->item(index)->setData(kDataRole, value);
    else if (auto* combo = qobject_cast<QComboBox*>(list))
        combo->setItemData(index, value, kDataRole);
    return true;
}

// Zero is the answer both for an index out of range and for an item whose data was never set, so a
// caller cannot tell these from a stored zero.
LONG_PTR ItemData(const QWidget* list, int index)
{
    if (!list || !InRange(list, index))
        return 0;
    if (auto* box = qobject_cast<const QListWidget*>(list))
        return LONG_PTR(box->item(index)->data(kDataRole).toLongLong());
    if (auto* combo = qobject_cast<const QComboBox*>(list))
        return LONG_PTR(combo->itemData(index, kDataRole).toLongLong());
    return 0;
}

int CurrentIndex(const QWidget* list)
{
    if (auto* box = qobject_cast<const QListWidget*>(list)) {
        const QListWidgetItem* item = box->currentItem();
        // A list widget can keep a current item after its selection is cleared, so the item counts
        // only while it is selected too.
        return item && item->isSelected() ? box->row(item) : -1;
    }
    if (auto* combo = qobject_cast<const QComboBox*>(list))
        return combo->currentIndex();
    return -1;
}

bool SetCurrentIndex(QWidget* list, int index)
{
    // -1 is accepted even for an empty list; other negative values are refused.
    if (!list || (index != -1 && !InRange(list, index)))
        return false;
    if (auto* box = qobject_cast<QListWidget*>(list)) {
        if (index < 0) {
            // Selection and current item are separate in Qt, so both are cleared.
            box->clearSelection();
            box->setCurrentRow(-1);
        } else {
            box->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(list)) {
        combo->setCurrentIndex(index);
    }
    return true;
}

int FindStringPrefix(const QWidget* list, int start, const std::wstring& prefix)
{
    const int count = ItemCount(list);
    const QString wanted = QString::fromStdWString(prefix);
    for (int step = 1; step <= count; ++step) {
        // The item at start is looked at last: with 4 items and start 2 the order is 3, 0, 1, 2.
        // Start -1 gives 0, 1, 2, 3. An empty list never enters the loop, so the remainder is
        // never taken by zero.
        const int index = ((start < 0 ? -1 : start) + step) % count;
        if (QString::fromStdWString(ItemText(list, index)).startsWith(wanted, Qt::CaseInsensitive))
            return index;
    }
    return -1;
}

// Combo boxes have no check marks and read as unchecked, as does a partially checked item.
int ItemCheck(const QWidget* list, int index)
{
    auto* box = qobject_cast<const QListWidget*>(list);
    if (!box || !InRange(list, index))
        return BST_UNCHECKED;
    return box->item(index)->checkState() == Qt::Checked ? BST_CHECKED : BST_UNCHECKED;
}

bool SetItemCheck(QWidget* list, int index, int state)
{
    auto* box = qobject_cast<QListWidget*>(list);
    if (!box || !InRange(list, index))
        return false;
    // Any state other than BST_CHECKED clears the mark.
    box->item(index)->setCheckState(state == BST_CHECKED ? Qt::Checked : Qt::Unchecked);
    return true;
}

} // namespace rux::dialogs
