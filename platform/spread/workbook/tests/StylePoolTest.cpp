// The style pool: one index per distinct style, and the style one setting leads to.

#include "platform/spread/workbook/StylePool.h"

#include <gtest/gtest.h>

namespace rux::spread {
namespace {

TEST(StylePoolTest, ASettingLeadsToTheSameStyleAsInterningItAndSettingsCompose)
{
    StylePool pool;
    std::uint32_t bold = 0;
    ASSERT_TRUE(pool.WithField(0, StyleField::FontBold, std::int32_t{1}, &bold));
    CellStyle expected;
    expected.fontBold = 1;
    EXPECT_EQ(pool.Intern(expected), bold);
    std::uint32_t again = 0;
    ASSERT_TRUE(pool.WithField(0, StyleField::FontBold, std::int32_t{1}, &again));
    EXPECT_EQ(again, bold);

    // The same setting on another style leads elsewhere; a different value too.
    std::uint32_t italic = 0, boldItalic = 0, otherFont = 0;
    ASSERT_TRUE(pool.WithField(0, StyleField::FontItalic, std::int32_t{1}, &italic));
    ASSERT_TRUE(pool.WithField(italic, StyleField::FontBold, std::int32_t{1}, &boldItalic));
    ASSERT_TRUE(pool.WithField(bold, StyleField::FontName, std::wstring(L"Serif"), &otherFont));
    EXPECT_NE(boldItalic, bold);
    EXPECT_EQ(pool.Get(boldItalic).fontBold, 1);
    EXPECT_EQ(pool.Get(boldItalic).fontItalic, 1);
    EXPECT_EQ(pool.Get(otherFont).fontName, L"Serif");
    EXPECT_EQ(pool.Get(otherFont).fontBold, 1);

    // A value the setting does not take changes nothing, however often it is asked.
    std::uint32_t refused = 99;
    EXPECT_FALSE(pool.WithField(0, StyleField::CellType, std::int32_t{99}, &refused));
    EXPECT_FALSE(pool.WithField(0, StyleField::CellType, std::int32_t{99}, &refused));
    EXPECT_EQ(refused, 99u);
}

TEST(StylePoolTest, ACleanedPoolForgetsWhereSettingsLed)
{
    StylePool pool;
    std::uint32_t italic = 0;
    ASSERT_TRUE(pool.WithField(0, StyleField::FontItalic, std::int32_t{1}, &italic));
    pool.Clear();
    ASSERT_EQ(pool.Size(), 1u);

    // After the clean the index the setting led to before holds another style.
    CellStyle bold;
    bold.fontBold = 1;
    ASSERT_EQ(pool.Intern(bold), italic);
    std::uint32_t again = 0;
    ASSERT_TRUE(pool.WithField(0, StyleField::FontItalic, std::int32_t{1}, &again));
    EXPECT_NE(again, italic);
    EXPECT_EQ(pool.Get(again).fontItalic, 1);
    EXPECT_EQ(pool.Get(again).fontBold, 0);
}

} // namespace
} // namespace rux::spread
