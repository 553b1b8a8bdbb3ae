// The main and fonts pages of the parameters sheet: what the main page shows
// of the stored working time, its range colours and refusals, the autosave
// switch; the fonts page's lists, the default font's single field, the
// sample's height and the edits that survive a change of tab.

#include "app/options/parameters/tests/ParametersFixture.h"

#include "app/shell/autosave/AutoSaveService.h"
#include "app/shell/commands/ShellCommandIds.h"

#include "common/text/NewBstr.h"
#include "platform/dialogs/ListControls.h"
#include "platform/dialogs/tests/TypedKeys.h"

#include <QPalette>

using rux::common::NewBstr;
using rux::shell::kProjectGridParameters;

namespace rux::options::testing {

namespace {

using Main = RuxParametersMainSheet;
using Fonts = RuxParametersFontsSheet;

// The colour as the page draws it for the text now in the box, so the page recomputes its colours
// before the palette is read. COLORREF keeps red in the low byte: red 128 with no green or blue
// gives 0x000080.
COLORREF TextColor(dialogs::Dialog& page, int id)
{
    page.RefreshColors();
    const QColor color = page.Item(id)->palette().color(QPalette::Text);
    return COLORREF(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// Selects an entry by its text and then sends the notification a user's choice would cause,
// because setting the index alone does not tell the page. The item list reports as a list box, the
// other lists as combo boxes. A missing entry is a non-fatal failure: the test goes on with the
// selection it had.
void Choose(dialogs::Dialog& page, int id, const std::wstring& text)
{
    QWidget* list = page.Item(id);
    for (int i = 0; i < dialogs::ItemCount(list); ++i)
        if (dialogs::ItemText(list, i) == text) {
            dialogs::SetCurrentIndex(list, i);
            page.SendCommand(id, id == Fonts::kItemListId ? LBN_SELCHANGE : CBN_SELCHANGE);
            return;
        }
    ADD_FAILURE() << "no entry " << std::string(text.begin(), text.end());
}

} // namespace

TEST_F(ParametersTest, TheMainPageShowsTheStoredWeekInWholeDaysAndStoresItBack)
{
    SetParameter(L"daily", 8);
    SetParameter(L"weekly", 42);
    SetParameter(L"monthly", 180);
    ASSERT_TRUE(RunCommand(kProjectGridParameters, [](ParametersSheet& sheet) {
        Main& page = sheet.MainPage();
        EXPECT_EQ(page.ItemText(Main::kHoursInDayId), L"8");
        EXPECT_EQ(page.ItemText(Main::kDaysInWeekId), L"5");
        EXPECT_EQ(page.ItemText(Main::kDaysInMonthId), L"22");
        sheet.PressOK();
    }));
    EXPECT_EQ(Parameter(L"weekly"), 40);
    EXPECT_EQ(Parameter(L"monthly"), 176);

    // A stored day of no hours shows as the usual day instead of dividing by it.
    SetParameter(L"daily", 0);
    ASSERT_TRUE(RunCommand(kProjectGridParameters, [](ParametersSheet& sheet) {
        EXPECT_EQ(sheet.MainPage().ItemText(Main::kHoursInDayId), L"8");
        // The first OK left 40 weekly hours, and 40 divided by the substituted 8 gives 5.
        EXPECT_EQ(sheet.MainPage().ItemText(Main::kDaysInWeekId), L"5");
        sheet.PressCancel();
    }));
}

TEST_F(ParametersTest, NumbersOutOfRangeShowDarkRedAndAreRefusedAtApply)
{
    struct Case {
        int id;
        const wchar_t* text;
        bool red;     // drawn dark red as typed
        bool refused; // refused at OK
    };
    // Colour and refusal are separate rules. The day and week boxes turn red as soon as the number
    // is out of range, while the month and autosave boxes keep their normal colour and are stopped
    // at OK. The rows sit on the limits: 24 hours, 7 days and 31 days pass, one more does not.
    const Case cases[] = {
        {Main::kHoursInDayId, L"25", true, true},       {Main::kHoursInDayId, L"24", false, false},
        {Main::kHoursInDayId, L"0", true, true},        {Main::kDaysInWeekId, L"0", true, true},
        {Main::kDaysInWeekId, L"7", false, false},      {Main::kDaysInWeekId, L"8", true, true},
        {Main::kDaysInMonthId, L"32", false, true},     {Main::kDaysInMonthId, L"31", false, false},
        {Main::kAutoSaveMinutesId, L"61", false, true}, {Main::kAutoSaveMinutesId, L"0", false, true},
    };
    for (const Case& c : cases) {
        // An accepted round stores its number, so the values are put back first. After the row
        // with 24 hours the map would otherwise start the next round with 24 as its day.
        SetParameter(L"daily", 8);
        SetParameter(L"weekly", 40);
        SetParameter(L"monthly", 176);
        // The list of messages outlives the sheet, and one left from an earlier round would make
        // an accepted number look refused.
        dialogs.messages.clear();
        bool stillOpen = false;
        ASSERT_TRUE(RunCommand(kProjectGridParameters, [&](ParametersSheet& sheet) {
            Main& page = sheet.MainPage();
            page.SetItemText(c.id, c.text);
            EXPECT_EQ(TextColor(page, c.id), c.red ? Main::kOutOfRangeColor : COLORREF(0))
                << c.id << " " << QString::fromWCharArray(c.text).toStdString();
            sheet.PressOK();
            // Read right after OK: a refusal has left a message and keeps the main page active,
            // while an accepted number leaves the list empty.
            stillOpen = sheet.ActiveIndex() == ParametersSheet::kMainTab && !dialogs.messages.empty();
            // A refused sheet is still open, and the command does not return until it closes.
            sheet.PressCancel();
        }));
        EXPECT_EQ(stillOpen, c.refused) << c.id << " " << QString::fromWCharArray(c.text).toStdString();
        // A refusal writes nothing.
        if (c.refused) {
            EXPECT_EQ(Parameter(L"daily"), 8) << c.id;
        }
    }
}

TEST_F(ParametersTest, ClearingAutosaveDisablesTheMinutesAndKeepsThem)
{
    ASSERT_TRUE(RunCommand(kProjectGridParameters, [](ParametersSheet& sheet) {
        Main& page = sheet.MainPage();
        // CheckButton sets the mark without a click, so the notification is sent by hand. This
        // gives a known start with autosave on, and the ClickItem below then turns it off whatever
        // was stored before.
        page.CheckButton(Main::kAutoSaveId, BST_CHECKED);
        page.SendCommand(Main::kAutoSaveId, BN_CLICKED);
        page.SetItemText(Main::kAutoSaveMinutesId, L"17");
        page.ClickItem(Main::kAutoSaveId);
        EXPECT_FALSE(page.Item(Main::kAutoSaveMinutesId)->isEnabled());
        EXPECT_FALSE(page.Item(Main::kAutoSaveSpinId)->isEnabled());
        sheet.PressOK();
    }));
    const shell::AutoSaveService* service = shell::AutoSaveService::Current();
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(service->IsEnabled());
    EXPECT_EQ(service->Minutes(), 17);
    // A second opening shows that the page reads both values back from the service: the switch is
    // off and the box is disabled from the start, yet it still holds 17.
    ASSERT_TRUE(RunCommand(kProjectGridParameters, [](ParametersSheet& sheet) {
        EXPECT_EQ(sheet.MainPage().IsButtonChecked(Main::kAutoSaveId), BST_UNCHECKED);
        EXPECT_EQ(sheet.MainPage().ItemText(Main::kAutoSaveMinutesId), L"17");
        EXPECT_FALSE(sheet.MainPage().Item(Main::kAutoSaveMinutesId)->isEnabled());
        sheet.PressCancel();
    }));
}

TEST_F(ParametersTest, TheFontsPageListsEachFaceOnceAndKeepsSizesItDoesNotList)
{
    // Font 1 gets a size the list does not offer and a face it does. The faces passed in below are
    // unsorted and name Beta twice; the page must show Alpha, Beta.
    Chart()->SetSettingsFont(1, NewBstr(L"Beta"), 9, 0xFFFFFF, 0, VARIANT_FALSE, VARIANT_FALSE);
    RunOwnSheet(
        [](ParametersSheet& sheet) {
            Fonts& page = sheet.FontsPage();
            ASSERT_TRUE(sheet.SetActivePage(ParametersSheet::kFontsTab));
            QWidget* faces = page.Item(Fonts::kFaceListId);
            ASSERT_EQ(dialogs::ItemCount(faces), 2);
            EXPECT_EQ(dialogs::ItemText(faces, 0), L"Alpha");
            EXPECT_EQ(dialogs::ItemText(faces, 1), L"Beta");
            EXPECT_EQ(page.SelectedItem(), 0);
            // The first font names no face the list holds: none is shown.
            EXPECT_EQ(page.ItemText(Fonts::kFaceListId), L"");
            // Picked while item 0 is selected, so the size list has a known text before the move
            // to font 1.
            Choose(page, Fonts::kSizeListId, L"12");
            Choose(page, Fonts::kItemListId, dialogs::TranslateText(L"sTasksFonts"));
            // 9 is not listed: the size list stays where it was.
            EXPECT_EQ(page.ItemText(Fonts::kSizeListId), L"12");
            EXPECT_EQ(page.ItemText(Fonts::kFaceListId), L"Beta");
            // The page's own record holds 9 while the list still displays 12. OK must write the
            // record, which the read after the sheet closes confirms.
            EXPECT_EQ(page.Fonts()[1].size, 9);
            sheet.PressOK();
        },
        {L"Beta", L"Alpha", L"Beta"});
    LONG size = 0, background = 0, color = 0;
    CComBSTR name;
    VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE;
    Chart()->GetSettingsFont(1, &name, &size, &background, &color, &bold, &italic);
    EXPECT_EQ(size, 9);
}

TEST_F(ParametersTest, TheDefaultFontTakesOnlyAFace)
{
    const int others[] = {Fonts::kSizeListId, Fonts::kBackgroundId, Fonts::kTextColorId, Fonts::kBoldId,
                          Fonts::kItalicId};
    RunOwnSheet([&](ParametersSheet& sheet) {
        Fonts& page = sheet.FontsPage();
        // The default item is visited between two ordinary ones, so the last round also shows that
        // the controls it disabled are enabled again.
        for (const int item : {0, Fonts::kDefaultItem, 4}) {
            Choose(page, Fonts::kItemListId, dialogs::ItemText(page.Item(Fonts::kItemListId), item));
            EXPECT_TRUE(page.Item(Fonts::kFaceListId)->isEnabled()) << item;
            for (const int id : others)
                EXPECT_EQ(page.Item(id)->isEnabled(), item != Fonts::kDefaultItem) << item << " " << id;
        }
        sheet.PressCancel();
    });
}

TEST_F(ParametersTest, TheSampleIsOnePointEightUnitsHighPerPoint)
{
    struct Case {
        int points;
        LONG height;
    };
    // The product is cut, not rounded: 26 * 1.8 = 46.8 gives 46 and 6 * 1.8 = 10.8 gives 10, where
    // rounding would give 47 and 11.
    for (const Case c : {Case{10, 18}, Case{26, 46}, Case{6, 10}, Case{0, 0}})
        EXPECT_EQ(SampleFontDescription(L"Alpha", c.points, false, false).lfHeight, c.height) << c.points;
    // The face name array has LF_FACESIZE places including the terminating null, so a name of 40
    // characters is cut to one less than that size.
    const LOGFONTW bold = SampleFontDescription(std::wstring(40, L'x'), 8, true, true);
    EXPECT_EQ(bold.lfWeight, 700);
    EXPECT_EQ(bold.lfItalic, 1);
    EXPECT_EQ(std::wstring(bold.lfFaceName).size(), size_t(LF_FACESIZE - 1));

    RunOwnSheet(
        [](ParametersSheet& sheet) {
            Fonts& page = sheet.FontsPage();
            // The page's sample follows the same rule as the function above, so 26 points give 46
            // again.
            Choose(page, Fonts::kSizeListId, L"26");
            EXPECT_EQ(page.SampleDescription().lfHeight, 46);
            sheet.PressCancel();
        },
        {L"Alpha"});
}

TEST_F(ParametersTest, FontEditsSurviveAChangeOfTab)
{
    RunOwnSheet(
        [](ParametersSheet& sheet) {
            Fonts& page = sheet.FontsPage();
            ASSERT_TRUE(sheet.SetActivePage(ParametersSheet::kFontsTab));
            // Edits item 2 rather than item 0, which is selected again when the page comes back.
            // Its values can then be seen to come from the page's record and not from controls
            // left untouched.
            Choose(page, Fonts::kItemListId, dialogs::ItemText(page.Item(Fonts::kItemListId), 2));
            Choose(page, Fonts::kFaceListId, L"Alpha");
            page.ClickItem(Fonts::kBoldId);
            // Text and background get different colours, so a mix-up of the two would show in the
            // values read at the end.
            page.ChooseColor(Fonts::kTextColorId, 0x0000FF);
            page.ChooseColor(Fonts::kBackgroundId, 0x00FF00);
            ASSERT_TRUE(sheet.SetActivePage(ParametersSheet::kMainTab));
            ASSERT_TRUE(sheet.SetActivePage(ParametersSheet::kFontsTab));
            // Activating the page selects item 0 again, so item 2 has to be chosen once more
            // before its controls can be checked.
            EXPECT_EQ(page.SelectedItem(), 0);
            Choose(page, Fonts::kItemListId, dialogs::ItemText(page.Item(Fonts::kItemListId), 2));
            EXPECT_EQ(page.IsButtonChecked(Fonts::kBoldId), BST_CHECKED);
            EXPECT_EQ(page.ItemText(Fonts::kFaceListId), L"Alpha");
            sheet.PressOK();
        },
        {L"Alpha", L"Beta"});
    // Read from the chart control after OK. GetSettingsFont hands back the background before the
    // text colour, and the variables follow that order.
    LONG size = 0, background = 0, color = 0;
    CComBSTR name;
    VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE;
    Chart()->GetSettingsFont(2, &name, &size, &background, &color, &bold, &italic);
    EXPECT_EQ(std::wstring(name.m_str), L"Alpha");
    EXPECT_EQ(bold, VARIANT_TRUE);
    EXPECT_EQ(color, 0x0000FF);
    EXPECT_EQ(background, 0x00FF00);
}

} // namespace rux::options::testing

namespace rux::options::testing {

// Each number box of the main page, typed into key by key: a text that is no whole number in the box's range
// stays as typed, is refused at OK with a message that names the box and the text, and nothing is stored.
TEST_F(ParametersTest, ANumberBoxKeepsItsTextAsTypedAndOkRefusesAnyButAWholeNumberInRange)
{
    struct Box {
        int id;
        const wchar_t* label; // as the message names it
        const wchar_t* outOfRange;
        const wchar_t* good;
    };
    const Box boxes[] = {
        {Main::kHoursInDayId, L"Hours in a day", L"25", L"7"},
        {Main::kDaysInWeekId, L"Days in a week", L"8", L"6"},
        {Main::kDaysInMonthId, L"Days in a month", L"32", L"20"},
        {Main::kAutoSaveMinutesId, L"Save recovery information every", L"61", L"17"},
    };
    // A snapshot of what an OK on the main page could change here: three parameters and the
    // autosave minutes, with -1 standing in when no service runs. Comparing two snapshots shows
    // whether a refusal stored something.
    const auto stored = [this] {
        const shell::AutoSaveService* service = shell::AutoSaveService::Current();
        return std::vector<double>{Parameter(L"daily"), Parameter(L"weekly"), Parameter(L"monthly"),
                                   service ? double(service->Minutes()) : -1.0};
    };
    for (const Box& box : boxes) {
        for (const wchar_t* text : {L"2.5", L"-1", L"abc", L"", box.outOfRange, box.good}) {
            const std::string name = QString::fromWCharArray(box.label).toStdString() + " \"" +
                                     QString::fromWCharArray(text).toStdString() + "\"";
            // The accepted text of the previous box has been stored: 7 hours with a 5-day week
            // leaves 35 weekly hours. Resetting gives the next round the same start.
            SetParameter(L"daily", 8);
            SetParameter(L"weekly", 40);
            SetParameter(L"monthly", 176);
            // Taken after the reset. The minutes are not reset, so their current value becomes the
            // one a refusal must preserve.
            const std::vector<double> before = stored();
            dialogs.messages.clear();
            std::wstring shown;
            ASSERT_TRUE(RunCommand(kProjectGridParameters, [&](ParametersSheet& sheet) {
                Main& page = sheet.MainPage();
                // The minutes box is disabled while autosave is off. Switching it on, with its
                // notification, lets that box take keys.
                page.CheckButton(Main::kAutoSaveId, BST_CHECKED);
                page.SendCommand(Main::kAutoSaveId, BN_CLICKED);
                dialogs::test::TypeKeys(*page.Item(box.id), text);
                // Copied before OK, because an accepted OK closes the sheet and the box with it.
                shown = page.ItemText(box.id);
                sheet.PressOK();
                // An accepted OK has already closed the sheet. A refused one leaves it open, and
                // Cancel lets the command return.
                if (!dialogs.messages.empty())
                    sheet.PressCancel();
            })) << name;
            EXPECT_EQ(shown, text) << name << ": the box keeps the text as typed";
            // Compares addresses, not characters. It works because the loop holds the pointer
            // box.good itself, so this is true in the last round of a box.
            if (text == box.good) {
                EXPECT_TRUE(dialogs.messages.empty()) << name;
                continue;
            }
            ASSERT_EQ(dialogs.messages.size(), 1u) << name;
            const std::wstring& message = dialogs.messages[0];
            EXPECT_NE(message.find(box.label), std::wstring::npos)
                << name << ": " << QString::fromStdWString(message).toStdString();
            // The message repeats the text in quotation marks, so the empty text has to appear as
            // a bare pair of them.
            EXPECT_NE(message.find(L'"' + std::wstring(text) + L'"'), std::wstring::npos) << name;
            EXPECT_EQ(stored(), before) << name << ": a refusal stores nothing";
        }
    }
}

} // namespace rux::options::testing
