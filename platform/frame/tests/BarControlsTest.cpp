/*
 * Checks the controls that sit on a tool bar and the data behind them: the undo list, the colour
 * button, controls put in place of buttons, command texts, and icons. The two button tests call
 * the widgets' methods directly and gather their signals in vectors. The tool-bar test works on a
 * sample frame, whose idle update passes command states on to the controls, and the icon tests
 * read a temporary file and the built-in pictures.
 */
#include "platform/frame/tests/FrameFixture.h"

#include "platform/choosers/ChooserServices.h"
#include "platform/choosers/tests/ScriptedColorDialog.h"
#include "platform/frame/ColorButton.h"
#include "platform/frame/CommandManager.h"
#include "platform/frame/KitIcons.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/ToolBarResources.h"
#include "platform/frame/UndoRedoButton.h"
#include "platform/menus/MenuApi.h"

#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace rux::frame;
using namespace rux::frame::testing;

TEST(UndoRedoButtonTest, TheListPicksHowManyStepsToTakeBack)
{
    UndoRedoButton button(kUndo, UndoRedoButton::Kind::Undo, QIcon());
    std::vector<std::wstring> captions = {L"Delete task", L"Move task", L"New task"};
    // The source refers to the vector itself, so clearing captions further down changes what the
    // next FillList shows.
    button.SetCaptionSource([&] { return captions; });
    button.SetCountText([](int count) { return QStringLiteral("Undo %1").arg(count); });
    std::vector<int> chosen;
    QObject::connect(&button, &UndoRedoButton::StepsChosen, [&](int count) { chosen.push_back(count); });

    button.FillList();
    EXPECT_EQ(button.StepCount(), 3);
    struct Row {
        int pointedRow;
        int selected;
    };
    // Pointing at row n selects n + 1 steps. Row 7 lies past the three steps and stops at 3, and
    // -1, the row number of no item, selects none.
    for (const Row& row : {Row{0, 1}, Row{1, 2}, Row{2, 3}, Row{7, 3}, Row{-1, 0}}) {
        button.SelectUpTo(row.pointedRow);
        EXPECT_EQ(button.SelectedCount(), row.selected) << row.pointedRow;
        EXPECT_EQ(button.CountCaption(), QStringLiteral("Undo %1").arg(row.selected));
    }
    button.SelectUpTo(1);
    button.ChooseSelected();
    EXPECT_EQ(chosen, std::vector<int>{2}) << "the two newest steps, in one call";

    captions.clear();
    // Refilling also drops the count of 2 left by the earlier choice, so ChooseSelected finds 0
    // and chosen keeps its single entry.
    button.FillList();
    EXPECT_EQ(button.StepCount(), 0);
    button.ChooseSelected();
    EXPECT_EQ(chosen.size(), 1u) << "nothing to take back reports nothing";
}

TEST(ColorButtonTest, ChosenColoursAndTheColourDialog)
{
    ColorButton button(kFill, QIcon());
    std::vector<std::pair<long, UINT>> reported;
    int customRequests = 0;
    QObject::connect(&button, &ColorButton::ColorChangedFinally,
                     [&](long color, UINT id) { reported.emplace_back(color, id); });
    QObject::connect(&button, &ColorButton::CustomColorRequested, [&](UINT) { ++customRequests; });

    rux::choosers::testing::ScriptedColorDialog dialog;
    dialog.answer = 0x00336699;
    // While this object lives, the button's colour dialog is the scripted one, which records the
    // colour it starts on and returns the set answer.
    rux::choosers::ScopedChooserProvider scoped(dialog);
    button.ChooseColor(0x0000FF);
    button.ChooseColor(kAutomaticColor);
    button.ChooseCustomColor();
    // Without an answer the dialog yields no colour. The request is still signalled, which makes
    // two, but no colour is reported, so the click afterwards reports 0x00336699 again.
    dialog.answer.reset();
    button.ChooseCustomColor();
    button.click(); // applies the colour it shows
    EXPECT_EQ(reported, (std::vector<std::pair<long, UINT>>{
                            {0x0000FF, kFill}, {-1, kFill}, {0x00336699, kFill}, {0x00336699, kFill}}));
    EXPECT_EQ(customRequests, 2);
    EXPECT_EQ(dialog.shown, (std::vector<COLORREF>{0xFFFFFF, 0xFFFFFF})) << "the dialog starts on white";
    // A COLORREF holds red in its lowest byte, so 0x00336699 is red 0x99, green 0x66 and blue
    // 0x33, the reverse of the order in which the digits read.
    EXPECT_EQ(ColorFromColorRef(0x00336699), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(ColorRefFromColor(QColor(0x99, 0x66, 0x33)), 0x00336699);
}

TEST(KitToolBarTest, ControlsTakeTheirButtonsPlaceAndId)
{
    SampleFrame sample;
    KitToolBar* bar = sample.frame->ToolBar(kStandardBar);
    ASSERT_TRUE(bar);
    // Separators count as buttons and have the id 0. The eight buttons have the indexes 0 to 7, so
    // index 8 gives -1.
    EXPECT_EQ(bar->ButtonCount(), 8);
    EXPECT_EQ(bar->ButtonId(3), 0) << "separator";
    EXPECT_EQ(bar->ButtonId(8), -1);

    auto* calendars = new QComboBox;
    // The control replaces the button and is not inserted beside it, so the index 4, the id kCut
    // and the count of 8 all stay as they were.
    ASSERT_TRUE(bar->SetControl(4, calendars)); // in place of Cut
    EXPECT_EQ(bar->WidgetOf(kCut), calendars);
    EXPECT_EQ(bar->IndexOf(kCut), 4);
    EXPECT_EQ(bar->ButtonCount(), 8);
    sample.target.rules[kCut] = {true, false};
    sample.frame->show();
    // The test runs the idle update itself, so the disabled rule has reached the combo box before
    // the check.
    sample.frame->RunIdleUpdate();
    EXPECT_FALSE(calendars->isEnabled()) << "a control follows its command's state";

    // The new button takes index 8, which gave -1 before. Removing it succeeds once, and the
    // second call finds no such id.
    ASSERT_TRUE(bar->AppendButton(5600, sample.frame->Commands()));
    EXPECT_EQ(bar->ButtonId(8), 5600);
    EXPECT_TRUE(bar->RemoveButton(5600));
    EXPECT_FALSE(bar->RemoveButton(5600));
    // The refused combo box has the bar as its parent, which deletes it.
    EXPECT_FALSE(bar->SetControl(99, new QComboBox(bar)));
    EXPECT_EQ(sample.frame->PlaceColorButton(kStandardBar, kFill), nullptr) << "no such button on that bar";
    EXPECT_TRUE(qobject_cast<ColorButton*>(sample.frame->ToolBar(kFormatBar)->WidgetOf(kFill)));
}

TEST(CommandManagerTest, TextsFromMenusPromptsAndTranslation)
{
    CommandManager commands;
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 57600, L"miNew\tCtrl+N");
    AppendMenuW(menu, MF_STRING, 40010, L"miNewTask");
    commands.TakeMenuTexts(menu);
    // The line before the break becomes the status text and the one after it the tooltip.
    commands.SetPrompt(57600, L"sFileNew\nsFileNewTip");
    commands.SetPrompt(40010, L"sNewTask");
    commands.FindOrCreate(5600).menuText = L"miAddin";
    EXPECT_EQ(commands.Find(57600)->menuText, L"miNew");
    EXPECT_EQ(commands.Find(40010)->tooltipText, L"sNewTask") << "one line serves both";

    // 57600 and 40010 fall inside the ranges, while 5600 is one past the end of the first and
    // keeps its text.
    commands.TranslateTexts({{0, 5599}, {40000, 40199}, {57300, 57799}},
                            [](std::wstring_view key) { return L"T:" + std::wstring(key); });
    EXPECT_EQ(commands.Find(57600)->menuText, L"T:miNew");
    EXPECT_EQ(commands.Find(57600)->statusText, L"T:sFileNew");
    EXPECT_EQ(commands.Find(57600)->tooltipText, L"T:sFileNewTip");
    EXPECT_EQ(commands.Find(40010)->statusText, L"T:sNewTask");
    EXPECT_EQ(commands.Find(5600)->menuText, L"miAddin") << "outside the ranges";

    // Both ends belong to the range, so 57600 is removed along with 40010.
    commands.RemoveRange(40000, 57600);
    EXPECT_EQ(commands.Ids(), std::vector<UINT>{5600});
    DestroyMenu(menu);

    struct Row {
        std::wstring text;
        QString plain;
    };
    // A single ampersand is dropped and a double one becomes one; the tab and the key text after
    // it are cut off, and an ampersand at the very end disappears.
    for (const Row& row : {Row{L"&Open…", "Open…"}, Row{L"Save && Close\tCtrl+S", "Save & Close"}, Row{L"End&", "End"}})
        EXPECT_EQ(PlainMenuText(row.text), row.plain);
}

TEST(ToolBarResourcesTest, ResourcesAndPictureIcons)
{
    RegisterToolBarResource("kittest", 5, {102, 103, 0, 692, 0, 693, 694});
    EXPECT_EQ(FindToolBarResource("kittest", 5), (std::vector<UINT>{102, 103, 0, 692, 0, 693, 694}));
    EXPECT_FALSE(FindToolBarResource("kittest", 6));

    QTemporaryDir folder;
    // RGB32 has no alpha channel, so the grey is taken as transparent. The one pixel of another
    // colour shows that the rest of the picture stays opaque and unchanged.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(192, 192, 192));
    picture.setPixel(3, 4, qRgb(10, 20, 30));
    const QString path = folder.filePath("button.bmp");
    ASSERT_TRUE(picture.save(path));
    const QImage icon = PictureFileIcon(path).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the tool-bar grey is transparent";
    EXPECT_EQ(icon.pixel(3, 4), qRgb(10, 20, 30));
    EXPECT_TRUE(PictureFileIcon(folder.filePath("missing.png")).isNull());
}

TEST(ToolBarResourcesTest, EveryIconPairHasTheSizesItsIconDeclares)
{
    // An icon declares its pictures' sizes, so that it reads them only when shown; the pictures must have them.
    int pictures = 0;
    for (QDirIterator found(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                            QDirIterator::Subdirectories);
         found.hasNext();) {
        const QString path = found.next();
        // The file name's ending decides the expected side: 32 pixels for "@2x.png" and 16 for the
        // others.
        const int side = path.endsWith(QLatin1String("@2x.png")) ? 32 : 16;
        EXPECT_EQ(QImageReader(path).size(), QSize(side, side)) << path.toStdString();
        ++pictures;
    }
    // With no pictures found the loop would check nothing and still pass, so at least one is
    // required.
    EXPECT_GT(pictures, 0);
    const QIcon pin = KitIcon("pin");
    EXPECT_EQ(pin.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    EXPECT_EQ(pin.pixmap(16, 16).size(), QSize(16, 16));
    EXPECT_TRUE(IconPair(QStringLiteral(":/icons/kit/none")).isNull());
}

} // namespace
