// An ink task's name in the project view: the ink layer's picture of the ink at
// half size, drawn in the task's Name cell, the row as high as the picture.
#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/SheetBinding.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/sheet/SheetDrawing.h"
#include "addins/taskscope/sheet/tests/SheetFixture.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/ink/isf/InkText.h"
#include "platform/ink/overlay/InkOverlay.h"

namespace rux::taskscope::tests {

namespace {

class InkNameTest : public SheetFixture {
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        factory_ = MakeComObject<ClassFactory<rux::ink::InkOverlay>>();
        ASSERT_EQ(CoRegisterClassObject(rux::ink::CLSID_InkOverlay, factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                        &cookie_),
                  S_OK);
    }
    void TearDown() override
    {
        CoRevokeClassObject(cookie_);
        SheetFixture::TearDown();
    }

    // The columns of the image that hold a black pixel.
    static std::vector<int> InkedColumns(const TestImage& image, int width, int height)
    {
        std::vector<int> columns;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (image.Black(x, y)) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    }

    CComPtr<ClassFactory<rux::ink::InkOverlay>> factory_;
    DWORD cookie_ = 0;
};

TEST_F(InkNameTest, AnInkNameIsDrawnInItsNameCellAtHalfSize)
{
    // A black stroke from pixel (10, 10) to (40, 10), four pixels wide: 38 by 8 pixels with the border.
    const std::wstring ink = rux::ink::EncodeInkText({rux::ink::InkStroke{{{265, 265}, {1060, 265}}, 0, 106, {}}});
    AddTask(nullptr, L"Plain");
    CComPtr<ITask> written = AddTask(nullptr, L"Written");
    written->put_TabletData(CComBSTR(ink.c_str()));
    written->put_BitmappedTask(VARIANT_TRUE);
    ASSERT_EQ(OnFileOpen(*context), S_OK);

    const InkPicture* picture = context->inkNames.Find(written);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 19);
    EXPECT_EQ(picture->height, 4);
    EXPECT_EQ(Cell(L"Task Name", 2), L"");
    // The row is at least 16 pixels high: 240 twips at 96 dpi.
    float expected = 0;
    double height = 0;
    ASSERT_EQ(context->sheet->TwipsToRowHeight(2, 240, &expected), S_OK);
    ASSERT_EQ(context->sheet->get_RowHeight(2, &height), S_OK);
    EXPECT_FLOAT_EQ(static_cast<float>(height), expected);

    // Drawn 15 pixels right of the cell's left edge: the stroke spans pixels 2 to 17 of the picture.
    TestImage image(80, 20);
    const LONG nameCol = ColumnOf(context->sheet, L"Task Name");
    ASSERT_EQ(DrawSheetItem(*context, nameCol, 2, image.Dc(), 0, 0, 1200, 300), S_OK);
    const std::vector<int> inked = InkedColumns(image, 80, 20);
    ASSERT_FALSE(inked.empty()) << "no ink drawn";
    EXPECT_GE(inked.front(), 15 + 1);
    EXPECT_LE(inked.back(), 15 + 18);
    EXPECT_GE(inked.size(), 12U);
    // The plain task's row has no picture.
    image.Clear();
    ASSERT_EQ(DrawSheetItem(*context, nameCol, 1, image.Dc(), 0, 0, 1200, 300), S_OK);
    EXPECT_TRUE(InkedColumns(image, 80, 20).empty());
}

} // namespace

} // namespace rux::taskscope::tests
