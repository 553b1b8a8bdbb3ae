// The ink control: its window class and tool bar, loading and emptiness of
// ink, pen widths, colours in drawing and lasso mode, the note page's scroll
// limits, the background setting, chart-mode commit on focus loss, and the
// picture it paints.
#include "platform/ink/control/InkControl.h"

#include "platform/ink/control/InkSettings.h"
#include "platform/ink/isf/InkText.h"

#include "platform/com/activation/Activation.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/frame/KitToolBar.h"
#include "platform/gdi/tests/MemoryCanvas.h"
#include "platform/host/ControlHost.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/ScrollBarApi.h"
#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowApi.h"

#include <QAction>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace rux::ink;

// Keeps the committed texts in order, so a test can check both their content and how often a
// commit happened. Recognised text is ignored.
struct RecordingOwner : IInkControlOwner {
    std::vector<std::wstring> committed;
    void OnInkRecognized(const std::wstring&) override {}
    void OnInkCommitted(const std::wstring& ink) override { committed.push_back(ink); }
};

// Builds a control 300 pixels wide without a parent. Note mode is chosen before the window is
// created. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value.
CComPtr<InkControl> MakeControl(bool noteMode, int height = 400)
{
    CComPtr<InkControl> control = MakeComObject<InkControl>();
    if (noteMode)
        control->SetNoteMode();
    HWND window = nullptr;
    EXPECT_EQ(control->CreateControlWindow(nullptr, RECT{0, 0, 300, height}, &window), S_OK);
    return control;
}

// At 26.5 ink units to the pixel this is a level line from x 10 to x 100 at y 40, two pixels wide
// and black. It is written by our own encoder, so texts read back can be compared with it
// directly.
const std::wstring kOneStroke = EncodeInkText({InkStroke{{{265, 1060}, {2650, 1060}}, 0, 53, {}}});

TEST(InkControl, WindowClassToolBarAndAvailability)
{
    auto control = MakeControl(true);
    ASSERT_NE(control->Window(), nullptr);
    EXPECT_TRUE(InkAvailable());
    wchar_t name[64] = {};
    GetClassNameW(control->Window(), name, 64);
    EXPECT_EQ(std::wstring(name), L"Gantt Ink control");
    ASSERT_NE(control->ToolBar(), nullptr);
    EXPECT_EQ(control->ToolBar()->Id(), 670u);
    // Comparing the vectors checks the order of the buttons as well as their presence.
    EXPECT_EQ(control->ToolBar()->Commands(),
              (std::vector<UINT>{660, 661, 662, 1177, 1178, 1179, 1180, 673, 674, 664, 663}));
}

TEST(InkControl, LoadingAndEmptiness)
{
    auto control = MakeControl(true);
    // Leaves drawing mode first, so that the return to mode 0 can be put down to the load.
    control->RunCommand(kCmdTabletLasso);
    EXPECT_EQ(control->LoadInk(L""), S_OK);
    EXPECT_EQ(control->EditingMode(), 0);
    EXPECT_TRUE(control->IsInkEmpty());
    // This text is not empty but holds no strokes. Emptiness is judged by the strokes, not by the
    // length of the text.
    EXPECT_EQ(control->LoadInk(L"AAUcA4CABA=="), S_OK);
    EXPECT_TRUE(control->IsInkEmpty());
    EXPECT_EQ(control->LoadInk(kOneStroke), S_OK);
    EXPECT_FALSE(control->IsInkEmpty());
    EXPECT_EQ(control->GetInkText(), kOneStroke);
    // Loading is no edit, even though it replaced the ink that was there.
    EXPECT_FALSE(control->IsInkModified());
    // Ink that cannot be read: a non-zero result, nothing drawn, the text kept.
    EXPECT_NE(control->LoadInk(L"AAU*"), S_OK);
    EXPECT_TRUE(control->Strokes().empty());
    // Giving the same text back means that storing the control's ink again does not replace
    // unreadable data with an empty page.
    EXPECT_EQ(control->GetInkText(), L"AAU*");
}

TEST(InkControl, PenWidthIndexThreeIsSeventyNineAndAHalfUnitsAndPressesMedium)
{
    auto control = MakeControl(true);
    control->ApplyInkPenWidth(3);
    // Three pixels of 26.5 units each.
    EXPECT_EQ(control->Overlay()->DefaultWidth(), 79.5);
    EXPECT_TRUE(control->ToolBar()->ActionOf(1179)->isChecked());
    EXPECT_FALSE(control->ToolBar()->ActionOf(1178)->isChecked());
    control->RunCommand(1180);
    // The tool bar command takes the same path to the overlay: index 4 is four pixels, 4 * 26.5 =
    // 106 units.
    EXPECT_EQ(control->Overlay()->DefaultWidth(), 106);
    EXPECT_EQ(control->PenWidthIndex(), 4);
}

TEST(InkControl, InkColourRecoloursTheSelectionOnlyInLassoMode)
{
    auto control = MakeControl(true);
    control->LoadInk(kOneStroke);
    InkOverlay& overlay = *control->Overlay();
    control->RunCommand(kCmdTabletLasso);
    // The lasso runs round x 0 to 150 and y 25 to 200. That encloses the stroke both at y 40, its
    // ink position, and at y 60, where the note page paints it.
    overlay.PointerDown(0, 25);
    for (auto [x, y] : {std::pair{150, 25}, {150, 200}, {0, 200}})
        overlay.PointerMove(x, y);
    overlay.PointerUp(0, 25);
    ASSERT_EQ(overlay.Selection().size(), 1u);
    // Colours are COLORREF values with red in the lowest byte, so 0x0000FF is red.
    control->OnColorChanged(kCmdTextTabletColor, 0x0000FF);
    EXPECT_EQ(control->Strokes()[0].color, 0x0000FFu);
    EXPECT_TRUE(control->IsInkModified());

    control->RunCommand(kCmdTabletDraw);
    control->OnColorChanged(kCmdTextTabletColor, 0x00FF00);
    EXPECT_EQ(control->Strokes()[0].color, 0x0000FFu) << "drawing mode changes only future strokes";
    // The new colour went to the default attributes, which the next stroke will use.
    EXPECT_EQ(overlay.DefaultColor(), 0x00FF00u);
    control->OnColorChanged(kCmdFillTabletColor, 0x123456);
    EXPECT_EQ(control->FillColor(), 0x123456u);
}

// A page colour, ink colour or pen width the user chooses is an edit of the
// note even without a new stroke; the same values set by the program are not.
TEST(InkControl, ColoursAndPenWidthTheUserChoosesAreEdits)
{
    // These go through the entry points for user commands, while the set-up in the loop uses the
    // plain setters. The two paths must differ in whether they mark the ink as modified.
    const std::function<void(InkControl&)> choices[] = {
        [](InkControl& control) { control.OnColorChanged(kCmdFillTabletColor, 0x123456); },
        [](InkControl& control) { control.OnColorChanged(kCmdTextTabletColor, 0x0000FF); },
        [](InkControl& control) { control.RunCommand(1180); },
    };
    for (size_t index = 0; index < std::size(choices); ++index) {
        SCOPED_TRACE(index);
        // A fresh control for each choice, so a modified flag left by one cannot hide a failure in
        // the next.
        auto control = MakeControl(true);
        int presses = 0;
        control->SetPressHandler([&presses] { ++presses; });
        control->LoadInk(kOneStroke);
        control->SetFillColor(0xABCDEF);
        control->ApplyInkTextColor(0x00FF00);
        // Index 3 differs from the width command 1180 selects, so the third choice is a real
        // change.
        control->ApplyInkPenWidth(3);
        EXPECT_FALSE(control->IsInkModified());
        choices[index](*control);
        EXPECT_TRUE(control->IsInkModified());
        // Exactly one press also shows that neither loading nor the setters called the handler.
        EXPECT_EQ(presses, 1);
        control->LoadInk(kOneStroke);
        EXPECT_FALSE(control->IsInkModified());
        // The handler refers to presses, which is destroyed before the control, so it is taken out
        // first.
        control->SetPressHandler({});
    }
}

TEST(InkControl, NotePageScrollsWithinItsHeight)
{
    auto control = MakeControl(true, 400);
    RECT client{};
    GetClientRect(control->Window(), &client);
    // The page is 1550 pixels high and the range is the part that does not fit. A client height of
    // 400 would give 1150. The height is read from the window, since its frame or scroll bar may
    // take some of it.
    const int max = 1550 - client.bottom;
    EXPECT_EQ(control->ScrollMax(), max);
    // Already at the top, so a line up must stop at 0 and not go negative.
    control->OnVScroll(SB_LINEUP, 0);
    EXPECT_EQ(control->ScrollPosition(), 0);
    control->OnVScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(control->ScrollPosition(), 5);
    // Ten pages are more than enough to pass the end, so the position has to stop at the maximum.
    for (int page = 0; page < 10; ++page)
        control->OnVScroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(control->ScrollPosition(), max);
    control->OnVScroll(SB_THUMBTRACK, 100);
    EXPECT_EQ(control->ScrollPosition(), 100);
    // New ink starts at the top of the page, even when the ink is empty.
    control->LoadInk(L"");
    EXPECT_EQ(control->ScrollPosition(), 0);
    // A window taller than the page would give 1550 - 2000, a negative range, which is held at 0.
    EXPECT_EQ(MakeControl(true, 2000)->ScrollMax(), 0);
}

TEST(InkControl, PaintsTheRuledPageTheBackgroundAndTheStrokes)
{
    auto control = MakeControl(true, 300);
    control->LoadInk(kOneStroke);
    MemoryCanvas canvas(300, 300);
    control->Render(canvas.Dc());
    // Read as COLORREF, 0xFF6464 is a light blue, and 0x6464FF in the next check a light red.
    EXPECT_EQ(canvas.Pixel(200, 80), 0xFF6464u) << "the first rule at y 80";
    EXPECT_EQ(canvas.Pixel(80, 200), 0x6464FFu) << "the margin";
    // The stroke's y of 1060 units is 40 pixels, and the page shift of 20 brings it to 60. x 50
    // lies between its ends at 10 and 100.
    EXPECT_EQ(canvas.Pixel(50, 60), 0u) << "the stroke, 20 pixels below its ink position";
    // A spot away from rules, margin and stroke shows the bare page.
    EXPECT_EQ(canvas.Pixel(200, 215), 0xFFFFFFu);

    const auto picture = std::filesystem::temp_directory_path() / "ink-background.png";
    // The tile is far smaller than the canvas, so finding its colour at (200, 80) shows that the
    // picture is repeated or stretched over the page. Plain green reads the same in QColor and
    // COLORREF order.
    QImage tile(10, 10, QImage::Format_RGB32);
    tile.fill(QColor(0, 128, 0));
    ASSERT_TRUE(tile.save(QString::fromStdString(picture.string())));
    control->SetBackgroundFile(picture.wstring());
    EXPECT_TRUE(control->HasBackgroundPicture());
    // The path is also written to the settings, not just held by this control.
    EXPECT_EQ(ReadInkSetting(kNotesBackgroundSetting), picture.wstring());
    control->RunCommand(kCmdTabletErase);
    control->Render(canvas.Dc());
    EXPECT_EQ(canvas.Pixel(200, 80), 0x008000u);
    EXPECT_EQ(canvas.Pixel(50, 60), 0x008000u) << "strokes are drawn in drawing mode only";
    // The word None stands for no picture and is not taken as a file name.
    control->SetBackgroundFile(L"None");
    EXPECT_FALSE(control->HasBackgroundPicture());
    std::filesystem::remove(picture);
}

TEST(InkControl, ChartModeCommitsAndHidesWhenTheFocusLeaves)
{
    auto control = MakeControl(false);
    RecordingOwner owner;
    // The owner is handed over as a plain pointer, so it must be taken back before it goes out of
    // scope.
    control->SetOwner(&owner);
    control->LoadInk(kOneStroke);
    ShowWindow(control->Window(), SW_SHOW);
    // Writing gives the window the focus, so that leaving it afterwards commits the name.
    rux::win::testing::SendMouse(control->Window(), QEvent::MouseButtonPress, QPoint(40, 100), Qt::LeftButton,
                                 Qt::LeftButton);
    rux::win::testing::SendMouse(control->Window(), QEvent::MouseButtonRelease, QPoint(60, 100), Qt::LeftButton,
                                 Qt::NoButton);
    EXPECT_EQ(GetFocus(), control->Window());
    // The drag above added a stroke. Loading again brings the ink back to a known text for the
    // commit check.
    control->LoadInk(kOneStroke);
    // The first parameter of WM_KILLFOCUS is the window that receives the focus. Here it is the
    // control itself, so the focus has not really left and nothing is committed.
    SendMessageW(control->Window(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(control->Window()), 0);
    EXPECT_TRUE(owner.committed.empty());
    // Zero means that no window receives the focus, which counts as leaving: one commit, then the
    // window hides.
    SendMessageW(control->Window(), WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(owner.committed, std::vector<std::wstring>{kOneStroke});
    EXPECT_FALSE(IsWindowVisible(control->Window()));
    EXPECT_FALSE(control->ToolBar()->WidgetOf(673)->isEnabled()) << "the page colour is for note mode";
    // The owner is destroyed before the control, which must not be left with its address.
    control->SetOwner(nullptr);
}

TEST(InkControl, HostedByClassIdCollectsMouseInputBelowItsToolBar)
{
    // Registering a factory lets CreateControl find the class by its ID string, the way a host
    // does, instead of the test building the object directly. The cookie is needed to revoke it at
    // the end.
    auto factory = MakeComObject<ClassFactory<InkControl>>();
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_InkControl, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    CComPtr<IInkControl> ink;
    ASSERT_EQ(ControlHost::CreateControl(L"{9DB6EDAC-5526-40D7-B0A5-3A70CAC84B7E}", IInkControl::iid,
                                         reinterpret_cast<void**>(&ink)),
              S_OK);
    // Set before Attach, in the same order as MakeControl, where note mode comes before the
    // window.
    ink->SetNoteMode();
    const HWND parent = rux::win::testing::CreateHostWindow(300, 300);
    const HWND host = ControlHost::CreateHostWindow(parent, RECT{0, 0, 300, 300}, WS_CHILD | WS_VISIBLE, 0, 1);
    ASSERT_EQ(ControlHost::Attach(host, ink), S_OK);
    const HWND window = ink->Window();
    ASSERT_NE(window, nullptr);
    std::vector<std::size_t> strokesAtPress;
    // Records how many strokes exist at the moment of the press. A single 0 therefore proves both
    // one call and that the call came before the stroke was stored.
    ink->SetPressHandler([&] { strokesAtPress.push_back(ink->Strokes().size()); });

    using rux::win::testing::SendMouse;
    SendMouse(window, QEvent::MouseButtonPress, QPoint(20, 100), Qt::LeftButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseMove, QPoint(60, 110), Qt::NoButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, QPoint(90, 120), Qt::LeftButton, Qt::NoButton);
    // This second drag starts at y 10, under the tool bar. It must neither add a stroke nor reach
    // the press handler.
    SendMouse(window, QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, QPoint(30, 12), Qt::LeftButton, Qt::NoButton);
    const auto strokes = ink->Strokes();
    ASSERT_EQ(strokes.size(), 1u) << "the press under the tool bar makes no stroke";
    // The press, the one move and the release each give a point.
    EXPECT_EQ(strokes[0].points.size(), 3u);
    EXPECT_EQ(strokes[0].width, 53);
    EXPECT_TRUE(ink->IsInkModified());
    EXPECT_FALSE(ink->IsInkEmpty());
    EXPECT_EQ(strokesAtPress, std::vector<std::size_t>{0}) << "one press on the surface, heard before the ink takes it";

    // Destroying the parent takes the host and control windows with it while ink still holds the
    // object. The reference goes next and the class registration last.
    DestroyWindow(parent);
    ink.Release();
    CoRevokeClassObject(cookie);
}

} // namespace
