/*
 * Builds a Qt dialog from a template and turns what its widgets signal into Windows-style messages
 * for virtual handlers. DoModal and Create both go through Build, which makes, measures, wires and
 * places the controls, and then Initialise, which loads them and sets colours and focus. From then
 * on a widget signal reaches SendCommand, OnNotify or OnDrawItem, and an unhandled OK or Cancel
 * click ends in EndDialog. The entries pair each template control with its widget and unanchored
 * rectangle; they point into the template, so its control list must stay unchanged while they
 * exist. DestroyWindow ends the cycle, after which Build may run again.
 */
#include "platform/dialogs/Dialog.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/DialogControls.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogLayout.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/DialogWindow.h"
#include "platform/dialogs/ListControls.h"
#include "platform/dialogs/OwnerDrawComboBox.h"
#include "platform/dialogs/UpDownControl.h"
#include "platform/gdi/devices/PaintDeviceContext.h"
#include "platform/gdi/objects/GdiTypes.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace rux::dialogs {

namespace {

constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;
// Dynamic property that holds a radio button's group number; BuildControls sets it and ChooseRadio
// compares it.
constexpr const char* kRadioGroup = "ruxRadioGroup";

// A COLORREF keeps red in its low byte, unlike Qt's packed colours, so the channels are taken one
// by one: 0x000000FF is pure red.
QColor ColorOf(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// What a caption needs beside its text: the check mark or the button's margins.
int CaptionPadding(ControlKind kind, const QFontMetrics& metrics)
{
    // With a font 16 pixels high a check box asks for 24 pixels beside its text; with an average
    // character width of 7 a push button asks for 22 and a static text for 3.
    switch (kind) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return metrics.height() + 8;
    case ControlKind::PushButton: return 2 * metrics.averageCharWidth() + 8;
    default: return metrics.averageCharWidth() / 2; // a little air before the next control
    }
}

// Captions that a wider dialog makes fit: single-line ones only, as taller
// statics wrap their text.
bool FitsByWidth(const ControlTemplate& control, const QRect& rect, const QFontMetrics& metrics)
{
    // Group boxes are left out though they have a caption. A static counts as single-line below
    // two font heights: with a 16 pixel font, a rectangle 31 pixels high is measured and one of 32
    // is taken to wrap.
    if (!HasCaption(control.kind) || control.kind == ControlKind::GroupBox)
        return false;
    return control.kind != ControlKind::Static || rect.height() < 2 * metrics.height();
}

} // namespace

// Makes no window yet. MakeControl and the message handlers are virtual, so building has to wait
// until the derived object is complete.
Dialog::Dialog(DialogTemplate dialogTemplate) : template_(std::move(dialogTemplate)) {}

// The QPointer reads null if the window has already been deleted elsewhere, and the delete then
// does nothing. OnDestroy is not called from here: the derived part is gone by now, so an override
// could no longer be reached.
Dialog::~Dialog()
{
    delete window_.data();
}

QDialog* Dialog::Window() const
{
    return window_.data();
}

// The order matters: the font gives the base units, the units give the pixel rectangles, and
// Layout needs the rectangles that BuildControls has stretched. A window that exists is kept as it
// is, without resetting the result.
bool Dialog::Build(QWidget* parent)
{
    if (window_)
        return true;
    // Entries can be left over when the window was deleted without DestroyWindow; their widgets
    // are null by then.
    entries_.clear();
    ended_ = false;
    // Cancel is the result until EndDialog stores another, so a modal loop that ends by itself
    // counts as cancelled.
    result_ = IDCANCEL;
    window_ = new DialogWindow(*this, parent, template_.child);
    font_ = DialogFont(template_.fontFace, template_.fontPoints);
    window_->setFont(font_);
    units_ = BaseUnitsOf(font_);
    BuildControls();
    TranslateDialog();
    Layout();
    return true;
}

// A static text's "&" marks the key that moves the focus to the control after it, as dialog labels do.
void Dialog::AttachStaticMnemonics()
{
    // Runs once all entries exist, since a label's partner comes later in the list. For the texts
    // "&Name:" and "(optional)" followed by an edit box, both labels get the edit box as buddy,
    // because statics, pictures and group boxes are passed over. The partner is chosen by kind
    // alone, even if it is hidden or disabled.
    for (size_t i = 0; i < entries_.size(); ++i) {
        const ControlTemplate& control = *entries_[i].control;
        auto* label = qobject_cast<QLabel*>(entries_[i].widget.data());
        // With SS_NOPREFIX an "&" is ordinary text. QLabel shows it literally as long as the label
        // has no buddy.
        if (control.kind != ControlKind::Static || !label || (control.style & SS_NOPREFIX))
            continue;
        // Without this QLabel guesses the format, and a caption that looks like markup would
        // become rich text, for which the buddy key does not work.
        label->setTextFormat(Qt::PlainText);
        for (size_t next = i + 1; next < entries_.size(); ++next) {
            const ControlKind kind = entries_[next].control->kind;
            if (kind == ControlKind::Static || kind == ControlKind::Picture || kind == ControlKind::GroupBox)
                continue;
            label->setBuddy(entries_[next].widget);
            break;
        }
    }
}

void Dialog::BuildControls()
{
    // Works in passes: make all widgets and collect caption widths, stretch the rectangles, attach
    // the up-downs, then the labels, then connect the signals. The stretch must come before the
    // up-downs, which carve their place out of final pixel rectangles.
    const QFontMetrics metrics(font_);
    std::vector<CaptionFit> captions;
    int radioGroup = 0;
    bool previousRadio = false;
    for (const ControlTemplate& control : template_.controls) {
        Entry entry{&control, MakeControl(control, window_), MapDialogRect(control.rect, units_)};
        entry.widget->setFont(font_);
        if (control.kind == ControlKind::RadioButton) {
            // A group starts at a radio button that follows another kind of control or carries
            // WS_GROUP. Radio, radio, check box, radio gives the groups 1, 1 and 2.
            if (!previousRadio || (control.style & WS_GROUP))
                ++radioGroup;
            entry.widget->setProperty(kRadioGroup, radioGroup);
        }
        previousRadio = control.kind == ControlKind::RadioButton;
        if (FitsByWidth(control, entry.baseRect, metrics)) {
            // The translation is measured rather than the template's key, as it is the text the
            // user will see.
            const QString caption = QString::fromStdWString(TranslateText(control.text));
            // Pairs the width needed with the width available. A check box caption of 100 pixels
            // in a 16 pixel font, inside a rectangle 110 wide, gives 124 against 110.
            captions.push_back(
                {metrics.horizontalAdvance(caption) + CaptionPadding(control.kind, metrics), entry.baseRect.width()});
        }
        entry.widget->installEventFilter(window_);
        // Hiding a child explicitly before the window is shown keeps it hidden when the window
        // appears.
        entry.widget->setVisible(!control.hidden);
        entries_.push_back(entry);
    }
    // Widen the whole dialog when a translation is longer than the template allows.
    stretch_ = rux::dialogs::HorizontalStretch(captions);
    for (Entry& entry : entries_)
        entry.baseRect = StretchRect(entry.baseRect, stretch_);
    // The width goes through the same StretchRect as the controls so that both grow alike; the
    // height stays as the template gives it.
    baseClient_ = QSize(StretchRect(QRect(0, 0, DialogUnitsToPixelsX(template_.width, units_), 1), stretch_).width(),
                        DialogUnitsToPixelsY(template_.height, units_));
    // The vector no longer grows here, so references to its entries stay valid while AttachUpDown
    // changes two of them.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].control->kind == ControlKind::UpDown)
            AttachUpDown(entries_[i], i);
    AttachStaticMnemonics();
    for (const Entry& entry : entries_)
        Wire(entry);
    window_->resize(baseClient_);
    // A child dialog gets a starting size but no limits, so the window that holds it can still
    // resize it.
    if (template_.child)
        return;
    if (template_.resizable)
        window_->setMinimumSize(baseClient_);
    else
        window_->setFixedSize(baseClient_);
}

// The buddy is the control just before the up-down in the template, and only when it is a line
// edit. Without an alignment style both rectangles stay as they are, but the buddy is still set.
void Dialog::AttachUpDown(Entry& entry, size_t index)
{
    auto* upDown = dynamic_cast<UpDownControl*>(entry.widget.data());
    if (!upDown || !(entry.control->style & UDS_AUTOBUDDY) || index == 0)
        return;
    Entry& buddy = entries_[index - 1];
    auto* edit = qobject_cast<QLineEdit*>(buddy.widget.data());
    if (!edit)
        return;
    // An aligned up-down sits inside the buddy's rectangle, which gives up its width.
    const int width = entry.baseRect.width();
    if (entry.control->style & UDS_ALIGNRIGHT) {
        // QRect::right() is the last pixel inside, hence the + 1 below. A buddy at x 10, 60 wide,
        // with an up-down 12 wide shrinks to 48 and ends at 57; the up-down starts at 58.
        buddy.baseRect.setWidth(buddy.baseRect.width() - width);
        entry.baseRect = QRect(buddy.baseRect.right() + 1, buddy.baseRect.top(), width, buddy.baseRect.height());
    } else if (entry.control->style & UDS_ALIGNLEFT) {
        // The up-down takes the buddy's old left edge, so this must come before that edge moves.
        // setLeft keeps the right edge: a buddy at 10, 60 wide, becomes 48 wide at 22.
        entry.baseRect = QRect(buddy.baseRect.left(), buddy.baseRect.top(), width, buddy.baseRect.height());
        buddy.baseRect.setLeft(buddy.baseRect.left() + width);
    }
    upDown->SetBuddy(edit);
}

// Picks the signals by the widget's actual class, so a widget from an overridden MakeControl is
// wired by what it derives from. The window is the context of each connection, which ends the
// connections when it is deleted.
void Dialog::Wire(const Entry& entry)
{
    QWidget* widget = entry.widget;
    const int id = entry.control->id;
    if (qobject_cast<QAbstractButton*>(widget)) {
        WireButton(entry);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // textChanged also fires when code sets the text, so OnCommand can get EN_CHANGE while
        // OnInitDialog is still loading the controls.
        QObject::connect(edit, &QLineEdit::textChanged, window_, [this, id] { SendCommand(id, EN_CHANGE); });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        QObject::connect(text, &QPlainTextEdit::textChanged, window_, [this, id] { SendCommand(id, EN_CHANGE); });
    } else if (qobject_cast<QListWidget*>(widget) || qobject_cast<QComboBox*>(widget)) {
        WireList(entry);
    } else if (auto* upDown = dynamic_cast<UpDownControl*>(widget)) {
        // The handler gets only the header, but as the first member of an NMUPDOWN it can be cast
        // back to read iPos and iDelta. A changed iDelta is not read back; the answer alone
        // decides, and the base's 0 lets the step go on.
        upDown->beforeStep = [this, id, upDown](int position, int delta) {
            NMUPDOWN change;
            change.hdr.idFrom = UINT_PTR(id);
            change.hdr.code = UDN_DELTAPOS;
            change.iPos = position;
            change.iDelta = delta;
            (void)upDown;
            return OnNotify(id, change.hdr) != 0;
        };
    } else if (auto* picker = dynamic_cast<DateTimeControl*>(widget)) {
        // The header carries no date, so a handler reads the value from the picker. The signal
        // also comes when code changes the date.
        QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, window_, [this, id] {
            NMHDR header;
            header.idFrom = UINT_PTR(id);
            header.code = DTN_DATETIMECHANGE;
            OnNotify(id, header);
        });
    }
}

void Dialog::WireButton(const Entry& entry)
{
    auto* button = qobject_cast<QAbstractButton*>(entry.widget.data());
    const int id = entry.control->id;
    if (qobject_cast<QRadioButton*>(button)) {
        // The group is brought up to date before the command goes out, so OnCommand already sees
        // the new choice. ChooseRadio sends no second command, because clicked is not emitted for
        // states set by code.
        QObject::connect(button, &QAbstractButton::clicked, window_, [this, button, id] {
            ChooseRadio(button);
            SendCommand(id, BN_CLICKED);
        });
        return;
    }
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        const DWORD type = entry.control->style & BS_TYPEMASK;
        const bool manual = type == BS_CHECKBOX || type == BS_3STATE;
        // Qt has switched the box before it emits clicked. An unchecked BS_CHECKBOX box arrives
        // here with checked true, is set back to unchecked, and BN_CLICKED then lets the owner
        // decide.
        QObject::connect(box, &QAbstractButton::clicked, window_, [this, box, id, manual](bool checked) {
            // A check box without the AUTO style changes only when its owner checks it.
            if (manual)
                box->setChecked(!checked);
            SendCommand(id, BN_CLICKED);
        });
        return;
    }
    QObject::connect(button, &QAbstractButton::clicked, window_, [this, id] { SendCommand(id, BN_CLICKED); });
}

// LBS_NOTIFY matters for a list's selection and double-click messages only; check marks and combo
// boxes report without it. currentRowChanged also fires when code moves the selection.
void Dialog::WireList(const Entry& entry)
{
    const int id = entry.control->id;
    const bool notify = (entry.control->style & LBS_NOTIFY) != 0;
    if (auto* list = qobject_cast<QListWidget*>(entry.widget.data())) {
        if (notify) {
            QObject::connect(list, &QListWidget::currentRowChanged, window_,
                             [this, id] { SendCommand(id, LBN_SELCHANGE); });
            QObject::connect(list, &QListWidget::itemDoubleClicked, window_,
                             [this, id] { SendCommand(id, LBN_DBLCLK); });
        }
        if (entry.control->kind == ControlKind::CheckListBox)
            QObject::connect(list, &QListWidget::itemChanged, window_, [this, id] { SendCommand(id, CLBN_CHKCHANGE); });
        return;
    }
    // Wire calls this for list widgets and combo boxes only, so the cast succeeds here. activated
    // answers the user's choice and not an index set by code.
    auto* combo = qobject_cast<QComboBox*>(entry.widget.data());
    QObject::connect(combo, &QComboBox::activated, window_, [this, id] { SendCommand(id, CBN_SELCHANGE); });
    // Only an editable combo box has a line edit. textEdited reports typing alone, so text set by
    // code sends no CBN_EDITCHANGE.
    if (combo->lineEdit())
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, window_,
                         [this, id] { SendCommand(id, CBN_EDITCHANGE); });
    if (auto* drawn = dynamic_cast<OwnerDrawComboBox*>(combo)) {
        // The device context wraps the item's painter for this one OnDrawItem call and is released
        // right after, so a handler must not keep it.
        drawn->drawer = [this, id, drawn](const OwnerDrawItem& item) {
            DRAWITEMSTRUCT draw;
            draw.CtlType = ODT_COMBOBOX;
            draw.CtlID = UINT(id);
            draw.itemID = UINT(item.index);
            draw.itemAction = ODA_DRAWENTIRE;
            draw.itemState = (item.selected ? ODS_SELECTED : 0) | (item.inEditField ? ODS_COMBOBOXEDIT : 0);
            // QRect's right and bottom are the last pixels inside, while a RECT ends one past
            // them: an item at 0, 100 wide, has right() 99 and needs 100.
            draw.rcItem = RECT{item.rect.left(), item.rect.top(), item.rect.right() + 1, item.rect.bottom() + 1};
            draw.itemData = ULONG_PTR(ItemData(drawn, item.index));
            draw.hDC = CreatePaintDeviceContext(item.painter);
            OnDrawItem(id, draw);
            ReleasePaintDeviceContext(draw.hDC);
        };
    }
    (void)ODT_LISTBOX;
}

// All radio buttons of the dialog are looked through, but only those with the same group number
// are cleared, so the other groups keep their choice.
void Dialog::ChooseRadio(QWidget* radio)
{
    const QVariant group = radio->property(kRadioGroup);
    for (const Entry& entry : entries_)
        if (entry.widget && entry.widget != radio && entry.widget->property(kRadioGroup) == group)
            SetButtonCheck(entry.widget, BST_UNCHECKED);
    SetButtonCheck(radio, BST_CHECKED);
}

// Each pass starts from the base rectangles and the base client size, not from the current
// geometry, so repeated resizing adds up no rounding errors.
void Dialog::Layout()
{
    if (!window_)
        return;
    const QSize client = window_->size();
    for (const Entry& entry : entries_) {
        if (!entry.widget)
            continue;
        QRect rect = AnchoredRect(entry.baseRect, entry.control->anchor, baseClient_, client);
        // A combo box's template height is that of its open list; the box itself is one field high.
        if (auto* combo = qobject_cast<QComboBox*>(entry.widget.data())) {
            const int field = combo->sizeHint().height();
            // A template height of 120 with a field of 24 and a font 16 high leaves 96 pixels, or
            // 6 rows. The outer max keeps one row when the template is no higher than the field;
            // the inner one prevents a division by zero.
            combo->setMaxVisibleItems(
                std::max(1, (rect.height() - field) / std::max(1, combo->fontMetrics().height())));
            rect.setHeight(field);
        }
        entry.widget->setGeometry(rect);
    }
}

// Colours are asked for after OnInitDialog, so OnCtlColor can depend on what it loaded. No focus
// is given when OnInitDialog returns false, having set its own, or has already ended the dialog.
void Dialog::Initialise()
{
    const bool defaultFocus = OnInitDialog();
    RefreshColors();
    if (!defaultFocus || ended_)
        return;
    // The template's hidden flag is tested because isVisible is still false for every control
    // until the window is shown. The first match in template order wins.
    for (const Entry& entry : entries_)
        if (entry.widget && entry.widget->focusPolicy() == Qt::StrongFocus && entry.widget->isEnabled() &&
            !entry.control->hidden) {
            entry.widget->setFocus();
            break;
        }
}

// A dialog whose window already exists, such as a modeless one, cannot be run modally and gives -1
// at once. If OnInitDialog calls EndDialog, the loop is skipped and its result returned.
int Dialog::DoModal(QWidget* parent)
{
    if (window_ || !Build(parent))
        return -1;
    modal_ = true;
    window_->setWindowModality(Qt::ApplicationModal);
    Initialise();
    if (!ended_) {
        // A registered runner takes the place of Qt's loop and is handed the window, from which
        // DialogOf finds the dialog.
        if (const ModalRunner& runner = CurrentModalRunner()) {
            runner(*window_);
            if (!ended_)
                EndDialog(IDCANCEL); // a runner that leaves the dialog open cancels it
        } else {
            // The return value of exec is not needed: EndDialog has stored the result in result_.
            window_->exec();
        }
    }
    modal_ = false;
    // Copied first, so that an EndDialog call inside OnDestroy cannot change what the caller gets.
    const int result = result_;
    DestroyWindow();
    return result;
}

// OnInitDialog runs only when the window is made. A dialog hidden by EndDialog comes back with its
// controls as they were left.
bool Dialog::Create(QWidget* parent, bool show)
{
    if (!window_) {
        if (!Build(parent))
            return false;
        Initialise();
    }
    if (show)
        window_->show();
    return true;
}

// The client widget becomes the dialog's Qt parent. The dialog goes to its top left corner, and
// the host window then takes the dialog's size; the flags keep the host's position, stacking order
// and activation.
bool Dialog::CreateInWindow(HWND parent, bool show)
{
    const auto window = win::FindWindowObject(parent);
    if (!window || !window->client || !Create(window->client, show))
        return false;
    window_->move(0, 0);
    SetWindowPos(parent, nullptr, 0, 0, window_->width(), window_->height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// Result and flag are stored first, because DoModal reads them once the loop returns. done() ends
// a visible modal loop; otherwise the window is only hidden. No widget is deleted here, since the
// call often comes from inside a control's own signal.
void Dialog::EndDialog(int result)
{
    result_ = result;
    ended_ = true;
    if (!window_)
        return;
    if (modal_ && window_->isVisible())
        window_->done(result);
    else
        window_->hide();
}

// OnDestroy runs while the controls still exist, so it can read them. The entries go last, once
// deleting the window has cleared their widgets.
void Dialog::DestroyWindow()
{
    if (!window_)
        return;
    OnDestroy();
    delete window_.data();
    entries_.clear();
}

// Matches the control's own widget, not one inside it: the line edit within an editable combo box
// finds no entry.
const Dialog::Entry* Dialog::EntryOf(const QWidget* widget) const
{
    for (const Entry& entry : entries_)
        if (entry.widget == widget)
            return &entry;
    return nullptr;
}

// When several controls share an id, the first in template order is found, so the methods that
// work by id reach that one only.
const Dialog::Entry* Dialog::EntryOf(int id) const
{
    for (const Entry& entry : entries_)
        if (entry.control->id == id)
            return &entry;
    return nullptr;
}

QWidget* Dialog::Item(int id) const
{
    const Entry* entry = EntryOf(id);
    return entry ? entry->widget.data() : nullptr;
}

QRect Dialog::ItemRect(int id) const
{
    const QWidget* widget = Item(id);
    return widget ? widget->geometry() : QRect();
}

std::wstring Dialog::ItemText(int id) const
{
    return ControlText(Item(id));
}

void Dialog::SetItemText(int id, const std::wstring& text)
{
    if (QWidget* widget = Item(id))
        SetControlText(widget, text);
}

int Dialog::IsButtonChecked(int id) const
{
    return ButtonCheck(Item(id));
}

// Does not go through ChooseRadio, so this method itself clears no other radio button of the
// group, and it sends no BN_CLICKED of its own.
void Dialog::CheckButton(int id, int state)
{
    if (QWidget* widget = Item(id))
        SetButtonCheck(widget, state);
}

void Dialog::EnableItem(int id, bool enable)
{
    if (QWidget* widget = Item(id))
        widget->setEnabled(enable);
}

bool Dialog::IsItemEnabled(int id) const
{
    const QWidget* widget = Item(id);
    return widget && widget->isEnabled();
}

void Dialog::ShowItem(int id, bool show)
{
    if (QWidget* widget = Item(id))
        widget->setVisible(show);
}

void Dialog::FocusItem(int id)
{
    if (QWidget* widget = Item(id))
        widget->setFocus();
}

void Dialog::SetItemPicture(int id, const QPixmap& picture)
{
    if (auto* label = ItemAs<QLabel>(id))
        label->setPixmap(picture);
}

// Reads the template rather than the widgets, so it answers before the window is made. The mask is
// needed because the style carries other bits beside the button type.
int Dialog::DefaultButtonId() const
{
    for (const ControlTemplate& control : template_.controls)
        if (control.kind == ControlKind::PushButton && (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return control.id;
    return IDOK;
}

// Starts from the template's keys each time, so it can run again after a language change. It
// replaces captions set through SetItemText, except on controls whose key is empty, and does not
// measure or stretch the dialog again.
void Dialog::TranslateDialog()
{
    if (!window_)
        return;
    window_->setWindowTitle(QString::fromStdWString(TranslateText(template_.caption)));
    for (const Entry& entry : entries_)
        if (entry.widget && HasCaption(entry.control->kind) && !entry.control->text.empty())
            SetControlText(entry.widget, TranslateText(entry.control->text));
}

// When saving, an unreadable date stops the exchange before DoDataExchange, so no member is
// changed by half a dialog. Loading skips that check.
bool Dialog::UpdateData(bool saveAndValidate)
{
    DataExchange exchange(*this, saveAndValidate);
    if (saveAndValidate)
        RefuseUnreadDates(exchange);
    if (!exchange.Failed())
        DoDataExchange(exchange);
    return !exchange.Failed();
}

void Dialog::RefuseUnreadDates(DataExchange& exchange)
{
    // A date still being typed ends first; a text no picker could read, typed now or refused on leaving,
    // is named before anything is stored. A picker greyed out is not the user's to mend.
    for (const Entry& entry : entries_) {
        auto* picker = dynamic_cast<DateTimeControl*>(entry.widget.data());
        // EndTyping also returns false for a text refused earlier and not named yet. The search
        // stops at the first such picker, leaving later ones for the next attempt.
        if (picker == nullptr || !picker->isEnabled() || picker->EndTyping())
            continue;
        // Taking the text clears it, so it is named once: a further OK passes with the value the
        // field went back to. The format is shown in capitals, "dd/MM/yyyy" as "DD/MM/YYYY".
        exchange.RefuseDate(entry.control->id, picker->TakeRefusedText().toStdWString(),
                            picker->displayFormat().toUpper().toStdWString());
        return;
    }
}

// click() emits clicked, so the command takes the same path as a mouse click, including the radio
// choice and the handling of manual check boxes.
void Dialog::ClickItem(int id)
{
    auto* button = ItemAs<QAbstractButton>(id);
    if (button && button->isEnabled())
        button->click();
}

// OnCommand is asked first, and true stops everything else. Only BN_CLICKED goes on to OnOK or
// OnCancel, so another notification from a control with one of those ids does not close the
// dialog.
void Dialog::SendCommand(int id, WORD code)
{
    if (OnCommand(id, code) || code != BN_CLICKED)
        return;
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void Dialog::PressEnter()
{
    if (!window_)
        return;
    // A focused push button wins over the default one: Enter on a focused Cancel button cancels.
    const Entry* focused = EntryOf(window_->focusWidget());
    if (focused && focused->control->kind == ControlKind::PushButton) {
        SendCommand(focused->control->id, BN_CLICKED);
        return;
    }
    const int id = DefaultButtonId();
    const QWidget* button = Item(id);
    // A disabled default button swallows Enter, while a missing one does not: a template without
    // an OK button still gets IDOK.
    if (button && !button->isEnabled())
        return;
    SendCommand(id, BN_CLICKED);
}

void Dialog::PressEscape()
{
    // A greyed-out Cancel button blocks Escape as well; a dialog without one can still be
    // cancelled.
    const QWidget* button = Item(IDCANCEL);
    if (button && !button->isEnabled())
        return;
    SendCommand(IDCANCEL, BN_CLICKED);
}

void Dialog::ApplyColors(QWidget* widget, UINT message, int id)
{
    const std::optional<ControlColors> colors = OnCtlColor(message, id);
    if (!colors || (!colors->text && !colors->background)) {
        // Back to the palette the widget inherits.
        if (widget->testAttribute(Qt::WA_SetPalette))
            widget->setPalette(QPalette());
        return;
    }
    // Starting from the parent's palette drops colours of an earlier answer: if the handler gave
    // text and background before and now gives only text, the background returns to the parent's.
    QPalette palette = widget->parentWidget() ? widget->parentWidget()->palette() : QApplication::palette(widget);
    if (colors->text) {
        const QColor text = ColorOf(*colors->text);
        // Different widgets draw their text with different roles: labels with WindowText, edit
        // fields with Text, push buttons with ButtonText.
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, text);
    }
    if (colors->background) {
        const QColor background = ColorOf(*colors->background);
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
            palette.setColor(role, background);
        // Check boxes and radio buttons fill their background with the button colour.
        if (message == WM_CTLCOLORSTATIC)
            palette.setColor(widget->backgroundRole(), background);
        // A child widget does not fill its own background by default, so the new colour might not
        // show without this.
        widget->setAutoFillBackground(true);
    }
    // Setting an equal palette again would only repaint without end.
    if (!widget->testAttribute(Qt::WA_SetPalette) || palette != widget->palette())
        widget->setPalette(palette);
}

// The dialog comes first because the controls build their palettes on their parent's, which must
// already hold the new colours.
void Dialog::RefreshColors()
{
    if (!window_)
        return;
    ApplyColors(window_, WM_CTLCOLORDLG, 0);
    for (const Entry& entry : entries_)
        if (entry.widget)
            ApplyColors(entry.widget, ColorMessageOf(entry.control->kind), entry.control->id);
}

// An override that does not call this base must run UpdateData(false) itself, or the controls stay
// unloaded.
bool Dialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::OnCommand(int, WORD)
{
    return false;
}

LRESULT Dialog::OnNotify(int, NMHDR&)
{
    return 0;
}

// When a value is refused the dialog stays open, so the user can correct it and try again.
void Dialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void Dialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

std::optional<ControlColors> Dialog::OnCtlColor(UINT, int)
{
    return std::nullopt;
}

bool Dialog::OnPaint(HDC)
{
    return false;
}

void Dialog::OnMouseMove(POINT) {}
void Dialog::OnLButtonDown(POINT) {}
void Dialog::OnShowWindow(bool) {}
void Dialog::OnSize(int, int) {}
void Dialog::OnDrawItem(int, DRAWITEMSTRUCT&) {}
void Dialog::OnDestroy() {}

// Called while the controls are built, and the result is used at once, so an override must return
// a widget and not null.
QWidget* Dialog::MakeControl(const ControlTemplate& control, QWidget* parent)
{
    return MakeControlWidget(control, parent);
}

// A null pointer or a widget of another class fails the cast and gives null.
Dialog* DialogOf(QWidget* window)
{
    auto* dialogWindow = dynamic_cast<DialogWindow*>(window);
    return dialogWindow ? &dialogWindow->Owner() : nullptr;
}

// window() climbs from the frame to its top-level widget, so a dialog opened from a nested window
// belongs to the whole top-level one.
QWidget* OwnerWidget(HWND owner)
{
    auto window = win::FindWindowObject(owner);
    return window && window->frame ? window->frame->window() : nullptr;
}

} // namespace rux::dialogs
