// The workbook buffer: lossless round trip, foreign bytes, damaged bytes.

#include "platform/spread/files/WorkbookFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rux::spread {
namespace {

// Three tests share this content. The ASSERT macros return from this helper only, which is why it
// returns void, so after a failed one the calling test goes on with a half-filled workbook.
void FillEveryKindOfContent(Workbook& workbook)
{
    std::wstring error;
    // Sheets are numbered from 0, so the count of 3 has to come first for sheets 1 and 2 below to
    // exist.
    workbook.SetSheetCount(3);
    workbook.SheetAt(1).SetName(L"Résumé ✓");
    workbook.SetActiveSheet(2);
    // The three settings hold a whole number, a text and a fraction, so a setting of each of these
    // kinds passes through the buffer.
    workbook.Settings()[27] = 2;
    workbook.Settings()[302] = std::wstring(L"font");
    workbook.Settings()[11] = 1.25;
    ASSERT_TRUE(workbook.SetCustomName(L"Rate", L"Sheet1!B2*2", &error));
    ASSERT_TRUE(workbook.AddCustomFunction(L"DateDiff", 2));
    Sheet& sheet = workbook.SheetAt(1);
    // The cell at column 30, row 1000 written further down lies exactly on these two limits.
    sheet.SetMaxCols(30);
    sheet.SetMaxRows(1000);
    sheet.SetProtected(true);
    workbook.SheetAt(2).SetAutoCalc(false);
    sheet.View() = SheetView{3, 4, CellBlock{2, 2, 5, 6}, 2, 3};
    sheet.Print().footer = L"/p///pc";
    sheet.Print().orientation = 2;
    sheet.Print().marginLeft = 1440;
    sheet.Print().grid = false;
    sheet.Spans().push_back(CellBlock{1, 1, 2, 2});
    sheet.Column(3).size = 22.4;
    sheet.Column(3).id = L"Cost";
    sheet.Row(7).hidden = true;
    CellStyle style;
    style.cellType = static_cast<std::int32_t>(CellType::ComboBox);
    style.comboList = L"one\ttwo";
    style.fontBold = 1;
    style.fontName = L"Sans";
    style.fontSize = 13.5;
    style.backColor = 0x123456;
    style.borders[2] = CellBorder{1, 0xFF};
    // Intern hands back the index under which the style table keeps the style. Row 5 and the cell
    // in column 4, row 4 both use this one index.
    std::uint32_t index = workbook.Styles().Intern(style);
    sheet.Row(5).hasStyle = true;
    sheet.Row(5).style = index;
    Cell& styled = sheet.At(4, 4);
    styled.style = index;
    // The style index is set together with its flag, just as the row above sets hasStyle beside
    // its index.
    styled.flags |= Cell::HasStyle;
    workbook.SetCellValue(1, 1, 0, CellValue::FromText(L"Header"));
    workbook.SetCellValue(1, 0, 3, CellValue::FromText(L"Row head"));
    // The formula B2*2 below reads this cell, which makes its result 2469.125. Both factors are
    // exact in binary, so the text shows no rounding.
    workbook.SetCellValue(1, 2, 2, CellValue::FromNumber(1234.5625));
    workbook.SetCellValue(1, 2, 3, CellValue::FromBoolean(true));
    workbook.SetCellValue(1, 30, 1000, CellValue::FromText(L"far corner"));
    workbook.SetCellNote(1, 2, 2, L"a note");
    ASSERT_TRUE(workbook.SetCellFormula(1, 3, 3, L"B2*2", &error));
    // A formula that ends in an error is still accepted; its error text is checked after the load.
    ASSERT_TRUE(workbook.SetCellFormula(1, 3, 4, L"1/0", &error));
}

TEST(WorkbookFileTest, RoundTripKeepsEveryProperty)
{
    Workbook original;
    FillEveryKindOfContent(original);
    std::vector<std::uint8_t> bytes = WorkbookFile::Save(original);

    Workbook copy;
    std::wstring error;
    // The message is a wide string, which a narrow test stream does not print as text, so only its
    // length is shown.
    ASSERT_EQ(WorkbookFile::Load(bytes, copy, &error), WorkbookLoad::Loaded) << error.size();
    // Saving the copy must give the same bytes again. This also covers properties that have no
    // check of their own below, provided Save writes them at all.
    EXPECT_EQ(WorkbookFile::Save(copy), bytes);
    ASSERT_EQ(copy.SheetCount(), 3);
    EXPECT_EQ(copy.SheetAt(1).Name(), L"Résumé ✓");
    EXPECT_EQ(copy.ActiveSheet(), 2);
    EXPECT_EQ(copy.Settings(), original.Settings());
    // Names and functions are looked up by their upper-case form: "Rate" went in and is found as
    // "RATE".
    EXPECT_EQ(copy.CustomNames().at(L"RATE").text, L"Sheet1!B2*2");
    EXPECT_EQ(copy.CustomFunctions().at(L"DATEDIFF"), 2);
    const Sheet& sheet = copy.SheetAt(1);
    EXPECT_EQ(sheet.View(), original.SheetAt(1).View());
    EXPECT_EQ(sheet.Print(), original.SheetAt(1).Print());
    EXPECT_EQ(sheet.Spans(), original.SheetAt(1).Spans());
    EXPECT_TRUE(sheet.Protected());
    EXPECT_TRUE(sheet.AutoCalc());
    EXPECT_FALSE(copy.SheetAt(2).AutoCalc());
    EXPECT_EQ(sheet.MaxRows(), 1000);
    EXPECT_EQ(sheet.FindColumn(3)->id, L"Cost");
    EXPECT_TRUE(sheet.FindRow(7)->hidden);
    EXPECT_EQ(copy.StyleAt(1, 4, 4), original.StyleAt(1, 4, 4));
    // The cell in column 9, row 5 was never given a style, so the combo list it reports comes from
    // the style of row 5.
    EXPECT_EQ(copy.StyleAt(1, 9, 5).comboList, L"one\ttwo");
    EXPECT_EQ(copy.TextAt(1, 1, 0), L"Header");
    EXPECT_EQ(copy.TextAt(1, 2, 3), L"TRUE");
    EXPECT_EQ(copy.TextAt(1, 30, 1000), L"far corner");
    EXPECT_EQ(sheet.Find(2, 2)->Note(), L"a note");
    EXPECT_EQ(sheet.Find(3, 3)->Formula(), L"B2*2");
    EXPECT_EQ(copy.TextAt(1, 3, 3), L"2469.125");
    EXPECT_EQ(copy.TextAt(1, 3, 4), L"#DIV/0!");
    // Formulas keep working after the load.
    copy.SetCellValue(1, 2, 2, CellValue::FromNumber(1));
    // B2 is now 1, so B2*2 gives 2. A load that kept only the stored result would still show
    // 2469.125.
    EXPECT_EQ(copy.TextAt(1, 3, 3), L"2");
}

// Texts held in the cell, in bytes and in wide characters are written alike, as UTF-8 after their length
// in bytes, and read back as they were; a code point UTF-8 cannot carry is written as U+FFFD.
TEST(WorkbookFileTest, TextsOfEveryFormRoundTripAsUtf8)
{
    // The length counts bytes and not characters: "café" has four characters but is written with
    // length 5, and the eight ÿ take 16 bytes. Only in the last case does the text read back
    // differ from the text put in.
    const struct {
        std::wstring text;
        std::wstring read;
        std::vector<std::uint8_t> written; // the length, then the UTF-8
    } cases[] = {
        {L"5 days", L"5 days", {6, '5', ' ', 'd', 'a', 'y', 's'}},
        {L"12/03/2024", L"12/03/2024", {10, '1', '2', '/', '0', '3', '/', '2', '0', '2', '4'}},
        {L"caf\u00e9", L"caf\u00e9", {5, 'c', 'a', 'f', 0xC3, 0xA9}},
        {L"\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff",
         L"\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff",
         {16, 0xC3, 0xBF, 0xC3, 0xBF, 0xC3, 0xBF, 0xC3, 0xBF, 0xC3, 0xBF, 0xC3, 0xBF, 0xC3, 0xBF, 0xC3, 0xBF}},
        {L"\u0142\U0001F600", L"\u0142\U0001F600", {6, 0xC5, 0x82, 0xF0, 0x9F, 0x98, 0x80}},
        {std::wstring(1, wchar_t(0xD800)) + L"x", L"\uFFFDx", {4, 0xEF, 0xBF, 0xBD, 'x'}},
    };
    for (const auto& c : cases) {
        Workbook original;
        original.SetCellValue(0, 2, 3, CellValue::FromText(c.text));
        const std::vector<std::uint8_t> bytes = WorkbookFile::Save(original);
        // The length and text are searched for anywhere in the buffer, so the test does not depend
        // on where a cell's text is placed.
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), c.written.begin(), c.written.end()), bytes.end())
            << c.written.size();
        Workbook copy;
        std::wstring error;
        ASSERT_EQ(WorkbookFile::Load(bytes, copy, &error), WorkbookLoad::Loaded);
        EXPECT_EQ(copy.SheetAt(0).Find(2, 3)->Text(), c.read);
    }
}

// The bytes counted, then written into room of that size, are the bytes Save gives; room that is short
// of them is refused and nothing is written past its end.
TEST(WorkbookFileTest, RoomOfTheCountedSizeTakesTheSavedBytes)
{
    Workbook workbook;
    FillEveryKindOfContent(workbook);
    const std::vector<std::uint8_t> saved = WorkbookFile::Save(workbook);
    ASSERT_EQ(WorkbookFile::SavedSize(workbook), saved.size());
    // One byte more than needed, filled with a marker value, shows whether the writer runs past
    // the room it was given.
    std::vector<std::uint8_t> room(saved.size() + 1, 0xAB);
    ASSERT_TRUE(WorkbookFile::SaveInto(workbook, std::span(room).first(saved.size())));
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), room.begin()));
    EXPECT_EQ(room.back(), 0xAB);
    // The successful save overwrote the marker, so it is restored before the refusals are tried.
    std::fill(room.begin(), room.end(), 0xAB);
    EXPECT_FALSE(WorkbookFile::SaveInto(workbook, std::span(room).first(saved.size() - 1)));
    // This is the first byte after the room that was one byte short, so it must still hold the
    // marker.
    EXPECT_EQ(room[saved.size() - 1], 0xAB);
    // Room that is one byte too large is refused as well: the size must match exactly.
    EXPECT_FALSE(WorkbookFile::SaveInto(workbook, room));
}

TEST(WorkbookFileTest, DamagedOrForeignBytesLeaveTheWorkbookAsItWas)
{
    Workbook original;
    FillEveryKindOfContent(original);
    std::vector<std::uint8_t> good = WorkbookFile::Save(original);

    Workbook open;
    open.SetCellValue(0, 1, 1, CellValue::FromText(L"keep me"));
    // The state before any load, in saved form, is what every case is compared with.
    std::vector<std::uint8_t> before = WorkbookFile::Save(open);

    std::vector<std::uint8_t> flipped = good;
    // A single flipped bit in the middle leaves the length and the beginning as they were, so the
    // damage has to be noticed from the content.
    flipped[flipped.size() / 2] ^= 0x40;
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() - 9));
    std::vector<std::uint8_t> newer = good;
    newer[8] = 2;
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 12);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        WorkbookLoad expected;
    } cases[] = {
        {"one byte changed", flipped, WorkbookLoad::Damaged},
        {"cut short", cut, WorkbookLoad::Damaged},
        {"newer major version", newer, WorkbookLoad::Damaged},
        {"header cut", headerOnly, WorkbookLoad::Damaged},
        {"foreign bytes", {0xD0, 0xCF, 0x11, 0xE0, 1, 2, 3}, WorkbookLoad::Foreign},
        {"empty", {}, WorkbookLoad::Foreign},
    };
    for (const Case& item : cases) {
        // A fresh string for each case, so that a message left by an earlier one cannot satisfy
        // the check below.
        std::wstring error;
        EXPECT_EQ(WorkbookFile::Load(item.bytes, open, &error), item.expected) << item.what;
        EXPECT_FALSE(error.empty()) << item.what;
        // Comparing the saved bytes covers the whole workbook in one step, including changes that
        // a load might make before it gives up.
        EXPECT_EQ(WorkbookFile::Save(open), before) << item.what;
    }
}

} // namespace
} // namespace rux::spread
