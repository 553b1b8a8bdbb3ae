// The sheet's sparse cell storage and its row settings against plain maps of the
// same, over a long random run of writes, line inserts and deletes, size changes and clears.

#include "platform/spread/workbook/Cell.h"
#include "platform/spread/workbook/Sheet.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace rux::spread {
namespace {

using Model = std::map<std::pair<std::int32_t, std::int32_t>, double>; // (row, col) -> number

// Moves the model's lines from `at` on by count (back when negative, dropping [at + count, at) first).
void Shift(Model& model, bool rows, std::int32_t at, std::int32_t count, std::int32_t limit)
{
    Model moved;
    for (const auto& item : model) {
        std::pair<std::int32_t, std::int32_t> address = item.first;
        std::int32_t& line = rows ? address.first : address.second;
        if (count < 0 && line >= at + count && line < at)
            continue;
        if (line >= at)
            line += count;
        if (line <= limit)
            moved[address] = item.second;
    }
    model = std::move(moved);
}

Model Stored(const Sheet& sheet, const CellBlock& block)
{
    Model stored;
    sheet.ForEachCellIn(block, [&](std::int32_t col, std::int32_t row, const Cell& cell) {
        if (cell.Number() != 0)
            stored[{row, col}] = cell.Number();
    });
    return stored;
}

// One cell written over and over: texts of the same length go over the characters held, others take a
// string of their own, and the length kept for that decision must follow every kind of write.
TEST(SheetStorageTest, ACellWrittenOverAndOverHoldsItsLastText)
{
    const std::wstring longTexts[] = {std::wstring(254, L'a'),   std::wstring(255, L'b'),   std::wstring(255, L'c'),
                                      std::wstring(256, L'd'),   std::wstring(300, L'e'),   std::wstring(255, L'f'),
                                      std::wstring(62000, L'g'), std::wstring(61993, L'h'), std::wstring(62010, L'i'),
                                      std::wstring(62, L'j'),    std::wstring(63, L'k'),    std::wstring(63, L'l'),
                                      std::wstring(64, L'm'),    std::wstring(63, L'n')};
    struct Write {
        enum Kind { Text, Value, Number, ClearData, ClearAll } kind;
        std::wstring text;
    };
    const Write writes[] = {
        {Write::Text, L"14.12.2026"}, {Write::Text, L"15.12.2026"}, {Write::Text, L"x"},
        {Write::Text, L""},           {Write::Text, L"yy"},         {Write::Text, longTexts[0]},
        {Write::Text, longTexts[1]},  {Write::Text, longTexts[2]},  {Write::Text, longTexts[3]},
        {Write::Text, longTexts[4]},  {Write::Text, longTexts[5]},  {Write::Text, longTexts[6]},
        {Write::Text, longTexts[7]},  {Write::Text, longTexts[8]},  {Write::Text, L"ab"},
        {Write::Number, L""},         {Write::Text, L"cd"},         {Write::Value, L"ef"},
        {Write::Text, L"gh"},         {Write::ClearData, L""},      {Write::Text, L"ij"},
        {Write::ClearAll, L""},       {Write::Text, L"kl"},         {Write::Value, L"mnop"},
        {Write::Text, L"qrst"},       {Write::Text, longTexts[9]},  {Write::Text, longTexts[10]},
        {Write::Text, longTexts[11]}, {Write::Text, longTexts[12]}, {Write::Text, longTexts[13]},
    };
    Cell cell;
    std::wstring expected;
    for (const Write& write : writes) {
        SCOPED_TRACE(testing::Message() << "after writing " << write.kind << " of " << write.text.size());
        switch (write.kind) {
        case Write::Text: cell.SetText(write.text); break;
        case Write::Value: cell.SetValue(CellValue::FromText(write.text)); break;
        case Write::Number: cell.SetValue(CellValue::FromNumber(3)); break;
        case Write::ClearData: cell.Clear(true); break;
        case Write::ClearAll: cell.Clear(false); break;
        }
        expected = write.kind == Write::Text || write.kind == Write::Value ? write.text : L"";
        EXPECT_EQ(cell.Text(), expected);
        // A copy writes its own characters: the original keeps its text.
        Cell copy(cell);
        copy.SetText(std::wstring(expected.size(), L'z'));
        EXPECT_EQ(cell.Text(), expected);
        Cell assigned;
        assigned = cell;
        EXPECT_EQ(assigned.Text(), expected);
    }
    // A cell given a piece of its own text.
    cell.SetText(L"0123456789");
    cell.SetText(cell.Text().substr(4));
    EXPECT_EQ(cell.Text(), L"456789");
    cell.SetText(cell.Text().substr(1, 2));
    EXPECT_EQ(cell.Text(), L"56");
}

// A text is held in the cell, in bytes or in wide characters by its length and characters; every write,
// also one of the same length that needs another form than the one held, leaves the cell with its text.
TEST(SheetStorageTest, TextsOfEveryFormKeepTheirCharacters)
{
    const std::wstring texts[] = {L"x",
                                  L"3 days",
                                  L"abcdefg",
                                  L"abcdef\u0142",
                                  L"abcdefg",
                                  L"abcdefgh",
                                  L"12/03/2024",
                                  L"12/03/202\u0142",
                                  L"12/03/2025",
                                  L"12/03/2026",
                                  L"caf\u00e9s",
                                  L"\u00ff\u00fe",
                                  L"\U0001F600\U0001F601",
                                  L"\u00ff\u00fe",
                                  std::wstring(300, L'\u00e9'),
                                  std::wstring(300, L'\u0416'),
                                  std::wstring(300, L'a'),
                                  std::wstring(299, L'a') + L"\u0416",
                                  L"",
                                  L"Task 1048576"};
    Cell cell;
    std::wstring scratch;
    for (const std::wstring& text : texts) {
        SCOPED_TRACE(testing::Message() << "a text of " << text.size() << " characters from " << int(text[0]));
        cell.SetText(text);
        EXPECT_EQ(cell.Text(), text);
        EXPECT_EQ(cell.TextView(scratch), text);
        EXPECT_EQ(cell.Value(), text.empty() ? CellValue::Empty() : CellValue::FromText(text));
        const Cell copy(cell);
        cell.SetValue(CellValue::FromNumber(2));
        EXPECT_EQ(copy.Text(), text);
        EXPECT_EQ(cell.Text(), L"");
        cell = copy;
        EXPECT_EQ(cell.Text(), text);
    }
}

// Rows filled to the width of the widest take room for that width, not for twice the cells they held;
// a line that keeps reaching the index expected of it still grows by more than a cell at a time.
TEST(SheetStorageTest, LinesGrowToTheWidthExpectedOfThem)
{
    // A row written to ten columns, then to the sixteen of the widest row, as a sheet is filled and then
    // formatted row by row; and one whose room was taken for eleven cells first.
    for (std::size_t reserved : {std::size_t(0), std::size_t(11)}) {
        CellLine line;
        line.Reserve(reserved);
        for (std::int32_t index = 1; index <= 10; ++index)
            line.At(index, 16);
        for (std::int32_t index = 11; index <= 16; ++index)
            line.At(index, 16);
        EXPECT_EQ(line.Capacity(), 16u) << reserved;
    }
    // A row with a gap to the widest column, filled in one step.
    CellLine gap;
    for (std::int32_t index = 1; index <= 9; ++index)
        gap.At(index, 16);
    gap.At(16, 16);
    EXPECT_EQ(gap.Capacity(), 16u);

    CellLine growing;
    std::size_t moves = 0;
    for (std::int32_t index = 0; index < 10000; ++index) {
        const std::size_t before = growing.Capacity();
        growing.At(index, index);
        moves += growing.Capacity() != before ? 1 : 0;
    }
    EXPECT_LT(moves, 100u);
    EXPECT_LE(growing.Capacity(), 10000u + 10000u / 8);
}

TEST(SheetStorageTest, StoredCellsFollowAPlainMapThroughEveryChange)
{
    Sheet sheet(1);
    sheet.SetMaxCols(kMaxSheetColumns);
    sheet.SetMaxRows(kMaxSheetRows);
    Model model;
    Model rowSizes; // (row, 0) -> the row's height
    std::mt19937 random(17);
    auto pick = [&](std::int32_t limit) {
        // Mostly near the start, sometimes anywhere, sometimes at the very end.
        switch (random() % 4) {
        case 0: return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(limit + 1));
        case 1: return limit - static_cast<std::int32_t>(random() % 3);
        default: return static_cast<std::int32_t>(random() % 40);
        }
    };
    double next = 1;
    for (int step = 0; step < 6000; ++step) {
        const std::int32_t col = pick(sheet.MaxCols());
        const std::int32_t row = pick(sheet.MaxRows());
        const auto count = static_cast<std::int32_t>(1 + random() % 5);
        switch (random() % 20) {
        case 0:
            sheet.InsertRows(row, count);
            Shift(model, true, row, count, sheet.MaxRows());
            Shift(rowSizes, true, row, count, sheet.MaxRows());
            break;
        case 1:
            sheet.DeleteRows(row, count);
            Shift(model, true, row + count, -count, sheet.MaxRows());
            Shift(rowSizes, true, row + count, -count, sheet.MaxRows());
            break;
        case 2:
            sheet.InsertCols(col, count);
            Shift(model, false, col, count, sheet.MaxCols());
            break;
        case 3:
            sheet.DeleteCols(col, count);
            Shift(model, false, col + count, -count, sheet.MaxCols());
            break;
        case 4: {
            CellBlock block{col, row, col + count * 3, row + count};
            sheet.ClearBlock(block, false);
            std::erase_if(model, [&](const auto& item) {
                return item.first.first >= block.row && item.first.first <= block.row2 &&
                       item.first.second >= block.col && item.first.second <= block.col2;
            });
            break;
        }
        case 5:
            if (random() % 10 == 0) {
                const std::int32_t rows = sheet.MaxRows() - count * 1000;
                sheet.SetMaxRows(rows);
                std::erase_if(model, [&](const auto& item) { return item.first.first > rows; });
                std::erase_if(rowSizes, [&](const auto& item) { return item.first.first > rows; });
            }
            break;
        case 6:
            sheet.Row(row).size = next;
            rowSizes[{row, 0}] = next++;
            break;
        default: sheet.At(col, row).SetValue(CellValue::FromNumber(next)); model[{row, col}] = next++;
        }
        if (step % 500 == 0 || step == 5999) {
            ASSERT_EQ(Stored(sheet, CellBlock{0, 0, kMaxSheetColumns, kMaxSheetRows}), model) << "step " << step;
            for (const auto& [address, number] : model) {
                const Cell* cell = sheet.Find(address.second, address.first);
                ASSERT_TRUE(cell != nullptr && cell->Number() == number) << "step " << step;
            }
            CellBlock part{5, 3, 30, 25};
            Model inPart;
            for (const auto& [address, number] : model)
                if (address.first >= part.row && address.first <= part.row2 && address.second >= part.col &&
                    address.second <= part.col2)
                    inPart[address] = number;
            ASSERT_EQ(Stored(sheet, part), inPart) << "step " << step;
            Model storedSizes;
            sheet.ForEachRowSetting([&](std::int32_t line, const LineSettings& settings) {
                if (settings.size >= 0)
                    storedSizes[{line, 0}] = settings.size;
            });
            ASSERT_EQ(storedSizes, rowSizes) << "step " << step;
            for (const auto& [address, size] : rowSizes)
                ASSERT_EQ(sheet.RowHeight(address.first), size) << "step " << step;
            std::int32_t lastCol = 0;
            std::int32_t lastRow = 0;
            sheet.UsedExtent(&lastCol, &lastRow);
            for (const auto& item : model) {
                ASSERT_LE(item.first.first, lastRow);
                ASSERT_LE(item.first.second, lastCol);
            }
        }
    }
}

// A sheet filled row by row over many chunks of rows, then changed in the middle:
// rows written between full chunks, rows inserted and deleted, texts copied.
TEST(SheetStorageTest, RowsFilledInOrderStayFoundThroughLaterChanges)
{
    Sheet sheet(1);
    sheet.SetMaxCols(20);
    sheet.SetMaxRows(10000);
    Model model;
    for (std::int32_t row = 1; row <= 3000; row += 2)
        for (std::int32_t col = 1; col <= 3; ++col) {
            Cell& cell = sheet.At(col, row);
            cell.SetValue(CellValue::FromNumber(row * 10 + col));
            model[{row, col}] = cell.Number();
        }
    for (std::int32_t row : {1024, 1026, 2, 2999, 3001}) {
        sheet.At(2, row).SetValue(CellValue::FromNumber(row * 10 + 2));
        model[{row, 2}] = row * 10 + 2;
    }
    sheet.InsertRows(1500, 7);
    Shift(model, true, 1500, 7, sheet.MaxRows());
    sheet.DeleteRows(600, 3);
    Shift(model, true, 603, -3, sheet.MaxRows());
    ASSERT_EQ(Stored(sheet, CellBlock{0, 0, 20, 10000}), model);
    for (const auto& [address, number] : model)
        ASSERT_EQ(sheet.Find(address.second, address.first)->Number(), number);

    Cell& text = sheet.At(4, 2000);
    text.SetValue(CellValue::FromText(L"a text longer than a few characters"));
    const Cell copy = text;
    EXPECT_EQ(copy.Text(), L"a text longer than a few characters");
    EXPECT_EQ(copy.Value(), text.Value());
    text.SetValue(CellValue::FromNumber(3));
    EXPECT_EQ(text.Text(), L"");
    EXPECT_EQ(copy.Text(), L"a text longer than a few characters");
}

// Rows shown one by one over a long sheet take no settings; a row that had some keeps them when set back.
TEST(SheetStorageTest, RowsLeftAtTheirDefaultsHoldNoSettings)
{
    Sheet sheet(1);
    sheet.SetMaxRows(1000);
    auto hide = [&](std::int32_t row, bool hidden) {
        sheet.ChangeRow(row, [&](LineSettings& line) { line.hidden = hidden; });
    };
    for (std::int32_t row = 1; row <= 1000; ++row)
        hide(row, false);
    hide(7, true);
    sheet.ChangeRow(9, [](LineSettings& line) { line.id = L"nine"; });
    std::vector<std::int32_t> stored;
    sheet.ForEachRowSetting([&](std::int32_t row, const LineSettings&) { stored.push_back(row); });
    EXPECT_EQ(stored, (std::vector<std::int32_t>{7, 9}));
    ASSERT_NE(sheet.FindRow(7), nullptr);
    EXPECT_TRUE(sheet.FindRow(7)->hidden);
    hide(7, false);
    ASSERT_NE(sheet.FindRow(7), nullptr);
    EXPECT_EQ(*sheet.FindRow(7), LineSettings{});
    EXPECT_EQ(sheet.FindRow(9)->id, L"nine");
    EXPECT_EQ(sheet.FindRow(8), nullptr);
}

} // namespace
} // namespace rux::spread
