#pragma once
// A dialog built from a template: modal (DoModal) or modeless (Create). A
// derived dialog answers what the window sends it by overriding the handlers
// named after the messages: OnInitDialog (WM_INITDIALOG), OnCommand
// (WM_COMMAND from controls, with BN_CLICKED, EN_CHANGE, LBN_DBLCLK...),
// OnNotify (WM_NOTIFY), OnCtlColor (WM_CTLCOLOR*, asked before each control
// paints), OnPaint, the mouse, OnOK and OnCancel.
//
// Enter presses the focused push button, else the default button
// (BS_DEFPUSHBUTTON), else sends IDOK; Escape and the close box send IDCANCEL.
// Tab follows the template's order among controls with WS_TABSTOP. Texts of the
// template are translation keys, translated when the dialog opens.

#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/WinMessages.h"

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPixmap;
class QWidget;

namespace rux::dialogs {

class DataExchange;
class DialogWindow;

// Colours a WM_CTLCOLOR* handler gives a control; what it leaves empty keeps
// the platform palette's.
struct ControlColors {
    std::optional<COLORREF> text;
    std::optional<COLORREF> background;
};

// WM_NOTIFY of an up-down control before it steps; a non-zero answer refuses the step.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

class Dialog {
public:
    explicit Dialog(DialogTemplate dialogTemplate);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog modally over parent; the value given to EndDialog
    // (IDOK, IDCANCEL...), -1 when the window could not be made.
    int DoModal(QWidget* parent = nullptr);
    // Makes the dialog without a modal loop, shown unless told otherwise; a
    // dialog made already is only shown. A child template makes a child window of parent.
    bool Create(QWidget* parent = nullptr, bool show = true);
    // Makes a child template's dialog inside a window of the window layer and
    // sizes that window to the dialog; false for a handle that is no window.
    bool CreateInWindow(HWND parent, bool show = true);
    // Ends a modal dialog with the result; hides a modeless one.
    void EndDialog(int result);
    // Closes the window; the dialog may be made again.
    void DestroyWindow();

    bool HasWindow() const { return window_ != nullptr; }
    QDialog* Window() const;
    const DialogTemplate& Template() const { return template_; }
    DialogBaseUnits BaseUnits() const { return units_; }
    // How much wider than its template the dialog was made so that its captions fit (1: not at all).
    double HorizontalStretch() const { return stretch_; }
    int Result() const { return result_; }

    // Controls by id: null for an id the template does not hold.
    QWidget* Item(int id) const;
    template <typename T>
    T* ItemAs(int id) const
    {
        return dynamic_cast<T*>(Item(id));
    }
    // Pixel rectangle of a control in the dialog's client area.
    QRect ItemRect(int id) const;
    std::wstring ItemText(int id) const;
    void SetItemText(int id, const std::wstring& text);
    int IsButtonChecked(int id) const;
    void CheckButton(int id, int state);
    void EnableItem(int id, bool enable);
    // False for a control that is greyed out, or missing.
    bool IsItemEnabled(int id) const;
    void ShowItem(int id, bool show);
    void FocusItem(int id);
    // The picture a picture control shows.
    void SetItemPicture(int id, const QPixmap& picture);
    // The id of the default push button, IDOK when the template marks none.
    int DefaultButtonId() const;
    // Sets the caption and every control's caption to the translations of the template's keys.
    void TranslateDialog();
    // Runs DoDataExchange: controls to members (saving) or members to controls.
    // False when a value was refused; the control at fault then has the focus.
    bool UpdateData(bool saveAndValidate = true);

    // What the user does, for keys and clicks the kit routes: a click on a
    // button (a check box toggles, a radio button is chosen) and its
    // notification; a WM_COMMAND a control sends; Enter and Escape.
    void ClickItem(int id);
    void SendCommand(int id, WORD code);
    void PressEnter();
    void PressEscape();
    // Asks WM_CTLCOLOR* for the dialog and every control again.
    void RefreshColors();

protected:
    // WM_INITDIALOG: the base loads the controls from the members (UpdateData(false)).
    // True gives the focus to the first control in Tab order.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(DataExchange& exchange);
    // WM_COMMAND; true when handled. Unhandled IDOK and IDCANCEL clicks call OnOK and OnCancel.
    virtual bool OnCommand(int id, WORD code);
    virtual LRESULT OnNotify(int id, NMHDR& header);
    virtual void OnOK();
    virtual void OnCancel();
    // message is WM_CTLCOLORDLG for the dialog (id 0), else the control's kind of WM_CTLCOLOR*.
    virtual std::optional<ControlColors> OnCtlColor(UINT message, int id);
    // Paints the client area; false leaves the platform's background.
    virtual bool OnPaint(HDC dc);
    virtual void OnMouseMove(POINT point);
    virtual void OnLButtonDown(POINT point);
    virtual void OnShowWindow(bool shown);
    virtual void OnSize(int width, int height);
    // WM_DRAWITEM of an owner-drawn combo box (CtlType 3): item, selection (ODS_SELECTED), the field (ODS_COMBOBOXEDIT).
    virtual void OnDrawItem(int id, DRAWITEMSTRUCT& item);
    virtual void OnDestroy();
    // Makes the widget of a template's control; a dialog may give a control a
    // widget of its own kind (a masked edit for an edit box), wired as the kind says.
    virtual QWidget* MakeControl(const ControlTemplate& control, QWidget* parent);

private:
    friend class DialogWindow;
    struct Entry {
        const ControlTemplate* control;
        QPointer<QWidget> widget;
        QRect baseRect;
    };

    bool Build(QWidget* parent);
    void BuildControls();
    void Wire(const Entry& entry);
    void WireButton(const Entry& entry);
    void WireList(const Entry& entry);
    void AttachUpDown(Entry& entry, size_t index);
    void AttachStaticMnemonics();
    void Initialise();
    void Layout();
    void ApplyColors(QWidget* widget, UINT message, int id);
    void ChooseRadio(QWidget* radio);
    void HandleKey(int key, bool& handled);
    // Refuses the first date picker holding a typed text that is no date.
    void RefuseUnreadDates(DataExchange& exchange);
    const Entry* EntryOf(const QWidget* widget) const;
    const Entry* EntryOf(int id) const;

    DialogTemplate template_;
    DialogBaseUnits units_;
    QFont font_;
    QPointer<QDialog> window_;
    std::vector<Entry> entries_;
    QSize baseClient_;
    double stretch_ = 1;
    int result_ = IDCANCEL;
    bool ended_ = false;
    bool modal_ = false;
};

// The dialog whose window this is (as a modal runner is handed it); null for other widgets.
Dialog* DialogOf(QWidget* window);

// The top-level widget of a window of the window layer, to own dialogs; null for none.
QWidget* OwnerWidget(HWND owner);

} // namespace rux::dialogs
