// The ink overlay: stored ink kept unchanged until edited, unreadable ink kept
// and shown empty, the three editing modes driven by pointer input, selection
// recolouring, the bounding box and ink-to-pixel conversion, and its drawing.
#include "platform/ink/overlay/InkOverlay.h"
#include "platform/ink/isf/InkText.h"

#include "platform/gdi/tests/MemoryCanvas.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <gtest/gtest.h>

namespace {

using namespace rux::ink;

// A stroke of a stream written by another program: bit-packed without differences, width 100, red.
const std::wstring kForeignInk = L"ABIDBUT/AUVkCgkDCAoUHggFBgc=";

// Pointer input is ignored while the overlay is disabled, so it is enabled here. No window is
// involved: the tests pass pixel positions straight to the pointer methods.
CComPtr<InkOverlay> MakeOverlay()
{
    CComPtr<InkOverlay> overlay = MakeComObject<InkOverlay>();
    overlay->put_Enabled(true);
    return overlay;
}

// The path is in pixels and must hold at least one point. Two points make a press and a release
// with no move between.
void Drag(InkOverlay& overlay, std::vector<std::pair<double, double>> path)
{
    overlay.PointerDown(path.front().first, path.front().second);
    for (std::size_t index = 1; index + 1 < path.size(); ++index)
        overlay.PointerMove(path[index].first, path[index].second);
    overlay.PointerUp(path.back().first, path.back().second);
}

TEST(InkOverlay, StoredInkComesBackUnchangedUntilEdited)
{
    std::vector<InkStroke> strokes;
    std::string error;
    ASSERT_TRUE(DecodeInkText(kForeignInk, &strokes, &error)) << error;
    // If our encoder gave the same text, the comparison below would pass even for an overlay that
    // wrote its ink anew at every save.
    ASSERT_NE(EncodeInkText(strokes), kForeignInk) << "the fixture should differ from what we would write";

    auto overlay = MakeOverlay();
    // Load and Save use the text with its prefix. SaveText, used further down, leaves the prefix
    // off.
    EXPECT_EQ(overlay->Load(CComVariant((L"base64:" + kForeignInk).c_str())), S_OK);
    ASSERT_EQ(overlay->Strokes().size(), 1u);
    std::wstring saved;
    overlay->Save(&saved);
    EXPECT_EQ(saved, L"base64:" + kForeignInk);
    EXPECT_FALSE(overlay->IsEdited());

    // A new stroke makes the stored text stale. The saved text must now hold the foreign stroke
    // and the new one, hence two.
    Drag(*overlay, {{1, 1}, {2, 2}});
    EXPECT_TRUE(overlay->IsEdited());
    ASSERT_TRUE(DecodeInkText(overlay->SaveText(), &strokes, &error)) << error;
    EXPECT_EQ(strokes.size(), 2u);
}

TEST(InkOverlay, UnreadableInkIsKeptAndShownEmpty)
{
    for (const std::wstring text : {L"AAU*", L"AH8c", L"AAMKAYA="}) {
        auto overlay = MakeOverlay();
        EXPECT_EQ(overlay->Load(CComVariant((L"base64:" + text).c_str())), E_FAIL) << text;
        EXPECT_TRUE(overlay->Strokes().empty()) << text;
        // The overlay shows nothing but still hands back the text it was given.
        EXPECT_EQ(overlay->SaveText(), text);
    }
    auto overlay = MakeOverlay();
    // A missing prefix has its own error code, apart from the E_FAIL of ink that has the prefix
    // but cannot be read.
    EXPECT_EQ(overlay->Load(CComVariant(L"AAUcA4CABA==")), E_INVALIDARG) << "the prefix is required";
    EXPECT_EQ(overlay->Load(CComVariant(L"base64:")), S_OK);
    // The check accepts both an empty text and the encoded empty ink, so it does not fix which of
    // them comes back.
    EXPECT_TRUE(IsEmptyInkText(overlay->SaveText()));
    overlay->DeleteStrokes();
    // After deleting, the result is fixed: the encoding of ink without strokes.
    EXPECT_EQ(overlay->SaveText(), L"AAUcA4CABA==");
}

TEST(InkOverlay, ModesDrawEraseAndSelect)
{
    auto overlay = MakeOverlay();
    // Set before drawing, since these values go to the strokes drawn from now on. 79.5 units are
    // three pixels.
    overlay->SetDefaultDrawingAttributes(0x0000FF, 79.5);
    Drag(*overlay, {{10, 10}, {20, 10}, {30, 10}});
    Drag(*overlay, {{10, 50}, {30, 50}});
    ASSERT_EQ(overlay->Strokes().size(), 2u);
    const InkStroke& first = overlay->Strokes().front();
    EXPECT_EQ(first.color, 0x0000FFu);
    EXPECT_EQ(first.width, 79.5);
    ASSERT_EQ(first.points.size(), 3u);
    // Pointer pixels become ink units: 20 * 26.5 = 530 across and 10 * 26.5 = 265 down.
    EXPECT_EQ(first.points[1].x, 530);
    EXPECT_EQ(first.points[1].y, 265);

    // Lasso around the lower stroke only, then recolour the selection.
    overlay->put_EditingMode(IOEM_Select);
    // The loop spans y 40 to 60, round the stroke at y 50 and clear of the one at y 10. The
    // selection holds positions in the stroke list, so the lower stroke is 1.
    Drag(*overlay, {{0, 40}, {40, 40}, {40, 60}, {0, 60}, {0, 40}});
    EXPECT_EQ(overlay->Selection(), std::vector<std::size_t>{1});
    overlay->SetSelectionColor(0x00FF00);
    EXPECT_EQ(overlay->Strokes()[0].color, 0x0000FFu);
    EXPECT_EQ(overlay->Strokes()[1].color, 0x00FF00u);

    // The eraser takes the stroke it touches and leaves the other.
    overlay->put_EditingMode(IOEM_Delete);
    // The path passes 2 pixels below the line of the upper stroke and 38 above the lower one.
    Drag(*overlay, {{20, 12}, {21, 12}});
    ASSERT_EQ(overlay->Strokes().size(), 1u);
    // The stroke left is the lower one, at 50 * 265 / 10 = 1325 units. Multiplying first keeps the
    // integer division exact.
    EXPECT_EQ(overlay->Strokes()[0].points[0].y, 50 * 265 / 10);

    // Input outside the input rectangle, or while disabled, makes nothing.
    overlay->put_EditingMode(IOEM_Ink);
    // The rectangle starts at y 25, so the drag at 5 to 6 is outside it. The next drag lies
    // inside, which leaves being disabled as the reason it makes nothing.
    overlay->SetWindowInputRectangle(RECT{0, 25, 100, 100});
    Drag(*overlay, {{5, 5}, {6, 6}});
    overlay->put_Enabled(false);
    Drag(*overlay, {{50, 50}, {60, 60}});
    EXPECT_EQ(overlay->Strokes().size(), 1u);
}

TEST(InkOverlay, BoundingBoxAndPixelsFollowTheTranslation)
{
    auto overlay = MakeOverlay();
    overlay->LoadText(EncodeInkText({InkStroke{{{265, 530}, {2650, 1060}}, 0, 53, {}}}));
    RECT box{};
    // The box follows the points and is not widened by the pen's 53 units.
    overlay->GetBoundingBox(&box);
    EXPECT_EQ(box.left, 265);
    EXPECT_EQ(box.top, 530);
    EXPECT_EQ(box.right, 2650);
    EXPECT_EQ(box.bottom, 1060);
    // Moves the ink 20 pixels, or 530 units, down on the screen. The stored points do not change.
    overlay->SetObjectTranslation(0, 20 * kInkUnitsPerPixel);
    POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    // Converts the array in place. The top becomes (530 + 530) / 26.5 = 40 and the bottom (1060 +
    // 530) / 26.5 = 60.
    overlay->InkSpaceToPixel(nullptr, corners, 2);
    EXPECT_EQ(corners[0].x, 10);
    EXPECT_EQ(corners[0].y, 40);
    EXPECT_EQ(corners[1].x, 100);
    EXPECT_EQ(corners[1].y, 60);
    // The way back takes the shift off again: 40 * 26.5 - 530 = 530.
    EXPECT_EQ(overlay->PixelToInk(10, 40).y, 530);
}

TEST(InkOverlay, DrawsStrokesInTheirColourAndWidth)
{
    auto overlay = MakeOverlay();
    // 530 units put the line on pixel row 20, running from x 10 to x 100.
    overlay->LoadText(EncodeInkText({InkStroke{{{265, 530}, {2650, 530}}, 0x0000FF, 106, {}}}));
    MemoryCanvas canvas(120, 40);
    overlay->Draw(canvas.Dc());
    EXPECT_EQ(canvas.Pixel(50, 20), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(50, 21), 0x0000FFu) << "a width of 106 ink units is four pixels";
    EXPECT_EQ(canvas.Pixel(50, 30), 0xFFFFFFu);
}

// The stroke being written shows before the pen lifts.
TEST(InkOverlay, DrawsTheStrokeBeingWritten)
{
    auto overlay = MakeOverlay();
    overlay->PointerDown(10, 20);
    overlay->PointerMove(100, 20);
    MemoryCanvas canvas(120, 40);
    overlay->Draw(canvas.Dc());
    // The colour was not set here, so the check asks just for something other than the white
    // background.
    EXPECT_NE(canvas.Pixel(50, 20), 0xFFFFFFu);
    // The release ends the stroke already begun and must not add a second one.
    overlay->PointerUp(100, 20);
    EXPECT_EQ(overlay->Strokes().size(), 1u);
}

} // namespace
