// Text measuring, DrawTextW layout and the face mapping. No test looks at glyph
// pixels: backgrounds, clipping and sizes are checked instead.

#include "platform/gdi/tests/MemoryCanvas.h"

#include "platform/gdi/drawing/DrawTextLayout.h"
#include "platform/gdi/objects/FontFaces.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test its own white 200 x 80 canvas with a 12-pixel font selected, and that font's
// metrics. Expected sizes are computed from these metrics because real glyph sizes depend on the
// fonts installed.
class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas_ = std::make_unique<MemoryCanvas>(200, 80);
        // A negative height asks for the character size, here 12 pixels, without internal leading;
        // a positive one asks for the whole cell.
        font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg 2");
        SelectObject(Dc(), font_);
        GetTextMetricsW(Dc(), &metrics_);
    }
    void TearDown() override
    {
        // The font must be out of the device context before it is deleted, so a stock font
        // replaces it.
        SelectObject(Dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(font_);
    }
    HDC Dc() const { return canvas_->Dc(); }
    // Measures through the same call the tests check, so expected widths follow whatever font is
    // really in use.
    int Width(const wchar_t* text) const
    {
        SIZE size{};
        GetTextExtentPoint32W(Dc(), text, static_cast<int>(std::wcslen(text)), &size);
        return size.cx;
    }

    std::unique_ptr<MemoryCanvas> canvas_;
    HFONT font_ = nullptr;
    TEXTMETRICW metrics_{};
};

TEST_F(Text, MetricsAddUp)
{
    EXPECT_GT(metrics_.tmAscent, 0);
    EXPECT_GE(metrics_.tmDescent, 0);
    EXPECT_EQ(metrics_.tmHeight, metrics_.tmAscent + metrics_.tmDescent);
    EXPECT_GE(metrics_.tmHeight, 12) << "a -12 font has 12-pixel characters";
    EXPECT_GT(metrics_.tmAveCharWidth, 0);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(Dc(), L"Gantt", 5, &size));
    EXPECT_GT(size.cx, 0);
    // The measured height is that of the cell, whatever the letters, so it equals tmHeight.
    EXPECT_EQ(size.cy, metrics_.tmHeight);
    EXPECT_LT(Width(L"Ga"), Width(L"Gantt"));
}

TEST_F(Text, CellHeightFontIsAsTallAsAsked)
{
    HFONT cellFont = CreateFontW(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    SelectObject(Dc(), cellFont);
    TEXTMETRICW cell{};
    GetTextMetricsW(Dc(), &cell);
    // One pixel of slack is allowed because a font's rounded ascent and descent need not add up to
    // exactly 20.
    EXPECT_NEAR(cell.tmHeight, 20, 1);
    // The fixture's font goes back in so that the local one can be deleted.
    SelectObject(Dc(), font_);
    DeleteObject(cellFont);
}

TEST_F(Text, CalcRectMeasuresWithoutDrawing)
{
    struct Case {
        const wchar_t* text;
        UINT format;
        int width;
        int lines;
    };
    // The cases cover line breaks, where "\r\n" counts as one break and a lone "\r" as another,
    // and prefixes: '&' vanishes, "&&" shows as one, and DT_NOPREFIX keeps both. The width
    // expected is that of the longest line.
    const Case cases[] = {
        {L"Task name", DT_SINGLELINE, Width(L"Task name"), 1},
        {L"one\ntwo lines", DT_LEFT, Width(L"two lines"), 2},
        {L"one\r\ntwo\rthree", DT_LEFT, Width(L"three"), 3},
        {L"&File", DT_SINGLELINE, Width(L"File"), 1},
        {L"R&&D", DT_SINGLELINE, Width(L"R&D"), 1},
        {L"R&&D", DT_SINGLELINE | DT_NOPREFIX, Width(L"R&&D"), 1},
    };
    for (const Case& c : cases) {
        // The rectangle starts as a single pixel, so the checks below show that measuring grows it
        // and leaves its left edge at 10.
        RECT rect{10, 5, 11, 6};
        const int height = DrawTextW(Dc(), c.text, -1, &rect, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * metrics_.tmHeight) << QString::fromWCharArray(c.text).toStdString();
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.right - rect.left, c.width) << QString::fromWCharArray(c.text).toStdString();
        EXPECT_EQ(rect.bottom - rect.top, height);
    }
    // Every pixel is still white, so none of the measuring calls drew.
    EXPECT_EQ(canvas_->Count(kWhite), 200 * 80);
}

TEST_F(Text, WordBreakWrapsToTheRectangleWidth)
{
    const wchar_t* text = L"alpha beta alpha";
    // The width has room for the first two words and 2 pixels more, so the third word has to go to
    // a second line.
    RECT rect{0, 0, Width(L"alpha beta") + 2, 0};
    const int height = DrawTextW(Dc(), text, -1, &rect, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(height, 2 * metrics_.tmHeight);
    EXPECT_LE(rect.right, Width(L"alpha beta") + 2);
}

TEST_F(Text, VerticalCentringReportsTheBottomOfTheText)
{
    RECT rect{0, 10, 100, 50};
    const int result = DrawTextW(Dc(), L" ", -1, &rect, DT_SINGLELINE | DT_VCENTER);
    // The result counts from the top of the rectangle, not of the canvas. With a text height of 14
    // in the 40 rows available it is 13 + 14 = 27.
    EXPECT_EQ(result, (40 - metrics_.tmHeight) / 2 + metrics_.tmHeight);
}

TEST_F(Text, OpaqueModeFillsTheTextCellWithTheBackgroundColour)
{
    SetBkColor(Dc(), RGB(0, 0, 255));
    // A space has no ink, so the blue pixels are exactly the background cell and can be counted.
    ASSERT_TRUE(TextOutW(Dc(), 10, 20, L" ", 1));
    const int cell = Width(L" ") * metrics_.tmHeight;
    EXPECT_EQ(canvas_->Count(RGB(0, 0, 255)), cell);
    EXPECT_EQ(canvas_->Pixel(10, 20), RGB(0, 0, 255)) << "top-left alignment by default";

    canvas_->Fill(kWhite);
    // The background colour stays set; the mode alone must keep it from being painted.
    SetBkMode(Dc(), TRANSPARENT);
    TextOutW(Dc(), 10, 20, L" ", 1);
    EXPECT_EQ(canvas_->Count(RGB(0, 0, 255)), 0);
}

TEST_F(Text, AlignmentPlacesTheCell)
{
    struct Case {
        UINT align;
        int left;
        int top;
    };
    const int width = Width(L" ");
    // Each case gives the top-left pixel of the cell when the reference point is (50, 40).
    // Baseline alignment lifts the cell by the ascent, bottom alignment by the full height.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, 50, 40},
        {TA_RIGHT | TA_TOP, 50 - width, 40},
        {TA_CENTER | TA_TOP, 50 - width / 2, 40},
        {TA_LEFT | TA_BASELINE, 50, 40 - metrics_.tmAscent},
        {TA_LEFT | TA_BOTTOM, 50, 40 - metrics_.tmHeight},
    };
    SetBkColor(Dc(), RGB(0, 0, 255));
    for (const Case& c : cases) {
        // The previous case's cell is wiped, as it could otherwise cover the pixel now being
        // checked.
        canvas_->Fill(kWhite);
        SetTextAlign(Dc(), c.align);
        TextOutW(Dc(), 50, 40, L" ", 1);
        EXPECT_EQ(canvas_->Pixel(c.left, c.top), RGB(0, 0, 255)) << "align " << c.align;
        // Together with the line above this pins the corner: the cell starts here and not a pixel
        // earlier on the diagonal.
        EXPECT_NE(canvas_->Pixel(c.left - 1, c.top - 1), RGB(0, 0, 255)) << "align " << c.align;
    }
}

TEST_F(Text, DrawnTextStaysInsideItsRectangle)
{
    SetBkColor(Dc(), RGB(0, 0, 255));
    RECT rect{20, 10, 60, 30};
    // The text is much wider than the 40 pixels given, and DT_NOCLIP is absent, so shortening and
    // clipping both work to keep it inside.
    DrawTextW(Dc(), L"A rather long task name that cannot fit", -1, &rect, DT_SINGLELINE | DT_WORD_ELLIPSIS);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 200; ++x) {
            const bool inside = x >= 20 && x < 60 && y >= 10 && y < 30;
            if (!inside) {
                ASSERT_EQ(canvas_->Pixel(x, y), kWhite) << x << "," << y;
            }
        }
    }
    // Without this the test would also pass if nothing at all had been drawn.
    EXPECT_GT(canvas_->Count(RGB(0, 0, 255)), 0);
}

TEST_F(Text, EllipsisShortensLinesThatDoNotFit)
{
    const QFontMetrics metrics(QFont(QStringLiteral("Sans Serif")));
    // The box is as wide as the first word, so the first line has to be cut while the short second
    // one fits.
    const QRect box(0, 0, metrics.horizontalAdvance(QStringLiteral("Somewhat")), 100);
    const rux::gdi::DrawTextLayout layout(metrics, QStringLiteral("Somewhat longer\nok"), DT_WORD_ELLIPSIS, box);
    ASSERT_EQ(layout.Lines().size(), 2u);
    // The ellipsis is the single character U+2026, not three dots, and its width counts towards
    // the line that has to fit.
    EXPECT_TRUE(layout.Lines()[0].text.endsWith(QChar(0x2026)));
    EXPECT_LE(layout.Lines()[0].box.width(), box.width());
    EXPECT_EQ(layout.Lines()[1].text, QStringLiteral("ok"));
}

TEST(FontFaces, WindowsFacesMapToGenericFamilies)
{
    struct Case {
        const char* face;
        QFont::StyleHint hint;
    };
    // The lower-case entry shows that case does not matter, and an empty face name falls back to
    // sans serif.
    const Case cases[] = {
        {"MS Shell Dlg 2", QFont::SansSerif},
        {"ms sans serif", QFont::SansSerif},
        {"Arial", QFont::SansSerif},
        {"Tahoma", QFont::SansSerif},
        {"", QFont::SansSerif},
        {"Times New Roman", QFont::Serif},
        {"Time New Roman", QFont::Serif},
        {"Courier New", QFont::Monospace},
    };
    for (const Case& c : cases) {
        const rux::gdi::FontFamilyChoice choice = rux::gdi::FamilyForFace(QString::fromLatin1(c.face));
        EXPECT_EQ(choice.hint, c.hint) << c.face;
        // A mapped face must come back under another family name, not merely with a hint added.
        EXPECT_NE(choice.family, QString::fromLatin1(c.face)) << c.face;
    }
    // A face outside the mapping keeps its own name.
    EXPECT_EQ(rux::gdi::FamilyForFace(QStringLiteral("DejaVu Serif")).family, QStringLiteral("DejaVu Serif"));
}

TEST(FontFaces, DescriptionSetsSizeWeightAndStyle)
{
    LOGFONTW description;
    // A negative height becomes the pixel size with its sign dropped.
    description.lfHeight = -15;
    description.lfWeight = FW_BOLD;
    description.lfUnderline = 1;
    const QFont font = rux::gdi::FontFromDescription(description);
    EXPECT_EQ(font.pixelSize(), 15);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.italic());
    // Don't-care weight and zero height both leave the choice to the mapping, which must settle on
    // normal weight and a usable positive size.
    description.lfWeight = FW_DONTCARE;
    description.lfHeight = 0;
    const QFont plain = rux::gdi::FontFromDescription(description);
    EXPECT_EQ(plain.weight(), QFont::Normal);
    EXPECT_GT(plain.pixelSize(), 0);
}

} // namespace
