// What a dialog does with the user's clicks and keys: notifications to its
// handlers, the default and cancel buttons, modal results, control colours,
// up-down steps, digits-only boxes and owner-drawn combo items.

#include "platform/controls/tests/RefusalTip.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/ListControls.h"
#include "platform/dialogs/UpDownControl.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTranslator>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace rux::dialogs;

namespace {

// Header and footer texts: two edits, OK and Cancel.
DialogTemplate TwoFieldTemplate()
{
    DialogTemplate dialog;
    dialog.id = 5064;
    dialog.caption = L"diFooterHeaderDialog";
    dialog.width = 247;
    dialog.height = 65;
    // Both labels have the id -1, since the tests address only the edits and the buttons.
    dialog.controls = {
        StaticText(-1, L"diHeader", {9, 10, 50, 8}),
        EditBox(1140, {60, 7, 175, 14}, ES_AUTOHSCROLL),
        StaticText(-1, L"diFooter", {9, 27, 49, 8}),
        EditBox(1141, {60, 24, 176, 14}, ES_AUTOHSCROLL),
        Button(IDOK, L"diOK", {142, 42, 50, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"diCancel", {196, 42, 44, 14}),
    };
    return dialog;
}

// Loads and stores two texts and records every command it is told of. A test can then compare what
// reached the handler with what the dialog did afterwards.
class TwoFieldDialog : public Dialog {
public:
    TwoFieldDialog() : Dialog(TwoFieldTemplate()) {}
    std::wstring header;
    std::wstring footer;
    std::vector<std::pair<int, WORD>> commands;

protected:
    void DoDataExchange(DataExchange& exchange) override
    {
        exchange.Text(1140, header);
        exchange.Text(1141, footer);
    }
    bool OnCommand(int id, WORD code) override
    {
        commands.emplace_back(id, code);
        // False says the command was not dealt with here, so the dialog's default handling of OK
        // and Cancel still follows.
        return false;
    }
};

// Delivers the key press straight to the target, whatever has the focus, and returns once it has
// been handled. No key release is sent.
void SendKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

TEST(ModalDialog, OkStoresTheFieldsAndCancelKeepsWhatTheCallerGave)
{
    struct Case {
        const char* how;
        std::function<void(Dialog&)> end;
        int result;
        std::wstring header;
    };
    // Every way to end the dialog, with the result it must give. The edit holds "new" in all of
    // them, so the header tells whether the fields were stored: only the two rows ending in IDOK
    // may yield "new". In the last row the callback ends nothing, and DoModal still has to return
    // IDCANCEL.
    const Case cases[] = {
        {"OK button", [](Dialog& d) { d.ClickItem(IDOK); }, IDOK, L"new"},
        {"Enter", [](Dialog& d) { SendKey(d.Item(1141), Qt::Key_Return); }, IDOK, L"new"},
        {"Cancel button", [](Dialog& d) { d.ClickItem(IDCANCEL); }, IDCANCEL, L"old"},
        {"Escape", [](Dialog& d) { SendKey(d.Item(1140), Qt::Key_Escape); }, IDCANCEL, L"old"},
        {"close box", [](Dialog& d) { d.Window()->close(); }, IDCANCEL, L"old"},
        {"runner leaving it open", [](Dialog&) {}, IDCANCEL, L"old"},
    };
    for (const Case& c : cases) {
        TwoFieldDialog dialog;
        dialog.header = L"old";
        dialog.footer = L"foot";
        ScopedModalRunner runner([&](QWidget& window) {
            Dialog* running = DialogOf(&window);
            // A failed ASSERT inside the lambda leaves only the lambda; the loop around it goes
            // on.
            ASSERT_EQ(running, &dialog);
            EXPECT_EQ(running->ItemText(1140), L"old"); // loaded on opening
            running->SetItemText(1140, L"new");
            c.end(*running);
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.how;
        EXPECT_EQ(dialog.header, c.header) << c.how;
        // The footer was not edited, so it reads the same whether it was stored or left alone.
        EXPECT_EQ(dialog.footer, L"foot") << c.how;
        // The dialog object outlives its window, which is gone once DoModal returns.
        EXPECT_FALSE(dialog.HasWindow()) << c.how;
    }
}

TEST(ModalDialog, NotificationsReachOnCommandBeforeTheDefaultHandling)
{
    TwoFieldDialog dialog;
    ScopedModalRunner runner([](QWidget& window) {
        Dialog* running = DialogOf(&window);
        // Setting the text from code raises EN_CHANGE just as typing would.
        running->ItemAs<QLineEdit>(1141)->setText("typed");
        running->ClickItem(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_FALSE(dialog.commands.empty());
    // The Cancel click must be the last command recorded: the handler has to hear of it before the
    // dialog closes.
    EXPECT_EQ(dialog.commands.back(), std::make_pair(IDCANCEL, BN_CLICKED));
    // Searched for anywhere in the record, as its place among the other commands does not matter
    // here.
    EXPECT_NE(std::find(dialog.commands.begin(), dialog.commands.end(), std::make_pair(1141, EN_CHANGE)),
              dialog.commands.end());
}

// A list of names the user picks from: sorted, with each name's position in
// the caller's list as its data; a double click chooses.
class ChooseDialog : public Dialog {
public:
    explicit ChooseDialog(std::vector<std::wstring> names)
        : Dialog([] {
              DialogTemplate dialog;
              dialog.id = 138;
              dialog.width = 220;
              dialog.height = 93;
              dialog.controls = {ListBox(1000, {7, 20, 150, 66}, LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT),
                                 Button(IDOK, L"diOK", {163, 7, 50, 14}, BS_DEFPUSHBUTTON),
                                 Button(IDCANCEL, L"diCancel", {163, 24, 50, 14})};
              return dialog;
          }()),
          names_(std::move(names))
    {
    }
    int chosen = 0;

protected:
    // AddString gives the row where the sorted list put the name, and the data is set on that row
    // at once, before a later insertion can move it. With {"Zeta", "alpha"}, Zeta goes to row 0
    // with data 0; then alpha takes row 0 with data 1 and pushes Zeta, data and all, to row 1.
    bool OnInitDialog() override
    {
        QWidget* list = Item(1000);
        for (size_t i = 0; i < names_.size(); ++i)
            SetItemData(list, AddString(list, names_[i]), LONG_PTR(i));
        SetCurrentIndex(list, 0);
        return Dialog::OnInitDialog();
    }
    void DoDataExchange(DataExchange& exchange) override
    {
        // Starts from the row already selected, so that loading leaves the selection made in
        // OnInitDialog as it is. On saving, Index sets the variable to the chosen row, and the
        // row's data gives the position in the caller's list. With no row selected, chosen keeps
        // its value.
        int index = CurrentIndex(Item(1000));
        exchange.Index(1000, index);
        if (exchange.Saving() && index >= 0)
            chosen = int(ItemData(Item(1000), index));
    }
    bool OnCommand(int id, WORD code) override
    {
        // A double click takes the same path as the OK button, so the choice is stored through
        // DoDataExchange. Returning true marks the command as dealt with.
        if (id == 1000 && code == LBN_DBLCLK) {
            OnOK();
            return true;
        }
        return false;
    }

private:
    std::vector<std::wstring> names_;
};

TEST(ModalDialog, ASortedListKeepsEachNamesPositionAndADoubleClickChooses)
{
    struct Case {
        int row; // in the sorted list
        bool doubleClick;
        int chosen; // position in the caller's list
    };
    // The rows are alpha and Zeta, which the caller gave in the opposite order. Row 0 must
    // therefore yield 1 and row 1 must yield 0, whichever way the choice is made.
    for (const Case& c : {Case{0, false, 1}, Case{1, false, 0}, Case{1, true, 0}, Case{0, true, 1}}) {
        ChooseDialog dialog({L"Zeta", L"alpha"});
        ScopedModalRunner runner([&](QWidget& window) {
            auto* list = DialogOf(&window)->ItemAs<QListWidget>(1000);
            EXPECT_EQ(list->item(0)->text(), QString("alpha"));
            EXPECT_EQ(CurrentIndex(list), 0);
            SetCurrentIndex(list, c.row);
            // The signal is emitted directly in place of a mouse double click. OK is not pressed
            // in this branch, so the IDOK expected below can only come from the double click.
            if (c.doubleClick)
                emit list->itemDoubleClicked(list->item(c.row));
            else
                DialogOf(&window)->ClickItem(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.chosen, c.chosen);
    }
}

TEST(ModalDialog, AMultiLineEditWithWantReturnKeepsEnterAndOneWithoutPressesTheDefault)
{
    // With ES_WANTRETURN, Enter adds a line and the dialog stays open until the callback returns,
    // which gives IDCANCEL. Without it, Enter presses the default button and gives IDOK.
    for (bool wantReturn : {true, false}) {
        DialogTemplate dialogTemplate;
        dialogTemplate.width = 208;
        dialogTemplate.height = 169;
        dialogTemplate.controls = {
            EditBox(1002, {7, 37, 194, 100}, ES_MULTILINE | ES_AUTOVSCROLL | (wantReturn ? ES_WANTRETURN : 0)),
            Button(IDOK, L"diOK", {97, 148, 50, 14}, BS_DEFPUSHBUTTON)};
        Dialog dialog(dialogTemplate);
        ScopedModalRunner runner([&](QWidget& window) {
            Dialog* running = DialogOf(&window);
            // The pair \r\n becomes a single line break in the editor. The text therefore starts
            // with one '\n', and a second one can only come from the Enter key.
            running->SetItemText(1002, L"one\r\ntwo");
            SendKey(running->Item(1002), Qt::Key_Return);
            EXPECT_EQ(running->ItemAs<QPlainTextEdit>(1002)->toPlainText().count('\n'), wantReturn ? 2 : 1);
        });
        EXPECT_EQ(dialog.DoModal(), wantReturn ? IDCANCEL : IDOK);
    }
}

TEST(ModalDialog, ADisabledDefaultButtonIgnoresEnterAndACheckBoxClickToggles)
{
    // A copy of the two-field template with a check box added; the plain Dialog class is enough,
    // as no handler is needed.
    DialogTemplate dialogTemplate = TwoFieldTemplate();
    dialogTemplate.controls.push_back(CheckBox(1121, L"sDontShow", {85, 30, 104, 10}, BS_AUTOCHECKBOX));
    Dialog plain(dialogTemplate);
    ScopedModalRunner runner([](QWidget& window) {
        Dialog* running = DialogOf(&window);
        // IDOK is the default button, so once it is disabled Enter has nothing to press and the
        // window must still be there.
        running->EnableItem(IDOK, false);
        running->PressEnter();
        EXPECT_TRUE(running->HasWindow());
        running->ClickItem(1121);
        EXPECT_EQ(running->IsButtonChecked(1121), BST_CHECKED);
        running->ClickItem(1121);
        EXPECT_EQ(running->IsButtonChecked(1121), BST_UNCHECKED);
        // 42 is neither IDOK nor IDCANCEL, which shows that DoModal hands back the very value
        // given to EndDialog.
        running->EndDialog(42);
    });
    EXPECT_EQ(plain.DoModal(), 42);
}

// Every colour request answers white, as a dialog over a white picture does.
class WhiteDialog : public Dialog {
public:
    using Dialog::Dialog;
    // Each colour request as message and control id, in the order they came; the dialog itself
    // asks with id 0.
    std::vector<std::pair<UINT, int>> requests;

protected:
    // The first colour is for the text and the second for the background; nullopt gives no answer
    // for that part. Edit 1140 gets only a text colour, while the other requests get only a
    // background.
    std::optional<ControlColors> OnCtlColor(UINT message, int id) override
    {
        requests.emplace_back(message, id);
        if (id == 1140)
            return ControlColors{RGB(150, 0, 0), std::nullopt};
        return ControlColors{std::nullopt, RGB(255, 255, 255)};
    }
};

TEST(DialogColours, EachControlAsksWithItsKindOfMessageAndGetsItsAnswer)
{
    DialogTemplate dialogTemplate = TwoFieldTemplate();
    dialogTemplate.controls.push_back(CheckBox(1121, L"sDontShow", {85, 30, 104, 10}, BS_AUTOCHECKBOX));
    WhiteDialog dialog(dialogTemplate);
    // Create opens the dialog without a modal loop, so the test can look at it directly and needs
    // no runner.
    ASSERT_TRUE(dialog.Create(nullptr, true));
    // True when this pair was recorded at least once. Neither the order nor the number of requests
    // is checked, since a control may ask again whenever it is painted.
    auto asked = [&](UINT message, int id) {
        return std::find(dialog.requests.begin(), dialog.requests.end(), std::make_pair(message, id)) !=
               dialog.requests.end();
    };
    EXPECT_TRUE(asked(WM_CTLCOLORDLG, 0));
    EXPECT_TRUE(asked(WM_CTLCOLOREDIT, 1140));
    // A check box asks with the message for static text, although it is a button; the push button
    // below asks with the one for buttons.
    EXPECT_TRUE(asked(WM_CTLCOLORSTATIC, 1121));
    EXPECT_TRUE(asked(WM_CTLCOLORBTN, IDOK));
    EXPECT_EQ(dialog.Item(1121)->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(dialog.Window()->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(dialog.Item(1140)->palette().color(QPalette::Text), QColor(150, 0, 0));
    // The check box paints its background white too; a push button keeps its face.
    const QImage box = dialog.Item(1121)->grab().toImage();
    // The pixel is taken near the right edge at half height, away from the check mark's square on
    // the left, so it shows the background.
    EXPECT_EQ(box.pixelColor(box.width() - 2, box.height() / 2), QColor(255, 255, 255));
    // The white answer was given to the push button as well, yet its face must stay the colour of
    // the application's palette.
    EXPECT_EQ(dialog.Item(IDOK)->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));
    // A control painted again asks again.
    dialog.requests.clear();
    // Grabbing the widget paints it at once, so the request is already on record in the next line.
    dialog.Item(1121)->grab();
    EXPECT_TRUE(asked(WM_CTLCOLORSTATIC, 1121));
}

TEST(DialogColours, WithoutAnAnswerControlsKeepThePlatformPalette)
{
    Dialog dialog(TwoFieldTemplate());
    ASSERT_TRUE(dialog.Create(nullptr, false));
    EXPECT_EQ(dialog.Item(1140)->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    // Qt sets this attribute when a widget is given a palette of its own. Comparing colours alone
    // would miss a palette that was set but happens to have the same values.
    EXPECT_FALSE(dialog.Item(1140)->testAttribute(Qt::WA_SetPalette));
}

// A digits-only edit followed by an up-down control with the style under test. The order in the
// template matters, because UDS_AUTOBUDDY takes the control just before the up-down as its buddy.
// Each step asked for is recorded, and refuse decides the answer.
class StepDialog : public Dialog {
public:
    explicit StepDialog(DWORD upDownStyle)
        : Dialog([upDownStyle] {
              DialogTemplate dialog;
              dialog.width = 100;
              dialog.height = 40;
              dialog.controls = {EditBox(10, {7, 7, 50, 14}, ES_NUMBER),
                                 Control(ControlKind::UpDown, 11, {57, 7, 11, 14}, upDownStyle)};
              return dialog;
          }())
    {
    }
    bool refuse = false;
    std::vector<std::pair<int, int>> steps;

protected:
    LRESULT OnNotify(int id, NMHDR& header) override
    {
        // The id and the code are checked before the cast: only a UDN_DELTAPOS header is the start
        // of an NMUPDOWN, and other notifications have no iPos or iDelta behind it.
        if (id != 11 || header.code != UDN_DELTAPOS)
            return 0;
        auto& change = reinterpret_cast<NMUPDOWN&>(header);
        steps.emplace_back(change.iPos, change.iDelta);
        // Anything but zero refuses the step.
        return refuse ? 1 : 0;
    }
};

TEST(UpDown, StepsTheNumberInItsBuddyWithinTheRange)
{
    const DWORD buddy = UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
    struct Case {
        DWORD style;
        int lower, upper, start, delta;
        bool refuse;
        std::wstring shown;
    };
    // In the last row the range runs from 100 down to 1, so a step of 1 toward the upper end
    // lowers the number from 50 to 49. In the refused row the buddy must still show the 4 it
    // started with.
    const Case cases[] = {
        {buddy, 0, 10, 4, 1, false, L"5"},
        {buddy, 0, 10, 10, 1, false, L"10"},           // held at the top
        {buddy | UDS_WRAP, 0, 10, 10, 1, false, L"0"}, // wraps round
        {buddy, 0, 10, 0, -1, false, L"0"},
        {buddy, 1, 10, 4, 1, true, L"4"},     // the owner refuses
        {buddy, 100, 1, 50, 1, false, L"49"}, // the up arrow moves toward the upper end given
    };
    for (const Case& c : cases) {
        StepDialog dialog(c.style);
        dialog.refuse = c.refuse;
        ASSERT_TRUE(dialog.Create(nullptr, false));
        auto* upDown = dialog.ItemAs<UpDownControl>(11);
        ASSERT_EQ(upDown->Buddy(), dialog.Item(10));
        upDown->SetRange(c.lower, c.upper);
        // The start goes into the edit as text and not through SetPosition, so the step has to
        // read the number back from its buddy.
        dialog.SetItemText(10, std::to_wstring(c.start));
        upDown->Step(c.delta);
        EXPECT_EQ(dialog.ItemText(10), c.shown) << c.lower << ".." << c.upper << " from " << c.start;
        // The owner is asked exactly once for a step, even when the number is then held at an end
        // of the range or the step is refused.
        ASSERT_EQ(dialog.steps.size(), 1u);
        EXPECT_EQ(dialog.steps[0].first, c.start);
    }
}

TEST(UpDown, AlignedRightItSitsInTheBuddysPlaceAndArrowKeysStep)
{
    StepDialog dialog(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS);
    ASSERT_TRUE(dialog.Create(nullptr, false));
    const QRect edit = dialog.ItemRect(10);
    const QRect upDown = dialog.ItemRect(11);
    // QRect::right() is the last column inside the rectangle, so + 1 means that the two touch
    // without a gap.
    EXPECT_EQ(upDown.left(), edit.right() + 1);
    // The right edge is the one the template gives to the edit alone: the edit has been made
    // narrower to take the up-down in, and the template position of the up-down is not used.
    EXPECT_EQ(upDown.right(), MapDialogRect({7, 7, 50, 14}, dialog.BaseUnits()).right());
    dialog.SetItemText(10, L"7");
    // The key goes to the edit, where the filter installed for UDS_ARROWKEYS turns it into a step
    // from 7 to 8.
    SendKey(dialog.Item(10), Qt::Key_Up);
    EXPECT_EQ(dialog.ItemText(10), L"8");
}

// The tip's texts in German, as a translator of the program's own texts gives them; it leaves the
// application when it goes.
class GermanTip : public QTranslator {
public:
    // Without a loaded file the base class reports itself empty, and installTranslator returns
    // false for an empty translator.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that there is no translation here, so texts of other contexts
        // fall through to the next translator or to the source text.
        if (qstrcmp(context, "DigitsOnlyBox") != 0)
            return {};
        if (qstrcmp(source, "Unacceptable character") == 0)
            return QStringLiteral("Unzulässiges Zeichen");
        if (qstrcmp(source, "You can only type a number here.") == 0)
            return QStringLiteral("Hier kann nur eine Zahl eingegeben werden.");
        return {};
    }
};

// A digits-only box of a dialog keeps a point, a comma or a minus as typed or pasted, for its reader to
// refuse, and says at once in a tip beside it, in the user's language, that only a number goes there; digits
// go in without one.
TEST(DigitsOnlyBox, AnotherCharacterThanADigitIsKeptAsTypedWithATipBesideTheBox)
{
    GermanTip german;
    QCoreApplication::installTranslator(&german);
    // Checked once before the cases: if the translation is not in force, there is no point in
    // going on.
    ASSERT_EQ(rux::win::RefusedCharacterText(), QStringLiteral("Hier kann nur eine Zahl eingegeben werden."));
    struct Case {
        const char* typed; // '^' pastes what the clipboard holds
        const char* clipboard;
        const wchar_t* kept;
        bool tip;
    };
    // What the box holds in the end matters, not only the single key: "1^" with 2.5 on the
    // clipboard types 1, pastes 2.5 and must leave 12.5 with a tip, while pasting 23 leaves 123
    // without one.
    const Case cases[] = {
        {"25", "", L"25", false}, {"2.5", "", L"2.5", true},   {"2,5", "", L"2,5", true},
        {"-1", "", L"-1", true},  {"1^", "23", L"123", false}, {"1^", "2.5", L"12.5", true},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, with its box emptied, so that neither text nor tip carries
        // over from the case before.
        StepDialog dialog(UDS_AUTOBUDDY | UDS_SETBUDDYINT);
        ASSERT_TRUE(dialog.Create(nullptr, false));
        QWidget* box = dialog.Item(10);
        dialog.SetItemText(10, L"");
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        rux::win::test::RefusalTipShown();
        bool tip = false;
        for (const char* key = c.typed; *key; ++key) {
            // '^' becomes Ctrl+V. For the other characters the key code is Key_A throughout, as
            // the character itself travels in the event's text.
            QKeyEvent press = *key == '^'
                                  ? QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier)
                                  : QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(QChar(*key)));
            QApplication::sendEvent(box, &press);
            // Asked after each key and kept once true, because the tip may belong to an earlier
            // character: in "2.5" the point raises it, and the 5 typed after it must not hide that
            // from the test.
            tip = rux::win::test::RefusalTipShown() || tip;
        }
        EXPECT_EQ(dialog.ItemText(10), c.kept) << c.typed << " " << c.clipboard;
        EXPECT_EQ(tip, c.tip) << c.typed << " " << c.clipboard;
        SendKey(box, Qt::Key_Up);
        EXPECT_FALSE(rux::win::test::RefusalTipShown()) << "the up-down's number is no refused character";
    }
}

// An owner-drawn drop-down list that paints nothing and only keeps a copy of each draw request, so
// the test can read the requests once painting is over.
class SwatchDialog : public Dialog {
public:
    SwatchDialog()
        : Dialog([] {
              DialogTemplate dialog;
              dialog.width = 100;
              dialog.height = 40;
              dialog.controls = {ComboBox(20, {7, 7, 80, 60}, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED)};
              return dialog;
          }())
    {
    }
    std::vector<DRAWITEMSTRUCT> drawn;

protected:
    void OnDrawItem(int, DRAWITEMSTRUCT& item) override { drawn.push_back(item); }
};

TEST(OwnerDrawnCombo, TheClosedBoxAsksItsOwnerToDrawTheChosenItem)
{
    SwatchDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr, false));
    QWidget* combo = dialog.Item(20);
    // The colour is stored as the item's data on the row AddString returned, in the COLORREF order
    // with red in the lowest byte.
    SetItemData(combo, AddString(combo, L"red"), 0x0000FF);
    SetItemData(combo, AddString(combo, L"blue"), 0xFF0000);
    SetCurrentIndex(combo, 1);
    QImage image(combo->size(), QImage::Format_ARGB32);
    // Rendering into an image paints the closed box at once, without showing the dialog on the
    // screen.
    combo->render(&image);
    ASSERT_FALSE(dialog.drawn.empty());
    // The last request is the one looked at, since painting may ask more than once. Row 1 with its
    // own data shows that the chosen item was passed on, not the first one.
    const DRAWITEMSTRUCT& item = dialog.drawn.back();
    EXPECT_EQ(item.CtlID, 20u);
    EXPECT_EQ(item.itemID, 1u);
    EXPECT_EQ(item.itemData, 0xFF0000u);
    EXPECT_TRUE(item.itemState & 0x1000); // the box's own field
    // Only checked for being set: the copy was kept after the painting ended, so nothing may be
    // drawn with it here.
    EXPECT_NE(item.hDC, nullptr);
}

} // namespace

namespace {

// Compares the keyboard order with the order of the template. Edit 4 lacks WS_TABSTOP and must be
// missing from it, although it lies between two controls that do have a tab stop.
TEST(TabOrder, FollowsTheTemplateAmongControlsWithTabStops)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.width = 200;
    dialogTemplate.height = 100;
    dialogTemplate.controls = {
        StaticText(-1, L"label", {7, 7, 40, 8}),
        EditBox(3, {50, 7, 60, 14}),
        Control(ControlKind::Edit, 4, {50, 25, 60, 14}), // no WS_TABSTOP: reached by the mouse only
        CheckBox(5, L"check", {50, 43, 60, 10}, BS_AUTOCHECKBOX),
        Button(IDOK, L"OK", {50, 60, 40, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"Cancel", {100, 60, 40, 14}),
    };
    Dialog dialog(dialogTemplate);
    ASSERT_TRUE(dialog.Create(nullptr, false));
    std::vector<QWidget*> order;
    QWidget* widget = dialog.Window();
    // The focus chain is a ring that also holds widgets the Tab key does not stop at, such as the
    // label, so those are filtered out by their focus policy. The walk starts and ends at the
    // window, which is why the end is tested after the first move.
    do {
        widget = widget->nextInFocusChain();
        if (widget->focusPolicy() & Qt::TabFocus)
            order.push_back(widget);
    } while (widget != dialog.Window());
    EXPECT_EQ(order, (std::vector<QWidget*>{dialog.Item(3), dialog.Item(5), dialog.Item(IDOK), dialog.Item(IDCANCEL)}));
    // Left out of the tab order, but still able to take the focus from a mouse click.
    EXPECT_EQ(dialog.Item(4)->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(dialog.Window()->focusWidget(), dialog.Item(3)); // the first tab stop has the focus on opening
}

TEST(StaticMnemonics, ALabelsMarkedKeyLeadsToTheNextControlUnlessItTakesTextAsItIs)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.width = 200;
    dialogTemplate.height = 60;
    // Label 10 marks N and is followed by edit 3, so Alt+N should lead there. Label 11 has
    // SS_NOPREFIX, which makes its ampersand plain text: it marks no key and must get no buddy,
    // even though another edit comes later.
    dialogTemplate.controls = {
        StaticText(10, L"&Name:", {7, 7, 40, 8}),
        EditBox(3, {50, 7, 60, 14}),
        StaticText(11, L"R&D share", {7, 25, 40, 8}, SS_NOPREFIX),
        Control(ControlKind::GroupBox, 12, {5, 38, 100, 20}),
        EditBox(4, {50, 25, 60, 14}),
    };
    Dialog dialog(dialogTemplate);
    ASSERT_TRUE(dialog.Create(nullptr, false));
    auto* name = qobject_cast<QLabel*>(dialog.Item(10));
    auto* share = qobject_cast<QLabel*>(dialog.Item(11));
    // Both must really be labels, as the pointers are used without a further check below.
    ASSERT_TRUE(name && share);
    // In Qt a label's mnemonic moves the focus to its buddy, so the buddy is what has to be right.
    EXPECT_EQ(name->buddy(), dialog.Item(3));
    EXPECT_EQ(share->buddy(), nullptr);
    EXPECT_EQ(share->text(), QStringLiteral("R&D share"));
}

} // namespace
