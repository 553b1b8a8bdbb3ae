/*
 * Builds the Qt widget for one control of a dialog template, then reads and writes its text and
 * check state. MakeControlWidget picks a maker by the template's kind; the maker turns style bits
 * into Qt settings, and focus and enabling are applied afterwards in one place. The accessors get
 * only the widget, so they find its type by casting and need no template. Two styles are left on
 * the widgets as the dynamic properties ruxWantReturn and ruxCheckList.
 */
#include "platform/dialogs/DialogControls.h"

#include "platform/controls/DigitsOnlyBox.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/ListControls.h"
#include "platform/dialogs/OwnerDrawComboBox.h"
#include "platform/dialogs/UpDownControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace rux::dialogs {

namespace {

QWidget* MakeStatic(const ControlTemplate& control, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The static type is a number inside the style, not a set of flags, so it is masked out and
    // compared whole; types other than centre and right align left.
    const DWORD kind = control.style & SS_TYPEMASK;
    label->setAlignment((kind == SS_CENTER  ? Qt::AlignHCenter
                         : kind == SS_RIGHT ? Qt::AlignRight
                                            : Qt::AlignLeft) |
                        Qt::AlignTop);
    // Eight dialog units are one line of the dialog font; taller statics wrap their text.
    label->setWordWrap(control.rect.height >= 16);
    if (control.style & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

QWidget* MakePicture(const ControlTemplate& control, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment((control.style & SS_CENTERIMAGE) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// ES_MULTILINE chooses between two unrelated Qt classes, so code that handles edit boxes has to
// allow for both, as ControlText and SetControlText do.
QWidget* MakeEdit(const ControlTemplate& control, QWidget* parent)
{
    if (control.style & ES_MULTILINE) {
        auto* edit = new QPlainTextEdit(parent);
        // Tab moves on to the next control instead of typing a tab character.
        edit->setTabChangesFocus(true);
        edit->setReadOnly(control.style & ES_READONLY);
        edit->setLineWrapMode((control.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        edit->setProperty("ruxWantReturn", bool(control.style & ES_WANTRETURN));
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(control.style & ES_READONLY);
    if (control.style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    if (control.style & ES_NUMBER)
        win::MakeDigitsOnly(*edit);
    // The two bits are compared together: 1 centres, 2 aligns right, and both at once (3) match
    // neither test and fall back to left.
    const DWORD align = control.style & (ES_CENTER | ES_RIGHT);
    edit->setAlignment(align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
    return edit;
}

QWidget* MakeButton(const ControlTemplate& control, QWidget* parent)
{
    switch (control.kind) {
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(parent);
        const DWORD type = control.style & BS_TYPEMASK;
        // Only the two three-state types, 5 and 6, let the user reach the partial state;
        // SetButtonCheck relies on this flag later.
        box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        return box;
    }
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(parent);
        radio->setAutoExclusive(false); // the dialog groups its radio buttons
        return radio;
    }
    case ControlKind::GroupBox: return new QGroupBox(parent);
    default: {
        auto* button = new QPushButton(parent);
        // With auto-default on, as Qt sets it for buttons in a QDialog, a focused button would
        // take over Enter from the one marked BS_DEFPUSHBUTTON.
        button->setAutoDefault(false);
        button->setDefault((control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return button;
    }
    }
}

QWidget* MakeList(const ControlTemplate& control, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    // Both list kinds become a QListWidget, so this property is what tells them apart once the
    // template is out of reach.
    list->setProperty("ruxCheckList", control.kind == ControlKind::CheckListBox);
    // Extended selection wins when both bits are set; with neither, the list keeps Qt's single
    // selection.
    if (control.style & LBS_EXTENDEDSEL)
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (control.style & LBS_MULTIPLESEL)
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    SetSorted(list, control.style & LBS_SORT);
    return list;
}

QWidget* MakeCombo(const ControlTemplate& control, QWidget* parent)
{
    QComboBox* combo = (control.style & CBS_OWNERDRAWFIXED) ? new OwnerDrawComboBox(parent) : new QComboBox(parent);
    // The kind is a two-bit number, so it is compared whole: CBS_DROPDOWNLIST is 3 and shares bits
    // with the other kinds. A style of 0x0012 gives 2, an editable owner-drawn drop-down.
    combo->setEditable((control.style & 0x3) != CBS_DROPDOWNLIST);
    // Otherwise Qt would add the typed text to the list when the user presses Enter.
    combo->setInsertPolicy(QComboBox::NoInsert);
    SetSorted(combo, control.style & CBS_SORT);
    return combo;
}

QWidget* MakeHosted(const ControlTemplate& control, QWidget* parent)
{
    // The template text is the ProgID or CLSID here, not a caption. A null result is replaced by
    // the frame below because MakeControlWidget uses the widget without checking it.
    if (QWidget* hosted = MakeHostedControl(control.text, control.storedData, parent))
        return hosted;
    auto* placeholder = new QFrame(parent);
    placeholder->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return placeholder;
}

QWidget* MakeWidget(const ControlTemplate& control, QWidget* parent)
{
    switch (control.kind) {
    case ControlKind::Static: return MakeStatic(control, parent);
    case ControlKind::Picture: return MakePicture(control, parent);
    case ControlKind::Edit: return MakeEdit(control, parent);
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox: return MakeButton(control, parent);
    case ControlKind::ListBox:
    case ControlKind::CheckListBox: return MakeList(control, parent);
    case ControlKind::ComboBox: return MakeCombo(control, parent);
    case ControlKind::UpDown: return new UpDownControl(control.style, parent);
    case ControlKind::Progress: return new QProgressBar(parent);
    case ControlKind::DateTime: return new DateTimeControl(control.style, parent);
    case ControlKind::Hosted: return MakeHosted(control, parent);
    }
    // Reached only by a value outside the enumeration, since each named kind returns above; the
    // caller still gets a widget.
    return new QWidget(parent);
}

bool TakesFocus(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Static:
    case ControlKind::Picture:
    case ControlKind::GroupBox:
    case ControlKind::UpDown:
    case ControlKind::Progress: return false;
    default: return true;
    }
}

} // namespace

// Focus is set after the widget is made, so it replaces whatever policy the widget's class chose.
// A focusable control without WS_TABSTOP can still be clicked into but is skipped by Tab.
QWidget* MakeControlWidget(const ControlTemplate& control, QWidget* parent)
{
    QWidget* widget = MakeWidget(control, parent);
    if (TakesFocus(control.kind))
        widget->setFocusPolicy((control.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    else
        widget->setFocusPolicy(Qt::NoFocus);
    widget->setEnabled(!(control.style & WS_DISABLED));
    return widget;
}

// Decided by kind, not by widget class: a picture is a QLabel like a static, yet its template text
// is not a caption.
bool HasCaption(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return true;
    default: return false;
    }
}

// Tries each widget class in turn. A null control or a class without a branch, such as a list box,
// fails the casts and gives an empty string.
std::wstring ControlText(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text().toStdWString();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text().toStdWString();
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title().toStdWString();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text().toStdWString();
    // Qt separates lines with a single "\n", so "a\nb" is returned as "a\r\nb", one character
    // longer; SetControlText reverses this.
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control))
        return edit->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdWString();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText().toStdWString();
    if (auto* picker = dynamic_cast<const DateTimeControl*>(control))
        return picker->IsBlank() ? std::wstring() : picker->text().toStdWString();
    return {};
}

// Mirrors the casts of ControlText, except that a widget matching none of them takes the text as
// its window title. A null control is ignored.
void SetControlText(QWidget* control, const std::wstring& text)
{
    const QString value = QString::fromStdWString(text);
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(value);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(value);
    else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // The typing limit binds the user, not the program: a longer text is shown whole.
        if (value.size() > edit->maxLength())
            edit->setMaxLength(int(value.size()));
        // The limit must be raised before this call, because QLineEdit cuts the text to it. With a
        // limit of 10, a 14-character value raises it to 14, where it stays.
        edit->setText(value);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        edit->setPlainText(QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A fixed list can only select an existing item. MatchFixedString compares whole strings
        // without regard to case, and a text that is not found gives index -1, which clears the
        // selection.
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentIndex(combo->findText(value, Qt::MatchFixedString));
    } else if (control)
        control->setWindowTitle(value);
}

// Null, widgets that are not buttons and plain push buttons all report BST_UNCHECKED.
int ButtonCheck(const QWidget* control)
{
    auto* button = qobject_cast<const QAbstractButton*>(control);
    if (!button || !button->isCheckable())
        return BST_UNCHECKED;
    // Tested before isChecked(), which is also true for a partially checked box and would report
    // it as BST_CHECKED.
    if (auto* box = qobject_cast<const QCheckBox*>(control); box && box->checkState() == Qt::PartiallyChecked)
        return BST_INDETERMINATE;
    return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Setting the partial state would make Qt turn tristate on, so a two-state box is unchecked
// instead. Checking a radio button here does not clear the others, as MakeButton switched off
// auto-exclusion.
void SetButtonCheck(QWidget* control, int state)
{
    if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setCheckState(state == BST_CHECKED                              ? Qt::Checked
                           : state == BST_INDETERMINATE && box->isTristate() ? Qt::PartiallyChecked
                                                                             : Qt::Unchecked);
    else if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->isCheckable())
        button->setChecked(state == BST_CHECKED);
}

// Check boxes, radio buttons and group boxes fall to the default and are coloured like statics,
// not like push buttons.
UINT ColorMessageOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit:
    case ControlKind::DateTime: return WM_CTLCOLOREDIT;
    case ControlKind::ListBox:
    case ControlKind::CheckListBox:
    case ControlKind::ComboBox: return WM_CTLCOLORLISTBOX;
    case ControlKind::PushButton: return WM_CTLCOLORBTN;
    default: return WM_CTLCOLORSTATIC;
    }
}

} // namespace rux::dialogs
