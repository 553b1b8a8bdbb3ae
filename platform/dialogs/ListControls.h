#pragma once
// List boxes, check-list boxes and combo boxes addressed by item index, as
// dialogs fill and read them: strings with a number of data each, sorted lists
// that place a new string by its text (without regard to case), the selection,
// prefix search and the check marks of check-list items. A list is a
// QListWidget, a combo box a QComboBox; other widgets answer -1 or nothing.

#include "platform/win/windows/WinMessages.h"

#include <string>

class QWidget;

namespace rux::dialogs {

// Marks a list or combo box as sorted: strings added land in text order.
void SetSorted(QWidget* list, bool sorted);
// The index where the string landed; -1 for a widget that is no list.
int AddString(QWidget* list, const std::wstring& text);
int InsertString(QWidget* list, int index, const std::wstring& text);
bool DeleteString(QWidget* list, int index);
void ResetContent(QWidget* list);
int ItemCount(const QWidget* list);
std::wstring ItemText(const QWidget* list, int index);
bool SetItemData(QWidget* list, int index, LONG_PTR data);
LONG_PTR ItemData(const QWidget* list, int index);
// The current item, -1 when none.
int CurrentIndex(const QWidget* list);
// -1 clears the selection; false for an index outside the list.
bool SetCurrentIndex(QWidget* list, int index);
// The first item from after start whose text begins with prefix, without
// regard to case, wrapping round; -1 when none. start -1 searches from the top.
int FindStringPrefix(const QWidget* list, int start, const std::wstring& prefix);
// Check marks of a check-list box's items (BST_UNCHECKED, BST_CHECKED).
int ItemCheck(const QWidget* list, int index);
bool SetItemCheck(QWidget* list, int index, int state);

} // namespace rux::dialogs
