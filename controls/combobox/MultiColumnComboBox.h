#pragma once
// The task information pane's owner-drawn combo box: each item may carry an
// icon of the owner's image list, a text colour, bold text, further column
// texts and a number. With two or more columns the items are drawn as columns
// with grey separators.

#include "platform/base/WinHandles.h"
#include "platform/dialogs/OwnerDrawComboBox.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rux::combobox {

struct ComboItemRecord {
    COLORREF textColor = 0;
    int imageIndex = -1;
    std::map<int, std::wstring> columnTexts;
    bool bold = false;
    int value = 0;
};

class MultiColumnComboBox : public dialogs::OwnerDrawComboBox {
public:
    static constexpr int DefaultColumnWidth = 50;
    static constexpr int DefaultColumnCount = 100;

    explicit MultiColumnComboBox(QWidget* parent = nullptr);

    // Owned by the combo box's owner; none by default.
    HIMAGELIST imageList = nullptr;
    bool showImages = true;

    // The item's record, made on first use; null for an index outside the list.
    ComboItemRecord* GetItemRecord(int index);
    bool HasItemRecord(int index) const;
    void SetColumnCount(int count);
    const std::vector<int>& ColumnWidths() const { return columnWidths_; }
    void SetItemImage(int index, int image);
    void SetItemTextColor(int index, COLORREF colour);
    void SetItemBold(int index, bool bold);
    void SetItemValue(int index, int value);
    int GetItemValue(int index);
    void SetColumnText(int index, int column, const std::wstring& text);
    std::wstring GetColumnText(int index, int column);

    // Draws one item into rect as the list and the closed box show it.
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected);

private:
    bool Valid(int index) const { return index >= 0 && index < count(); }
    void RowsInserted(int first, int last);
    void RowsRemoved(int first, int last);

    std::vector<int> columnWidths_;
    std::vector<std::unique_ptr<ComboItemRecord>> records_; // one per item, null until used
};

} // namespace rux::combobox
