// The owner-drawn combo box's item records and its drawing into a picture,
// and the colour swatch.

#include "controls/combobox/MultiColumnComboBox.h"
#include "controls/combobox/ColorSwatch.h"

#include "platform/base/TypedHandles.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ImageListObject.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace rux::combobox {
namespace {

// Tests compare this colour exactly, so a separator drawn in a slightly different grey would not
// be counted.
const QColor Separator(192, 192, 192);

// The magenta fill makes a pixel that DrawItem leaves unpainted stand out, because it matches
// neither the separator nor the expected text and background colours. The default size is 300 by
// 18, which fixes the coordinates used in the tests below.
QImage Drawn(MultiColumnComboBox& box, int index, bool selected, QSize size = {300, 18})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    box.DrawItem(painter, QRect(QPoint(0, 0), size), index, selected);
    return image;
}

// The x of every separator line in the middle row.
std::vector<int> SeparatorColumns(const QImage& image)
{
    std::vector<int> columns;
    // A column counts when both its middle pixel and its top pixel have the separator colour. One
    // grey pixel in the middle of a glyph is therefore not mistaken for a line.
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, image.height() / 2) == Separator && image.pixelColor(x, 0) == Separator)
            columns.push_back(x);
    return columns;
}

bool Shows(const QImage& image, const QRect& area, QColor colour)
{
    // QRect's right and bottom are inclusive, hence <=. For QRect(0, 0, 300, 18) the last pixel
    // read is (299, 17).
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// The leftmost x that is neither background colour.
int FirstInk(const QImage& image, QColor background)
{
    // Scanning column by column makes the first hit the leftmost one. The result is -1 when the
    // picture holds nothing but the background.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != background)
                return x;
    return -1;
}

class ComboTest : public ::testing::Test {
protected:
    ComboTest() { box.addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}); }
    MultiColumnComboBox box;
};

TEST_F(ComboTest, ColumnsDrawSeparatorsEveryFiftyPixelsUntilSetOtherwise)
{
    // With 50-pixel columns the lines fall at 1 + 50k, so k = 1 to 5 gives 51 to 251. The next
    // would be at 301, outside the 300-pixel picture.
    EXPECT_EQ(SeparatorColumns(Drawn(box, 0, false)), (std::vector<int>{51, 101, 151, 201, 251}));
    box.SetColumnCount(3);
    box.SetColumnText(0, 1, L"x");
    // Three columns give two lines, since none is drawn after the last column.
    EXPECT_EQ(SeparatorColumns(Drawn(box, 0, false)), (std::vector<int>{51, 101}));
    box.SetColumnCount(1);
    EXPECT_TRUE(SeparatorColumns(Drawn(box, 0, false)).empty());
    EXPECT_EQ(box.ColumnWidths(), std::vector<int>{50});
}

TEST_F(ComboTest, TextColoursFollowSelectionAndTheRecord)
{
    box.SetColumnCount(1);
    const QColor highlight = box.palette().color(QPalette::Highlight);
    const QColor highlightText = box.palette().color(QPalette::HighlightedText);
    const QColor base = box.palette().color(QPalette::Base);
    const QRect all(0, 0, 300, 18);
    struct Case {
        int item;
        bool selected;
        COLORREF colour; // set on the item's record when not 0
        QColor background;
        QColor text;
    };
    // COLORREF keeps red in the low byte, so 0x0000FF is red. The cases that set no colour use
    // items 0 and 2, because item 1 keeps its red for the rest of the test.
    const Case cases[] = {
        {0, true, 0, highlight, highlightText},
        {1, true, 0x0000FF, highlight, QColor(255, 0, 0)},
        {1, false, 0x0000FF, base, QColor(255, 0, 0)},
        {2, false, 0, base, box.palette().color(QPalette::Text)},
    };
    for (const Case& c : cases) {
        if (c.colour != 0)
            box.SetItemTextColor(c.item, c.colour);
        const QImage image = Drawn(box, c.item, c.selected);
        // The top right corner lies away from the left-aligned text, so it shows the plain
        // background.
        EXPECT_EQ(image.pixelColor(299, 0), c.background) << c.item;
        EXPECT_TRUE(Shows(image, all, c.text)) << c.item << " selected " << c.selected;
    }
}

TEST_F(ComboTest, WithAnImageListEveryItemIsIndentedByOneImage)
{
    box.SetColumnCount(1);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    auto object = win::FindHandle<win::ImageListObject>(list);
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    // The picture is put straight into the object behind the handle, where it becomes image 0, the
    // index given to item 1 below.
    object->images.push_back(blue);
    box.imageList = list;
    box.SetItemImage(1, 0);
    const QColor base = box.palette().color(QPalette::Base);

    const QImage withImage = Drawn(box, 1, false);
    // The corners (1, 0) and (16, 15) are both blue, so the 16 by 16 image starts at x = 1 and is
    // drawn unscaled.
    EXPECT_EQ(withImage.pixelColor(1, 0), QColor(Qt::blue));
    EXPECT_EQ(withImage.pixelColor(16, 15), QColor(Qt::blue));
    const QImage without = Drawn(box, 0, false);
    // Item 0 has no image of its own, yet its text must start at 1 + 16 + 5 = 22 or later to line
    // up with item 1.
    EXPECT_GE(FirstInk(without, base), 1 + 16 + 5) << "the text starts where the image's item's text starts";
    box.showImages = false;
    EXPECT_LT(FirstInk(Drawn(box, 0, false), base), 1 + 16 + 5);
    ImageList_Destroy(list);
}

TEST_F(ComboTest, RecordsBelongToTheirItems)
{
    EXPECT_FALSE(box.HasItemRecord(0));
    box.SetItemValue(2, 42);
    box.SetItemBold(0, true);
    EXPECT_EQ(box.GetItemValue(2), 42);
    EXPECT_EQ(box.GetItemValue(1), 0);
    // Item 1 exists without a record, while 7 and -1 are no items at all. Each of them reads as 0.
    EXPECT_EQ(box.GetItemValue(7), 0);
    EXPECT_EQ(box.GetItemValue(-1), 0);
    EXPECT_EQ(box.GetItemRecord(3), nullptr);
    // Column 0 falls back on the item's own text, so it can be read although item 1 has no record
    // yet.
    EXPECT_EQ(box.GetColumnText(1, 0), L"Second");
    EXPECT_EQ(box.GetColumnText(1, 3), L"");
    box.SetColumnText(1, 2, L"two");
    EXPECT_EQ(box.GetColumnText(1, 2), L"two");

    // Removing item 0 moves "Second" from 1 to 0 and "Third" from 2 to 1, and their records must
    // follow. The bold record of item 0 has to go with its item, or the item inserted at 0 below
    // would inherit it.
    box.removeItem(0);
    EXPECT_EQ(box.GetItemValue(1), 42) << "the record moved with its item";
    EXPECT_EQ(box.GetColumnText(0, 2), L"two");
    box.insertItem(0, QStringLiteral("New"));
    EXPECT_FALSE(box.HasItemRecord(0));
    EXPECT_EQ(box.GetItemValue(2), 42);
    box.clear();
    box.addItem(QStringLiteral("Again"));
    EXPECT_FALSE(box.HasItemRecord(0));
}

TEST(ColorSwatchTest, PaintsItsColourOverTheWholeArea)
{
    ColorSwatch swatch;
    swatch.resize(30, 12);
    QImage fresh = swatch.grab().toImage();
    // The swatch has a colour before SetColor is called. The two pixels are opposite corners of
    // the 30 by 12 area, so an unpainted border would be noticed.
    EXPECT_EQ(fresh.pixelColor(0, 0), QColor(192, 224, 255));
    EXPECT_EQ(fresh.pixelColor(29, 11), QColor(192, 224, 255));
    swatch.SetColor(0x00FF00);
    QImage green = swatch.grab().toImage();
    EXPECT_EQ(green.pixelColor(15, 6), QColor(0, 255, 0));
}

} // namespace
} // namespace rux::combobox
