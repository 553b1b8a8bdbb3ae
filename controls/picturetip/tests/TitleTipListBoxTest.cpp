// The picture tip's size, and when the list box shows, keeps, replaces and
// hides it as the mouse moves over its entries.

#include "controls/picturetip/TitleTipListBox.h"

#include "platform/gdi/devices/GdiInterop.h"

#include <QApplication>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace rux::picturetip {
namespace {

// The limit these numbers show is 640 by 480 with the proportions kept: 1280 by 480 is halved to
// 640 by 240, and 1000 by 1000 comes down to 480 by 480. Fractions are cut off, so 641 by 10 gets
// a height of 9 (from 9.98), and a picture without width gives a default QSize.
TEST(PictureTipTest, PicturesShrinkToFitAndAreNeverEnlarged)
{
    struct Case {
        QSize picture;
        QSize shown;
    };
    const Case cases[] = {
        {{1280, 480}, {640, 240}}, {{300, 200}, {300, 200}}, {{1000, 1000}, {480, 480}},
        {{640, 480}, {640, 480}},  {{641, 10}, {640, 9}},    {{0, 10}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TipSize(c.picture.width(), c.picture.height()), c.shown) << c.picture.width();
}

// A list whose entries' pictures are as large as told; it counts its pictures.
class PictureList : public TitleTipListBox {
public:
    QSize pictureSize{300, 200};
    bool tipsWanted = true;
    int asked = 0;
    std::vector<HBITMAP> given;

    // Counts each request, also one that ends without a picture, so a test can tell a tip that was
    // not asked for from one that found nothing to show. The tip deletes the bitmap, which the
    // tests check through BitmapPixels.
    HBITMAP GetTipBitmap(const std::wstring&) override
    {
        ++asked;
        if (pictureSize.isEmpty())
            return nullptr;
        QImage image(pictureSize, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        given.push_back(gdi::CreateBitmapFromImage(image));
        return given.back();
    }
    bool CanShowTip() override { return tipsWanted; }
};

class TipListTest : public ::testing::Test {
protected:
    TipListTest()
    {
        for (int i = 0; i < 40; ++i)
            list.addItem(QStringLiteral("Template package with a rather long name %1").arg(i));
        list.item(2)->setText(QStringLiteral("a"));
        // At 120 pixels the long names do not fit and so qualify for a tip, and 40 entries in 100
        // pixels of height leave something for the wheel to scroll.
        list.resize(120, 100);
        list.show();
    }
    QPoint At(int row) const { return list.visualItemRect(list.item(row)).center(); }
    void MoveTo(QPoint point) { list.TrackTip(point.x(), point.y()); }
    bool TipShown() { return list.Tip().isVisible(); }

    PictureList list;
};

TEST_F(TipListTest, MovingWithinAnEntryKeepsItsTipAndAnotherEntryReplacesIt)
{
    MoveTo(At(0));
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(list.Tip().size(), QSize(300, 200));
    EXPECT_EQ(list.Tip().HideTimer().interval(), 2000);
    EXPECT_EQ(list.CurrentTipItem(), 0);
    MoveTo(At(0) + QPoint(3, 1));
    EXPECT_EQ(list.asked, 1) << "the tip is not shown again within one entry";
    HBITMAP first = list.Tip().Bitmap();

    list.pictureSize = {1280, 480};
    MoveTo(At(1));
    EXPECT_EQ(list.asked, 2);
    EXPECT_EQ(list.Tip().size(), QSize(640, 240));
    EXPECT_EQ(gdi::BitmapPixels(first), nullptr) << "the old picture is deleted";
    // A point far below the entries hits none of them, which hides the tip and resets the tracked
    // entry to -1.
    MoveTo(QPoint(5, 5000));
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(list.CurrentTipItem(), -1);
}

TEST_F(TipListTest, NoTipForTextsThatFitUnwantedTipsOrNoPicture)
{
    MoveTo(At(2));
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(list.asked, 0);
    EXPECT_EQ(list.CurrentTipItem(), 2);

    list.tipsWanted = false;
    MoveTo(At(3));
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(list.asked, 0);
    EXPECT_EQ(list.CurrentTipItem(), 3) << "the entry is still tracked";

    list.tipsWanted = true;
    MoveTo(At(4));
    ASSERT_TRUE(TipShown());
    HBITMAP shown = list.Tip().Bitmap();
    // An empty size makes GetTipBitmap return null; moving on must then still drop the previous
    // entry's picture.
    list.pictureSize = {};
    MoveTo(At(5));
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(list.Tip().Bitmap(), nullptr);
    EXPECT_EQ(gdi::BitmapPixels(shown), nullptr);
}

TEST_F(TipListTest, TheTipHidesByItselfAndShowsAgainOnlyAfterAnotherEntry)
{
    MoveTo(At(0));
    ASSERT_TRUE(TipShown());
    // Calls the timer's handler directly, so the test need not wait.
    list.Tip().OnHideTimer(); // the two seconds ran out
    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(list.Tip().HideTimer().isActive());
    MoveTo(At(0) + QPoint(1, 0));
    EXPECT_FALSE(TipShown());
    MoveTo(At(1));
    MoveTo(At(0));
    EXPECT_TRUE(TipShown());
    // Entry 0, entry 1 and entry 0 again make three requests; the move after the tip hid adds
    // none.
    EXPECT_EQ(list.asked, 3);
}

TEST_F(TipListTest, TheWheelUpdatesTheTipForTheEntryNowUnderTheMouse)
{
    const QPoint point = At(0);
    MoveTo(point);
    ASSERT_EQ(list.CurrentTipItem(), 0);
    // One notch down (-120) with the mouse position unchanged: the entries scroll under a still
    // pointer, so no mouse move reports the new entry.
    QWheelEvent wheel(QPointF(point), QPointF(list.viewport()->mapToGlobal(point)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &wheel);
    EXPECT_GT(list.CurrentTipItem(), 0);
    EXPECT_EQ(list.CurrentTipItem(), list.indexAt(point).row());
}

} // namespace
} // namespace rux::picturetip
