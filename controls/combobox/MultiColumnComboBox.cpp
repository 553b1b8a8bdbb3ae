/*
 * Keeps an optional record beside each list row and paints the row from it. Signals of the model
 * shift the records as rows come and go, so one index means the same item in the list and in
 * records_. The setters reach a record through GetItemRecord, which makes it on first use.
 * Painting runs from the drawer callback to DrawItem, which looks records up without making any
 * and uses the column widths to choose between one text and separated columns.
 */
#include "controls/combobox/MultiColumnComboBox.h"

#include "platform/base/TypedHandles.h"
#include "platform/controls/ImageListObject.h"
#include "platform/gdi/objects/GdiObjects.h"

#include <QAbstractItemModel>
#include <QPainter>

namespace rux::combobox {

namespace {

// The pointer leads into the list's own images, so use it at once, before the list changes. An
// unknown handle or an index out of range gives null.
const QImage* ImageAt(HIMAGELIST list, int index)
{
    auto object = win::FindHandle<win::ImageListObject>(list);
    if (!object || index < 0 || index >= int(object->images.size()))
        return nullptr;
    return &object->images[size_t(index)];
}

int FirstImageWidth(HIMAGELIST list)
{
    auto object = win::FindHandle<win::ImageListObject>(list);
    return object ? object->width : 0;
}

void DrawLine(QPainter& painter, const QRect& rect, const QString& text)
{
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace

// The signals come from the model in place at this point, so records_ follows that model only.
MultiColumnComboBox::MultiColumnComboBox(QWidget* parent)
    : OwnerDrawComboBox(parent), columnWidths_(DefaultColumnCount, DefaultColumnWidth)
{
    drawer = [this](const dialogs::OwnerDrawItem& item) {
        if (item.index >= 0)
            DrawItem(*item.painter, item.rect, item.index, item.selected);
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { RowsInserted(first, last); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { RowsRemoved(first, last); });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { records_.clear(); });
}

// Puts one null record per new row at the same position: rows 2 to 4 add three nulls at index 2.
// The position is held to the end of records_ if that is shorter. The nulls are moved in because a
// unique_ptr cannot be copied.
void MultiColumnComboBox::RowsInserted(int first, int last)
{
    const auto at = records_.begin() + std::ptrdiff_t(std::min<size_t>(size_t(first), records_.size()));
    std::vector<std::unique_ptr<ComboItemRecord>> fresh(size_t(last - first + 1));
    records_.insert(at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
}

void MultiColumnComboBox::RowsRemoved(int first, int last)
{
    // last is inclusive and the erase range is not, hence the + 1: rows 1 to 2 erase the range
    // from 1 up to 3. Both ends are held to the size, so rows without records erase nothing.
    const size_t begin = std::min<size_t>(size_t(first), records_.size());
    const size_t end = std::min<size_t>(size_t(last) + 1, records_.size());
    records_.erase(records_.begin() + std::ptrdiff_t(begin), records_.begin() + std::ptrdiff_t(end));
}

// The record lives on the heap, so the pointer outlasts inserts and removals of other rows, but
// not the removal of its own row or a model reset.
ComboItemRecord* MultiColumnComboBox::GetItemRecord(int index)
{
    if (!Valid(index) || size_t(index) >= records_.size())
        return nullptr;
    auto& record = records_[size_t(index)];
    if (!record)
        record = std::make_unique<ComboItemRecord>();
    return record.get();
}

bool MultiColumnComboBox::HasItemRecord(int index) const
{
    return Valid(index) && size_t(index) < records_.size() && records_[size_t(index)] != nullptr;
}

// Columns that remain keep their widths and new ones get the default. Zero is allowed and draws
// like a single column; a negative count is ignored.
void MultiColumnComboBox::SetColumnCount(int count)
{
    if (count < 0)
        return;
    columnWidths_.resize(size_t(count), DefaultColumnWidth);
    update();
}

void MultiColumnComboBox::SetItemImage(int index, int image)
{
    if (ComboItemRecord* record = GetItemRecord(index)) {
        record->imageIndex = image;
        update();
    }
}

void MultiColumnComboBox::SetItemTextColor(int index, COLORREF colour)
{
    if (ComboItemRecord* record = GetItemRecord(index)) {
        record->textColor = colour;
        update();
    }
}

void MultiColumnComboBox::SetItemBold(int index, bool bold)
{
    if (ComboItemRecord* record = GetItemRecord(index)) {
        record->bold = bold;
        update();
    }
}

// No repaint is asked for, since drawing does not use the number.
void MultiColumnComboBox::SetItemValue(int index, int value)
{
    if (ComboItemRecord* record = GetItemRecord(index))
        record->value = value;
}

int MultiColumnComboBox::GetItemValue(int index)
{
    const ComboItemRecord* record = GetItemRecord(index);
    return record ? record->value : 0;
}

void MultiColumnComboBox::SetColumnText(int index, int column, const std::wstring& text)
{
    if (ComboItemRecord* record = GetItemRecord(index))
        record->columnTexts[column] = text;
}

std::wstring MultiColumnComboBox::GetColumnText(int index, int column)
{
    if (!Valid(index))
        return {};
    // Column 0 is the item's own text in the list and is not read from the record.
    if (column == 0)
        return itemText(index).toStdWString();
    ComboItemRecord* record = GetItemRecord(index);
    return record ? record->columnTexts[column] : std::wstring();
}

void MultiColumnComboBox::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected)
{
    if (!Valid(index))
        return;
    // The painter belongs to the caller, so each way out below must restore the pen and font
    // changed here.
    painter.save();
    const QString text = itemText(index);
    QColor textColour = palette().color(QPalette::Text);
    if (selected) {
        textColour = palette().color(QPalette::HighlightedText);
        painter.fillRect(rect, palette().color(QPalette::Highlight));
    } else {
        painter.fillRect(rect, palette().color(QPalette::Base));
    }
    QRect area = rect.adjusted(1, 0, -1, 0);
    const ComboItemRecord* record = HasItemRecord(index) ? records_[size_t(index)].get() : nullptr;
    if (imageList != nullptr && showImages) {
        if (record != nullptr && record->imageIndex != -1)
            if (const QImage* image = ImageAt(imageList, record->imageIndex))
                painter.drawImage(area.topLeft(), *image);
        // Every item is indented by one image, so that the texts line up.
        area.setLeft(area.left() + FirstImageWidth(imageList) + 5);
    }
    if (record != nullptr) {
        if (record->bold) {
            QFont bold = painter.font();
            bold.setWeight(QFont::Bold);
            painter.setFont(bold);
        }
        // An unselected item with a record takes its colour even when that is 0, black. A selected
        // one keeps the highlight text colour unless the record's colour is nonzero.
        if (!selected || record->textColor != 0)
            textColour = gdi::ToQColor(record->textColor);
    }
    painter.setPen(textColour);
    if (columnWidths_.size() < 2) {
        DrawLine(painter, area, text);
        painter.restore();
        return;
    }
    int left = area.left();
    // Columns are drawn until the row is full: a row 220 pixels wide without images starts columns
    // at 1, 51, 101, 151 and 201 and stops before 251. The last column takes all the space that is
    // left.
    for (size_t column = 0; column < columnWidths_.size() && left < area.right(); ++column) {
        const bool last = column + 1 == columnWidths_.size();
        const int right = last ? area.right() : left + columnWidths_[column];
        if (!last) {
            // Keeps the grey separator pen from colouring the column text drawn next.
            painter.save();
            painter.setPen(QPen(QColor(192, 192, 192), 0));
            painter.drawLine(right, rect.top(), right, rect.bottom());
            painter.restore();
        }
        // The record is const here, so the text is looked up with count and at, and an unset
        // column draws as empty without gaining an entry.
        const QString columnText =
            column == 0 ? text
                        : QString::fromStdWString(record != nullptr && record->columnTexts.count(int(column))
                                                      ? record->columnTexts.at(int(column))
                                                      : std::wstring());
        DrawLine(painter, QRect(QPoint(left + 1, area.top()), QPoint(right, area.bottom())), columnText);
        left = right;
    }
    painter.restore();
}

} // namespace rux::combobox
