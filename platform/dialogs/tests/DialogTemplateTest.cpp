// Dialogs from templates: dialog units through the font, control geometry,
// captions translated and fitted, anchors, hosted controls.

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogLayout.h"
#include "platform/dialogs/DialogStyles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace rux::dialogs;

namespace {

// A one-field prompt as the program's small dialogs are laid out.
DialogTemplate PromptTemplate()
{
    DialogTemplate dialog;
    dialog.id = 5074;
    dialog.caption = L"diFileName";
    dialog.width = 186;
    dialog.height = 65;
    // The edit and Cancel both end 7 units short of the right edge: 7 + 172 and 129 + 50 are 179
    // of 186. The order counts too, as a test below reaches the edit box as controls[1].
    dialog.controls = {
        StaticText(-1, L"difnFileName", {7, 7, 42, 8}),
        EditBox(1015, {7, 22, 172, 14}, ES_AUTOHSCROLL),
        Button(IDOK, L"OK", {72, 44, 50, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"Cancel", {129, 44, 50, 14}),
    };
    return dialog;
}

// A horizontal unit is a quarter of the base x and a vertical one an eighth of the base y. The
// edges are rounded first and the size is their difference: in the third case a height of 1 alone
// would be 17 / 8 = 2.125, so 2, but the edges 6.375 and 8.5 become 6 and 9 and give 3.
TEST(DialogUnits, MapThroughTheBaseUnitsRoundingHalvesUp)
{
    struct Case {
        DialogBaseUnits base;
        DialogRect units;
        QRect pixels;
    };
    const Case cases[] = {
        {{6, 13}, {7, 22, 172, 14}, QRect(11, 36, 258, 23)}, // 10.5, 35.75 and 58.5 round up
        {{7, 16}, {0, 0, 4, 8}, QRect(0, 0, 7, 16)},         // one character cell
        {{8, 17}, {2, 3, 1, 1}, QRect(4, 6, 2, 3)},          // edges round on their own: 6.375 and 8.5
        {{7, 15}, {-4, -8, 4, 8}, QRect(-7, -15, 7, 15)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapDialogRect(c.units, c.base), c.pixels) << c.units.x << "," << c.units.y;
}

TEST(DialogUnits, WindowsDialogFacesAreTheDesktopFont)
{
    for (const wchar_t* face : {L"MS Shell Dlg", L"MS Shell Dlg 2", L"MS Sans Serif", L"Tahoma"})
        EXPECT_EQ(DialogFont(face, 8), QApplication::font()) << QString::fromWCharArray(face).toStdString();
    // The desktop font differs between machines, so only what holds for a usual font is checked:
    // both units are positive and a character is taller than wide.
    const DialogBaseUnits units = BaseUnitsOf(QApplication::font());
    EXPECT_GT(units.x, 0);
    EXPECT_GT(units.y, units.x);
}

TEST(DialogFromTemplate, ControlsStandWhereTheTemplateSaysInDialogUnits)
{
    // Every caption becomes "Name", short enough to leave the dialog at its template width. A
    // longer text would stretch it, and the exact sizes compared below would no longer hold.
    ScopedTranslator shortTexts([](std::wstring_view) { return std::wstring(L"Name"); });
    Dialog dialog(PromptTemplate());
    ASSERT_TRUE(dialog.Create(nullptr, false));
    const DialogBaseUnits units = dialog.BaseUnits();
    EXPECT_EQ(dialog.Window()->size(), QSize(DialogUnitsToPixelsX(186, units), DialogUnitsToPixelsY(65, units)));
    for (const ControlTemplate& control : dialog.Template().controls)
        if (control.id != -1) {
            EXPECT_EQ(dialog.ItemRect(control.id), MapDialogRect(control.rect, units)) << control.id;
        }
    EXPECT_NE(dialog.ItemAs<QLineEdit>(1015), nullptr);
    EXPECT_EQ(dialog.Item(999), nullptr);
    // The default button is found by its BS_DEFPUSHBUTTON style, which the prompt gives to OK
    // alone.
    EXPECT_EQ(dialog.DefaultButtonId(), IDOK);
}

TEST(DialogFromTemplate, EachKindMakesItsControl)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.width = 200;
    dialogTemplate.height = 200;
    // The kind alone does not settle the widget. ES_MULTILINE turns an edit into a QPlainTextEdit,
    // while the prompt's edit without it is a QLineEdit.
    dialogTemplate.controls = {
        EditBox(1, {0, 0, 50, 40}, ES_MULTILINE | ES_WANTRETURN),
        CheckBox(2, L"check", {0, 50, 50, 10}, BS_AUTOCHECKBOX),
        Control(ControlKind::Progress, 3, {0, 60, 50, 10}),
        Control(ControlKind::Picture, 4, {0, 70, 20, 20}, SS_BITMAP),
    };
    Dialog dialog(dialogTemplate);
    ASSERT_TRUE(dialog.Create(nullptr, false));
    EXPECT_NE(dialog.ItemAs<QPlainTextEdit>(1), nullptr);
    EXPECT_NE(dialog.ItemAs<QCheckBox>(2), nullptr);
    EXPECT_NE(dialog.Item(3), nullptr);
    EXPECT_NE(dialog.ItemAs<QLabel>(4), nullptr);
}

TEST(DialogFromTemplate, CaptionsAreTranslatedWhenItOpensAndEditsAreLeftAlone)
{
    ScopedTranslator translator([](std::wstring_view key) {
        if (key == L"diFileName")
            return std::wstring(L"Dateiname");
        if (key == L"Cancel")
            return std::wstring(L"Abbrechen");
        // Keys without a translation come back unchanged, which is why the OK button still reads
        // "OK" below.
        return std::wstring(key);
    });
    DialogTemplate dialogTemplate = PromptTemplate();
    dialogTemplate.controls[1].text = L"Cancel"; // an edit's template text is no caption
    Dialog dialog(dialogTemplate);
    ASSERT_TRUE(dialog.Create(nullptr, false));
    EXPECT_EQ(dialog.Window()->windowTitle(), QString("Dateiname"));
    EXPECT_EQ(dialog.ItemText(IDCANCEL), L"Abbrechen");
    EXPECT_EQ(dialog.ItemText(IDOK), L"OK");
    // The edit shows neither "Abbrechen" nor "Cancel": its template text is dropped, not merely
    // left untranslated.
    EXPECT_EQ(dialog.ItemText(1015), L"");
}

TEST(DialogFromTemplate, ALongerTranslationWidensTheDialogSoItFits)
{
    const QString text = QStringLiteral("Name of the file");
    ScopedTranslator translator(
        [&](std::wstring_view key) { return key == L"difnFileName" ? text.toStdWString() : std::wstring(key); });
    Dialog dialog(PromptTemplate());
    ASSERT_TRUE(dialog.Create(nullptr, false));
    // The static text has id -1 and cannot be asked for by id, so it is found by its type; the
    // prompt has no other.
    QLabel* label = dialog.Window()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(text));
    // The whole dialog widened in proportion, so the edit below still spans it.
    const int plainWidth = DialogUnitsToPixelsX(186, dialog.BaseUnits());
    EXPECT_GT(dialog.Window()->width(), plainWidth);
    // The edit was given no longer text of its own, so its right edge can only have moved because
    // the stretch applies to every control alike.
    EXPECT_GT(dialog.ItemRect(1015).right(), MapDialogRect({7, 22, 172, 14}, dialog.BaseUnits()).right());
}

TEST(DialogFromTemplate, WideningStopsAtItsLimit)
{
    ScopedTranslator translator(
        [](std::wstring_view key) { return key == L"difnFileName" ? std::wstring(200, L'W') : std::wstring(key); });
    Dialog dialog(PromptTemplate());
    ASSERT_TRUE(dialog.Create(nullptr, false));
    // The limit is 1.6 times the template width, with one pixel allowed for rounding. With a base
    // x of 6 the plain width is 186 * 6 / 4 = 279, 1.6 times that is 446.4, and 447 still passes.
    EXPECT_LE(dialog.Window()->width(), int(DialogUnitsToPixelsX(186, dialog.BaseUnits()) * 1.6) + 1);
}

TEST(DialogLayout, AnchorsShareTheGrowth)
{
    struct Case {
        Anchor anchor;
        QSize client;
        QRect expected;
    };
    const QRect base(10, 20, 100, 30);
    const QSize baseClient(200, 100);
    // An anchor says what share of the client's growth goes to the position and what share to the
    // size. From 200x100 to 300x180 the growth is 100 and 80: BottomRight moves (10, 20) to (110,
    // 100), Fill makes 100x30 into 200x110. The explicit anchor splits the 100 in half, so x goes
    // from 10 to 60 and the width from 100 to 150.
    const Case cases[] = {
        {Anchor::TopLeft(), {300, 180}, base},
        {Anchor::BottomRight(), {300, 180}, QRect(110, 100, 100, 30)},
        {Anchor::Fill(), {300, 180}, QRect(10, 20, 200, 110)},
        {Anchor::FillWidth(), {300, 180}, QRect(10, 20, 200, 30)},
        {{50, 0, 50, 0}, {300, 100}, QRect(60, 20, 150, 30)},
        {Anchor::BottomRight(), {150, 80}, base}, // smaller than the template moves nothing back
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnchoredRect(base, c.anchor, baseClient, c.client), c.expected);
}

TEST(DialogLayout, StretchFitsTheWidestCaptionUpToItsLimit)
{
    // Each pair is the width a caption needs and the width it has. The largest ratio wins, here 80
    // / 100, but the result never drops below 1.0, so short captions do not shrink a dialog.
    EXPECT_DOUBLE_EQ(HorizontalStretch({{50, 100}, {80, 100}}), 1.0);
    EXPECT_DOUBLE_EQ(HorizontalStretch({{50, 100}, {125, 100}}), 1.25);
    // 500 / 100 asks for 5.0 and is cut to the limit.
    EXPECT_DOUBLE_EQ(HorizontalStretch({{500, 100}}), 1.6);
    // A control without width has no ratio to give and is passed over instead of dividing by zero.
    EXPECT_DOUBLE_EQ(HorizontalStretch({{10, 0}}), 1.0);
    // Only x and the width are scaled, 10 to 15 and 20 to 30; the vertical values stay.
    EXPECT_EQ(StretchRect(QRect(10, 5, 20, 7), 1.5), QRect(15, 5, 30, 7));
}

TEST(DialogFromTemplate, AResizableDialogMovesItsAnchoredControls)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.width = 243;
    dialogTemplate.height = 278;
    dialogTemplate.resizable = true;
    dialogTemplate.child = false;
    ControlTemplate browser = Control(ControlKind::Hosted, 1139, {0, 0, 243, 278}, 0, L"Shell.Explorer");
    browser.anchor = Anchor::Fill();
    ControlTemplate close = Button(IDOK, L"OK", {190, 260, 50, 14});
    close.anchor = Anchor::BottomRight();
    dialogTemplate.controls = {browser, close};
    Dialog dialog(dialogTemplate);
    ASSERT_TRUE(dialog.Create(nullptr, true));
    const QRect buttonBefore = dialog.ItemRect(IDOK);
    const QSize before = dialog.Window()->size();
    dialog.Window()->resize(before + QSize(120, 40));
    // The browser covered the whole client area in the template, so with Fill it takes all of the
    // growth and covers it still. The button below keeps its size and moves by the same amount.
    EXPECT_EQ(dialog.ItemRect(1139), QRect(QPoint(0, 0), before + QSize(120, 40)));
    EXPECT_EQ(dialog.ItemRect(IDOK), buttonBefore.translated(120, 40));
    // A resizable dialog that is no child cannot be made smaller than its template. The child pane
    // in the next test can.
    EXPECT_EQ(dialog.Window()->minimumSize(), before);
}

TEST(DialogFromTemplate, APaneInsideAnotherWindowAsksForItsTemplateSize)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.width = 243;
    dialogTemplate.height = 278;
    dialogTemplate.child = true;
    dialogTemplate.resizable = true;
    Dialog dialog(dialogTemplate);
    QWidget pane;
    ASSERT_TRUE(dialog.Create(&pane, false));
    const QSize templateSize(DialogUnitsToPixelsX(243, dialog.BaseUnits()),
                             DialogUnitsToPixelsY(278, dialog.BaseUnits()));
    // The hint stays at the template size whatever size the pane has at the moment, so a
    // surrounding layout can still learn it after the pane was squeezed.
    EXPECT_EQ(dialog.Window()->sizeHint(), templateSize);
    dialog.Window()->resize(80, 60); // the pane may be made smaller than the template
    EXPECT_EQ(dialog.Window()->sizeHint(), templateSize);
}

TEST(DialogFromTemplate, HostedControlsComeFromTheFactoryByProgIdWithTheirStoredBytes)
{
    std::wstring asked;
    // The byte 9 is there to be overwritten: an empty vector afterwards proves that the factory
    // was called and handed nothing.
    std::vector<std::uint8_t> handed{9};
    ScopedHostedControlFactory factory(
        [&](const std::wstring& progId, const std::vector<std::uint8_t>& storedData, QWidget* parent) -> QWidget* {
            asked = progId;
            handed = storedData;
            auto* widget = new QLabel(parent);
            widget->setObjectName("hosted");
            return widget;
        });
    DialogTemplate dialogTemplate;
    dialogTemplate.width = 100;
    dialogTemplate.height = 100;
    dialogTemplate.controls = {
        Control(ControlKind::Hosted, 1158, {7, 38, 80, 50}, 0, L"{71146838-020D-4D16-80FD-6ACE384B66DF}")};
    Dialog dialog(dialogTemplate);
    ASSERT_TRUE(dialog.Create(nullptr, false));
    EXPECT_EQ(asked, L"{71146838-020D-4D16-80FD-6ACE384B66DF}");
    EXPECT_TRUE(handed.empty()) << "a control without stored bytes is made new";

    // The template is changed after the first dialog was made from it, and a second dialog is
    // built to see the bytes arrive in full, zeros included.
    dialogTemplate.controls[0].storedData = {0x10, 0x07, 0, 0, 1};
    Dialog stored(dialogTemplate);
    ASSERT_TRUE(stored.Create(nullptr, false));
    EXPECT_EQ(handed, (std::vector<std::uint8_t>{0x10, 0x07, 0, 0, 1}));
    // This asks the first dialog, which is still alive. The factory's widget is found under the
    // template's id and placed by the template's rectangle like any built-in control.
    EXPECT_EQ(dialog.Item(1158)->objectName(), QString("hosted"));
    EXPECT_EQ(dialog.ItemRect(1158), MapDialogRect({7, 38, 80, 50}, dialog.BaseUnits()));
}

TEST(DialogFromTemplate, WithoutAFactoryAHostedControlIsAnEmptyPlaceholder)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.width = 100;
    dialogTemplate.height = 100;
    dialogTemplate.controls = {Control(ControlKind::Hosted, 7, {0, 0, 50, 50}, 0, L"Nothing.Here")};
    Dialog dialog(dialogTemplate);
    // A hosted control that nothing can make does not fail the dialog; its id still leads to a
    // widget.
    ASSERT_TRUE(dialog.Create(nullptr, false));
    EXPECT_NE(dialog.ItemAs<QFrame>(7), nullptr);
}

} // namespace
