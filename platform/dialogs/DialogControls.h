#pragma once
// The Qt widget of each kind of template control, with its styles applied, and
// the texts and check states read and written the same way for every kind.

#include "platform/dialogs/DialogTemplate.h"

class QWidget;

namespace rux::dialogs {

// The control's widget inside parent, without its text; hosted controls come
// from the control factory, or an empty framed placeholder when it has none.
QWidget* MakeControlWidget(const ControlTemplate& control, QWidget* parent);

// A control's text: its caption, the edit box's contents (lines joined by
// "\r\n" in a multi-line box), the combo box's field, the picker's shown value.
std::wstring ControlText(const QWidget* control);
void SetControlText(QWidget* control, const std::wstring& text);
// Whether the kind shows its template text as a caption (translated on opening).
bool HasCaption(ControlKind kind);

// Check boxes and radio buttons: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
int ButtonCheck(const QWidget* control);
void SetButtonCheck(QWidget* control, int state);

// The WM_CTLCOLOR* message that asks a control's colours.
UINT ColorMessageOf(ControlKind kind);

} // namespace rux::dialogs
