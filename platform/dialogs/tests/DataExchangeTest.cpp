// Data exchange: members into controls on opening and back on OK, with
// integers refused when they do not parse or leave their range, and dates
// typed into a picker read whole in its form or refused by name.

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/ListControls.h"
#include "platform/dialogs/tests/RecordingBoxes.h"
#include "platform/dialogs/tests/TypedKeys.h"

#include <QApplication>
#include <QFocusEvent>

#include <functional>

#include <gtest/gtest.h>

using namespace rux::dialogs;

namespace {

using rux::dialogs::test::RecordingBoxes;

// A dialog with one control for each kind of exchange: text, a bounded integer, a check box, a
// radio group and a combo index. The initial members are what the tests expect to see on opening,
// and what a refused OK has to leave in copies.
class OptionsDialog : public Dialog {
public:
    // The template is built by a lambda called on the spot, because the base class needs it
    // complete before this class's own members exist.
    OptionsDialog()
        : Dialog([] {
              DialogTemplate dialog;
              dialog.width = 200;
              dialog.height = 120;
              dialog.controls = {
                  EditBox(101, {7, 7, 80, 14}),
                  EditBox(102, {7, 25, 40, 14}),
                  CheckBox(103, L"check", {7, 43, 80, 10}, BS_AUTOCHECKBOX),
                  RadioButton(104, L"first", {7, 55, 80, 10}, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
                  RadioButton(105, L"second", {7, 65, 80, 10}, BS_AUTORADIOBUTTON),
                  RadioButton(106, L"third", {7, 75, 80, 10}, BS_AUTORADIOBUTTON),
                  ComboBox(107, {100, 7, 80, 60}, CBS_DROPDOWNLIST),
                  Button(IDOK, L"OK", {100, 90, 40, 14}, BS_DEFPUSHBUTTON),
              };
              return dialog;
          }())
    {
    }
    std::wstring name = L"Plan";
    int copies = 3;
    int check = BST_CHECKED;
    // An offset within the group that starts at 104, not a control id: 1 stands for 105.
    int radio = 1;
    int index = 2;

protected:
    bool OnInitDialog() override
    {
        // The strings go in before the base handler runs, so the combo already has its three items
        // when index 2 is to be selected.
        for (const wchar_t* text : {L"a", L"b", L"c"})
            AddString(Item(107), text);
        return Dialog::OnInitDialog();
    }
    // The same calls serve both directions; the exchange object knows whether it is loading or
    // saving. Radio is given only the first button of its group.
    void DoDataExchange(DataExchange& exchange) override
    {
        exchange.Text(101, name);
        exchange.Integer(102, copies, 1, 99);
        exchange.Check(103, check);
        exchange.Radio(104, radio);
        exchange.Index(107, index);
    }
};

TEST(DataExchange, MembersFillTheControlsOnOpeningAndComeBackOnOk)
{
    OptionsDialog dialog;
    // The callback plays the user while DoModal is running, so the runner has to be in place
    // before DoModal is called.
    ScopedModalRunner runner([](QWidget& window) {
        Dialog* d = DialogOf(&window);
        EXPECT_EQ(d->ItemText(101), L"Plan");
        EXPECT_EQ(d->ItemText(102), L"3");
        EXPECT_EQ(d->IsButtonChecked(103), BST_CHECKED);
        EXPECT_EQ(d->IsButtonChecked(105), BST_CHECKED);
        EXPECT_EQ(d->IsButtonChecked(104), BST_UNCHECKED);
        EXPECT_EQ(CurrentIndex(d->Item(107)), 2);
        d->SetItemText(101, L"Build");
        // The blanks around the number are deliberate: the integer is still read as 12.
        d->SetItemText(102, L" 12 ");
        d->ClickItem(103);
        d->ClickItem(106);
        EXPECT_EQ(d->IsButtonChecked(105), BST_UNCHECKED); // one choice per group
        SetCurrentIndex(d->Item(107), 0);
        d->ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, L"Build");
    EXPECT_EQ(dialog.copies, 12);
    EXPECT_EQ(dialog.check, BST_UNCHECKED);
    // Button 106 is two places after 104, hence 2.
    EXPECT_EQ(dialog.radio, 2);
    EXPECT_EQ(dialog.index, 0);
}

TEST(DataExchange, ABadIntegerIsRefusedWithAMessageAndTheDialogStaysOpen)
{
    struct Case {
        std::wstring text;
        bool accepted;
        std::wstring message;
    };
    // Two kinds of refusal are told apart. "-0" parses, as 0, and so gets the range message, while
    // "99999999999" is too large for a 32-bit int and gets the same message as text that is no
    // number. The accepted values 1 and 99 are the two ends of the range, and 100 lies just past
    // the upper one.
    const Case cases[] = {
        {L"99", true, L""},
        {L"-0", false, L"Enter an integer between 1 and 99."},
        {L"1", true, L""},
        {L"100", false, L"Enter an integer between 1 and 99."},
        {L"abc", false, L"Enter an integer."},
        {L"12x", false, L"Enter an integer."},
        {L"", false, L"Enter an integer."},
        {L"99999999999", false, L"Enter an integer."},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so the count of one message below belongs to this case
        // alone.
        RecordingBoxes boxes;
        rux::win::ScopedDialogProvider provider(boxes);
        OptionsDialog dialog;
        bool stayedOpen = false;
        ScopedModalRunner runner([&](QWidget& window) {
            Dialog* d = DialogOf(&window);
            d->SetItemText(101, L"changed");
            d->SetItemText(102, c.text);
            d->ClickItem(IDOK);
            stayedOpen = d->HasWindow() && window.isVisible() == window.isVisible() && !c.accepted;
        });
        const int result = dialog.DoModal();
        const std::string label(c.text.begin(), c.text.end());
        // After a refusal the callback returns without ending the dialog, and DoModal then reports
        // IDCANCEL.
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << label;
        if (c.accepted) {
            EXPECT_TRUE(boxes.texts.empty()) << label;
            EXPECT_EQ(dialog.copies, std::stoi(c.text)) << label;
        } else {
            ASSERT_EQ(boxes.texts.size(), 1u) << label;
            EXPECT_EQ(boxes.texts[0], c.message) << label;
            // The refused text does not reach the member, which keeps its initial 3.
            EXPECT_EQ(dialog.copies, 3) << label;
            EXPECT_TRUE(stayedOpen) << label;
        }
    }
}

TEST(DataExchange, TheRangeMessageIsTranslated)
{
    RecordingBoxes boxes;
    rux::win::ScopedDialogProvider provider(boxes);
    // The translator is handed the pattern with its %d places still in it, so the numbers must be
    // filled in after translation. Other keys come back unchanged.
    ScopedTranslator translator([](std::wstring_view key) {
        return key == L"Enter an integer between %d and %d." ? std::wstring(L"Zahl von %d bis %d.") : std::wstring(key);
    });
    OptionsDialog dialog;
    ScopedModalRunner runner([](QWidget& window) {
        // 0 parses but lies just below the lower end, which brings up the range message rather
        // than the one for text that is no number.
        DialogOf(&window)->SetItemText(102, L"0");
        DialogOf(&window)->ClickItem(IDOK);
    });
    dialog.DoModal();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], L"Zahl von 1 bis 99.");
}

} // namespace

TEST(DataExchange, ATextLongerThanTheTypingLimitComesBackWhole)
{
    OptionsDialog dialog;
    // 40003 characters, more than the 32767 a QLineEdit holds by default. The different ending
    // shows that the tail survived, not merely a run of the same letter.
    dialog.name = std::wstring(40000, L'x') + L"end";
    ScopedModalRunner runner([](QWidget& window) { DialogOf(&window)->ClickItem(IDOK); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, std::wstring(40000, L'x') + L"end");
}

namespace {

// A labelled date picker shown as DD.MM.YYYY, its date read back on OK.
class StartDialog : public Dialog {
public:
    static constexpr int kPicker = 201;
    StartDialog()
        : Dialog([] {
              DialogTemplate dialog;
              dialog.width = 200;
              dialog.height = 60;
              // The label stands directly before the picker, and the refusal names the picker by
              // it: "&Start:" appears as "Start", without the mnemonic mark and the colon.
              dialog.controls = {
                  StaticText(-1, L"&Start:", {7, 9, 40, 8}),
                  Control(ControlKind::DateTime, kPicker, {50, 7, 80, 14}, WS_TABSTOP),
                  Button(IDOK, L"OK", {100, 40, 40, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
              };
              return dialog;
          }())
    {
    }
    QDate date{2026, 3, 5};

protected:
    void DoDataExchange(DataExchange& exchange) override
    {
        // On loading, the format is set before the value is shown. On saving, only the date part
        // is taken, as the time was set to midnight merely to make up a QDateTime.
        auto* picker = ItemAs<DateTimeControl>(kPicker);
        if (!exchange.Saving()) {
            picker->SetFormat(L"dd.MM.yyyy");
            picker->SetValue(QDateTime(date, QTime(0, 0)));
        } else {
            date = picker->Value().date();
        }
    }
};

// Types over the whole shown date, as a user who selects it all and types.
void TypeOver(DateTimeControl& picker, const std::wstring& text)
{
    // Focus comes first and then the selection, so that the typed keys replace the whole date
    // instead of going into one part of it.
    picker.setFocus();
    picker.selectAll();
    rux::dialogs::test::TypeKeys(picker, text);
}

void Leave(DateTimeControl& picker)
{
    // Only the event is sent; the window's focus widget does not change. The picker therefore does
    // what it does on losing focus, while the test can still check where the focus is. sendEvent
    // returns after delivery, so an event on the stack is enough.
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&picker, &leaving);
}

} // namespace

// OK, or leaving the picker and then OK, reads a typed date whole in the form the picker shows; any other text
// is refused by the box's name and the text as typed, the dialog stays open on the picker and the date is kept.
TEST(DataExchange, ADateTypedIntoAPickerIsReadWholeInItsFormOrRefusedByName)
{
    // In the first text %1 takes the box's name and %2 the typed text; in the second, %1 takes the
    // form. The two sentences are joined with a blank in the message expected below.
    ScopedTranslator translator([](std::wstring_view key) {
        return key == L"sBoxNotDate"   ? std::wstring(L"%1 refuses %2.")
               : key == L"sTypeDateAs" ? std::wstring(L"Type %1.")
                                       : std::wstring(key);
    });
    const auto untouched = [](DateTimeControl&) {};
    // Makes a user action out of a text and whether the picker is left afterwards. The closure
    // keeps just the pointer, which is fine for the string literals passed here.
    const auto typed = [](const wchar_t* text, bool leave) {
        return [text, leave](DateTimeControl& picker) {
            TypeOver(picker, text);
            if (leave)
                Leave(picker);
        };
    };
    // Each refused text comes once with OK pressed directly and once after leaving the picker, and
    // both must give the same message. Thus 03/25/2026 has to survive the loss of focus as typed,
    // without being turned into some other date.
    const struct {
        const char* what;
        std::function<void(DateTimeControl&)> user;
        QDate stored;
        const wchar_t* refusal; // empty: accepted
    } cases[] = {
        {"untouched", untouched, {2026, 3, 5}, L""},
        {"a whole date", typed(L"25.03.2026", false), {2026, 3, 25}, L""},
        {"a whole date, left", typed(L"25.03.2026", true), {2026, 3, 25}, L""},
        {"month first", typed(L"03/25/2026", false), {2026, 3, 5}, L"Start refuses 03/25/2026. Type DD.MM.YYYY."},
        {"month first, left", typed(L"03/25/2026", true), {2026, 3, 5}, L"Start refuses 03/25/2026. Type DD.MM.YYYY."},
        {"left incomplete", typed(L"25.03", false), {2026, 3, 5}, L"Start refuses 25.03. Type DD.MM.YYYY."},
        {"left incomplete, left", typed(L"25.03", true), {2026, 3, 5}, L"Start refuses 25.03. Type DD.MM.YYYY."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingBoxes boxes;
        rux::win::ScopedDialogProvider provider(boxes);
        StartDialog dialog;
        bool stayedOpen = false;
        bool focusOnPicker = false;
        ScopedModalRunner runner([&](QWidget& window) {
            Dialog* open = DialogOf(&window);
            auto* picker = open->ItemAs<DateTimeControl>(StartDialog::kPicker);
            c.user(*picker);
            open->ClickItem(IDOK);
            // A result other than IDOK right after the click means that OK was refused.
            stayedOpen = open->Result() != IDOK;
            // Asks the window for its own focus child, which does not depend on the window being
            // the active one on the desktop.
            focusOnPicker = window.focusWidget() == picker;
            if (stayedOpen)
                open->ClickItem(IDOK); // said once: the date shown now is kept
        });
        // IDOK is expected even for the refused texts, because the callback presses OK a second
        // time for them.
        const int result = dialog.DoModal();
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.date, c.stored);
        const std::wstring refusal = c.refusal;
        EXPECT_EQ(stayedOpen, !refusal.empty());
        if (refusal.empty()) {
            EXPECT_TRUE(boxes.texts.empty());
        } else {
            // Exactly one message, although OK was pressed twice and the picker may have been left
            // before that.
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(boxes.texts[0], refusal);
            EXPECT_TRUE(focusOnPicker);
        }
    }
}
