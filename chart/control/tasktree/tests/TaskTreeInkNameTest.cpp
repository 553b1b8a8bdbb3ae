// Ink task names drawn through the ink overlay: the picture spans the ink's
// pixels plus a 4-pixel border, scaled, white where there is no ink, and the
// strokes in their colour.
#include "chart/control/tasktree/TaskTreeInkName.h"

#include "platform/com/activation/Activation.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/ink/isf/InkText.h"
#include "platform/ink/overlay/InkOverlay.h"
#include "platform/ink/overlay/InkRenderer.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/windows/WindowApi.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using rux::control::TaskTreeInkName;

class TaskTreeInkNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        factory_ = MakeComObject<ClassFactory<rux::ink::InkOverlay>>();
        ASSERT_EQ(CoRegisterClassObject(rux::ink::CLSID_InkOverlay, factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                        &cookie_),
                  S_OK);
        window_ = rux::win::testing::CreateHostWindow(200, 100);
    }
    void TearDown() override
    {
        CoRevokeClassObject(cookie_);
        DestroyWindow(window_);
    }

    CComPtr<ClassFactory<rux::ink::InkOverlay>> factory_;
    DWORD cookie_ = 0;
    HWND window_ = nullptr;
};

TEST_F(TaskTreeInkNameTest, DrawsTheInkWithABorderAtTheScale)
{
    // A red horizontal stroke from pixel (10, 10) to (40, 10), two pixels wide.
    const std::wstring ink =
        rux::ink::EncodeInkText({rux::ink::InkStroke{{{265, 265}, {1060, 265}}, 0x0000FF, 53, {}}});
    for (const double scale : {1.0, 2.0}) {
        HBITMAP bitmap = TaskTreeInkName::Render(window_, ink, scale);
        ASSERT_NE(bitmap, nullptr);
        const QImage* pixels = rux::gdi::BitmapPixels(bitmap);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->width(), static_cast<int>(38 * scale)) << scale;
        EXPECT_EQ(pixels->height(), static_cast<int>(8 * scale)) << scale;
        EXPECT_EQ(pixels->pixelColor(static_cast<int>(19 * scale), static_cast<int>(4 * scale)), QColor(255, 0, 0))
            << scale;
        const QColor corner = pixels->pixelColor(pixels->width() - 1, pixels->height() - 1);
        EXPECT_EQ(corner, QColor(255, 255, 255)) << "scale " << scale << ": the whole picture starts white";
        DeleteObject(bitmap);
    }
}

// A stroke stored across 1,590,000 ink units (60,000 pixels) is drawn at the
// largest picture's size, not at its stored extent; the stroke still shows.
TEST_F(TaskTreeInkNameTest, AHugeInkIsDrawnNoLargerThanTheLargestPicture)
{
    const std::wstring ink =
        rux::ink::EncodeInkText({rux::ink::InkStroke{{{0, 0}, {1590000, 1590000}}, 0x0000FF, 53, {}}});
    HBITMAP bitmap = TaskTreeInkName::Render(window_, ink, 0.5);
    ASSERT_NE(bitmap, nullptr);
    const QImage* pixels = rux::gdi::BitmapPixels(bitmap);
    ASSERT_NE(pixels, nullptr);
    EXPECT_LE(pixels->width(), rux::ink::kLargestInkPictureSide);
    EXPECT_LE(pixels->height(), rux::ink::kLargestInkPictureSide);
    EXPECT_GT(pixels->width(), rux::ink::kLargestInkPictureSide / 2);
    EXPECT_EQ(pixels->pixelColor(pixels->width() / 2, pixels->height() / 2), QColor(255, 0, 0));
    DeleteObject(bitmap);
}

} // namespace
