// Hostile workbook buffers, formulas and numbers: each is refused or gives a
// bounded, correct result, and the open workbook stays as it was.

#include "platform/spread/files/WorkbookFile.h"
#include "platform/spread/formulas/FormulaParser.h"
#include "platform/spread/workbook/CellFormat.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>

#include <string>
#include <tuple>
#include <vector>

namespace rux::spread {
namespace {

// Builds oversized or damaged inputs and hands them to the workbook in two ways: as saved buffers
// given to WorkbookFile::Load, and as formulas, names and cells set on a Workbook directly.
// Repeated makes the long formula texts, PutStoredFormula plants one in a cell without parsing it,
// and Resealed repairs the checksum of an edited buffer so that Load gets as far as the edit. A
// refused load is judged by saving the open workbook before and after and comparing bytes, so Save
// must give equal bytes for equal contents. The remaining tests compare displayed text with totals
// worked out from the size and height limits.
std::wstring Repeated(const std::wstring& head, const std::wstring& part, int times, const std::wstring& tail = L"")
{
    std::wstring text = head;
    for (int i = 0; i < times; ++i)
        text += part;
    return text + tail;
}

// The bytes with their closing checksum made right again after a change.
std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> bytes)
{
    // The buffer must be at least 12 bytes long, or this subtraction wraps round.
    const std::size_t end = bytes.size() - 12; // the "END " record: tag, length, checksum
    // The checksum covers what precedes the closing record, not that record's own tag and length.
    auto crc = static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(end)));
    // The checksum sits 8 bytes into the record, after the tag and length, lowest byte first.
    for (int i = 0; i < 4; ++i)
        bytes[end + 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    return bytes;
}

// Stores the formula text on the cell as a buffer would carry it, whatever it parses to.
void PutStoredFormula(Workbook& workbook, std::int32_t col, std::int32_t row, const std::wstring& text)
{
    Cell& cell = workbook.SheetAt(0).At(col, row);
    cell.Extra().formula = text;
    // The tree belongs to the formula 1, not to the stored text. The cell therefore looks like a
    // finished formula cell to Save, and the long text is first parsed when the buffer is loaded.
    cell.FindExtra()->tree = FormulaTree(ParseFormula(L"1").tree);
}

TEST(HostileInputTest, DamagedBuffersAreRefusedAndLeaveTheWorkbookAsItWas)
{
    Workbook open;
    open.SetCellValue(0, 1, 1, CellValue::FromText(L"keep me"));
    // Taken before any load, this is the state that each refused buffer must leave behind.
    const std::vector<std::uint8_t> before = WorkbookFile::Save(open);

    // Each builder spoils a fresh workbook in one way, which Save then writes out. The formula
    // chains run to tens of thousands of characters with one operator or bracket per step, so
    // their depth grows with their length.
    struct Case {
        const char* what;
        void (*build)(Workbook&);
    } cases[] = {
        {"shown sheet beyond the sheets",
         [](Workbook& w) {
             w.SetSheetCount(2);
             // Sheet indexes start at 0, so with two sheets only 0 and 1 exist.
             w.SetActiveSheet(5);
         }},
        {"shown sheet one past the last", [](Workbook& w) { w.SetActiveSheet(1); }},
        {"chain of additions", [](Workbook& w) { PutStoredFormula(w, 1, 1, Repeated(L"1", L"+1", 22000)); }},
        {"chain of percents", [](Workbook& w) { PutStoredFormula(w, 1, 1, Repeated(L"1", L"%", 45000)); }},
        {"chain of powers", [](Workbook& w) { PutStoredFormula(w, 1, 1, Repeated(L"2", L"^1", 22000)); }},
        {"chain of comparisons", [](Workbook& w) { PutStoredFormula(w, 1, 1, Repeated(L"1", L"=1", 22000)); }},
        {"nested brackets", [](Workbook& w) { PutStoredFormula(w, 1, 1, Repeated(L"", L"(", 20000, L"1")); }},
    };
    for (const Case& item : cases) {
        Workbook hostile;
        item.build(hostile);
        std::wstring error;
        // The target is the workbook already in use, so a load that filled it before finding the
        // damage would show in the byte comparison below.
        EXPECT_EQ(WorkbookFile::Load(WorkbookFile::Save(hostile), open, &error), WorkbookLoad::Damaged) << item.what;
        EXPECT_FALSE(error.empty()) << item.what;
        EXPECT_EQ(WorkbookFile::Save(open), before) << item.what;
    }

    // Cells out of order (each would cost a move of the whole row): A1 = 1, then B1 = 2 made A1 again, or a row before.
    Workbook ordered;
    ordered.SetCellValue(0, 1, 1, CellValue::FromNumber(1));
    ordered.SetCellValue(0, 2, 1, CellValue::FromNumber(2));
    ordered.SheetAt(0).RowHeaderCols().SetCount(3);
    // Header cells lie at negative columns. The two rows are chosen to fall, 4 and then 2, so that
    // only the difference in column keeps the cells in order.
    ordered.SheetAt(0).RowHeaderCols().At(-999, 4).SetValue(CellValue::FromNumber(3));
    ordered.SheetAt(0).RowHeaderCols().At(-998, 2).SetValue(CellValue::FromNumber(4));
    const std::vector<std::uint8_t> good = WorkbookFile::Save(ordered);
    // After the 1.0 of A1: row step 0, column 2 (zigzag 4), a number (kind 1 << 4).
    const std::uint8_t second[] = {0xF0, 0x3F, 0x00, 0x04, 0x10};
    // std::search gives the end when the pattern is absent, which makes the offset equal to the
    // size. The assertion after it stops the test before an edit could write outside the buffer.
    const auto at = static_cast<std::size_t>(
        std::search(good.begin(), good.end(), std::begin(second), std::end(second)) - good.begin());
    ASSERT_LT(at, good.size());
    // The header cells: column -999 row 4, then column -998 row 2 (zigzag 1997 = CD 0F, 1995 = CB 0F).
    const std::uint8_t header[] = {0xCB, 0x0F, 0x04};
    const auto headerAt = static_cast<std::size_t>(
        std::search(good.begin(), good.end(), std::begin(header), std::end(header)) - good.begin());
    ASSERT_LT(headerAt, good.size());
    // Each edit overwrites one byte and keeps the length. At offset at + 3 lies the column, zigzag
    // coded: 0x04 is column 2, 0x02 is column 1 and so A1 again, 0x00 is column 0. Changing CB to
    // CD turns -998 into -999, which puts the second header cell at column -999 row 2, behind row
    // 4 of that column.
    struct Edit {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    } edits[] = {
        {"the same cell twice", at + 3, 0x02},
        {"a cell left of the one before", at + 3, 0x00},
        {"header cells of a column before the one before", headerAt, 0xCD},
    };
    for (const Edit& edit : edits) {
        std::vector<std::uint8_t> bytes = good;
        bytes[edit.offset] = edit.value;
        std::wstring error;
        // Without the new checksum the load could fail for the checksum alone, and the order of
        // the cells would go untested. The message check below confirms which rule refused the
        // buffer.
        EXPECT_EQ(WorkbookFile::Load(Resealed(bytes), open, &error), WorkbookLoad::Damaged) << edit.what;
        EXPECT_NE(error.find(L"out of order"), std::wstring::npos) << edit.what;
        EXPECT_EQ(WorkbookFile::Save(open), before) << edit.what;
    }
}

TEST(HostileInputTest, ABufferOfManySheetsWithFormulasIsRecordedOnce)
{
    // Recording every formula again after each sheet read would take 20,000 x 20,000 steps.
    Workbook workbook;
    // Calculation is off while the sheets are filled, so that setting 20,000 formulas does not
    // also evaluate them along the way.
    workbook.SetAutoCalc(false);
    ASSERT_TRUE(workbook.SetSheetCount(20000));
    std::wstring error;
    for (int sheet = 0; sheet < 20000; ++sheet)
        ASSERT_TRUE(workbook.SetCellFormula(sheet, 1, 1, L"B1+1", &error));
    workbook.SetCellValue(19999, 2, 1, CellValue::FromNumber(4));
    Workbook loaded;
    ASSERT_EQ(WorkbookFile::Load(WorkbookFile::Save(workbook), loaded, &error), WorkbookLoad::Loaded) << error;
    loaded.SetAutoCalc(true);
    // The saved value of B1 was 4, which would give 5. Only a formula linked again to its cell
    // after the load shows 5 + 1 = 6.
    loaded.SetCellValue(19999, 2, 1, CellValue::FromNumber(5));
    EXPECT_EQ(loaded.TextAt(19999, 1, 1), L"6");
}

TEST(HostileInputTest, DeepFormulasAreRefusedWhileLongRealOnesEvaluate)
{
    Workbook workbook;
    workbook.SetCellValue(0, 1, 1, CellValue::FromNumber(2));
    // One step of each text adds one level to the tree: a left operand, a postfix, a sign or a
    // function argument. The SUM text never closes its brackets, so the expected message also
    // shows that depth is noticed before the missing brackets.
    for (const std::wstring& formula :
         {Repeated(L"1", L"+1", 20000), Repeated(L"1", L"%", 20000), Repeated(L"1", L"&1", 20000),
          Repeated(L"-", L"-", 20000, L"1"), Repeated(L"SUM(", L"1+SUM(", 5000, L"1")}) {
        std::wstring error;
        EXPECT_FALSE(workbook.SetCellFormula(0, 3, 3, formula, &error)) << formula.substr(0, 20);
        EXPECT_NE(error.find(L"nested too deeply"), std::wstring::npos) << formula.substr(0, 20);
        // A refused formula must not leave an empty cell behind, so the lookup finds nothing at
        // all.
        EXPECT_EQ(workbook.SheetAt(0).Find(3, 3), nullptr);
    }
    std::wstring error;
    // One A1 and kMaxFormulaHeight - 2 further ones make kMaxFormulaHeight - 1 operands of value
    // 2, hence the expected total.
    ASSERT_TRUE(workbook.SetCellFormula(0, 3, 3, Repeated(L"A1", L"+A1", kMaxFormulaHeight - 2), &error)) << error;
    EXPECT_EQ(workbook.TextAt(0, 3, 3), std::to_wstring(2 * (kMaxFormulaHeight - 1)));
    // A leaf under kMaxFormulaHeight - 1 percent signs is a chain of exactly kMaxFormulaHeight
    // nodes, and it is still accepted.
    ASSERT_TRUE(workbook.SetCellFormula(0, 4, 3, Repeated(L"A1", L"%", kMaxFormulaHeight - 1), &error)) << error;
}

TEST(HostileInputTest, NamesAreWorkedOutOncePerEvaluationAndCyclesAreFound)
{
    Workbook workbook;
    workbook.SetCellValue(0, 1, 1, CellValue::FromNumber(3));
    std::wstring error;
    // Step0 = Step1+Step1, ... Step40 = A1: 2^40 expansions if each use were worked out again.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(workbook.SetCustomName(L"Step" + std::to_wstring(i),
                                           L"Step" + std::to_wstring(i + 1) + L"+Step" + std::to_wstring(i + 1),
                                           &error));
    ASSERT_TRUE(workbook.SetCustomName(L"Step40", L"A1", &error));
    // The divisor is 2^40, the number of times A1 is added up, so the cell shows A1 itself. The
    // powers of two keep the sum exact in a double.
    ASSERT_TRUE(workbook.SetCellFormula(0, 2, 1, L"Step0/1099511627776", &error));
    EXPECT_EQ(workbook.TextAt(0, 2, 1), L"3");
    // The change has to reach the cell through all 41 names, so a name's result may be kept for
    // one evaluation but not beyond it.
    workbook.SetCellValue(0, 1, 1, CellValue::FromNumber(5));
    EXPECT_EQ(workbook.TextAt(0, 2, 1), L"5");

    // Defining a cycle is allowed, even with Q not yet defined when P refers to it. The cycle
    // comes to light when a cell uses the name: X refers to itself, P and Q to each other.
    ASSERT_TRUE(workbook.SetCustomName(L"X", L"X+X", &error));
    ASSERT_TRUE(workbook.SetCustomName(L"P", L"Q*2", &error));
    ASSERT_TRUE(workbook.SetCustomName(L"Q", L"P+P", &error));
    for (const wchar_t* formula : {L"X", L"P+1", L"SUM(Q,X)"}) {
        ASSERT_TRUE(workbook.SetCellFormula(0, 3, 1, formula, &error));
        EXPECT_EQ(workbook.TextAt(0, 3, 1), L"#CIRC!") << formula;
    }

    // Names each nearly as tall as a formula may be, chained: the evaluation stops at its bound.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(workbook.SetCustomName(L"Tall" + std::to_wstring(i),
                                           Repeated(L"Tall" + std::to_wstring(i + 1), L"+1", kMaxFormulaHeight - 2),
                                           &error));
    ASSERT_TRUE(workbook.SetCustomName(L"Tall10", L"1", &error));
    // Each name is within the height limit by itself, but Tall0 leads through ten of them, and
    // their depths add up during evaluation.
    ASSERT_TRUE(workbook.SetCellFormula(0, 4, 1, L"Tall0", &error));
    EXPECT_EQ(workbook.TextAt(0, 4, 1), L"#NUM!");
    // Tall8 passes through two tall names before Tall10: 1 + (kMaxFormulaHeight - 2) for Tall9,
    // then as much again, which stays within the bound.
    ASSERT_TRUE(workbook.SetCellFormula(0, 4, 1, L"Tall8", &error));
    EXPECT_EQ(workbook.TextAt(0, 4, 1), std::to_wstring(1 + 2 * (kMaxFormulaHeight - 2)));

    // The same names in a buffer: it loads at once and gives the same answers.
    Workbook loaded;
    ASSERT_EQ(WorkbookFile::Load(WorkbookFile::Save(workbook), loaded, &error), WorkbookLoad::Loaded) << error;
    // Recalculating makes the answers come from the loaded names rather than from results stored
    // with the cells.
    loaded.RecalcAll();
    EXPECT_EQ(loaded.TextAt(0, 2, 1), L"5");
    EXPECT_EQ(loaded.TextAt(0, 3, 1), L"#CIRC!");
}

TEST(HostileInputTest, WholeSheetRangesVisitOnlyTheCellsThatExist)
{
    Workbook workbook;
    Sheet& sheet = workbook.SheetAt(0);
    // The sheet is widened to its limits first, so that the far corner cell lies inside it.
    sheet.SetMaxCols(kMaxSheetColumns);
    sheet.SetMaxRows(kMaxSheetRows);
    std::wstring error;
    workbook.SetCellValue(0, 2, 1, CellValue::FromNumber(1));
    workbook.SetCellValue(0, kMaxSheetColumns, kMaxSheetRows, CellValue::FromNumber(41));
    workbook.SetCellText(0, 5, 5, L"text", &error);
    // The range starts at column B, which keeps the formulas in column A out of their own range.
    // It spans 16,383 columns by 1,048,576 rows, about 17 billion positions, of which three hold
    // cells. SUM skips the text in E5 and gives 1 + 41, while COUNTA counts it.
    ASSERT_TRUE(workbook.SetCellFormula(0, 1, 2, L"SUM(B1:XFD1048576)", &error)) << error;
    ASSERT_TRUE(workbook.SetCellFormula(0, 1, 3, L"COUNTA($B$1:XFD1048576)", &error)) << error;
    // Twenty rounds would never finish in reasonable time if empty positions were visited.
    for (int i = 0; i < 20; ++i)
        workbook.RecalcAll();
    EXPECT_EQ(workbook.TextAt(0, 1, 2), L"42");
    EXPECT_EQ(workbook.TextAt(0, 1, 3), L"3");
    workbook.SetCellValue(0, kMaxSheetColumns, kMaxSheetRows, CellValue::FromNumber(9));
    EXPECT_EQ(workbook.TextAt(0, 1, 2), L"10");
}

TEST(HostileInputTest, NumbersOfAnySizeShowInFull)
{
    CellStyle fixed;
    fixed.cellType = static_cast<std::int32_t>(CellType::Number);
    fixed.decimalPlaces = 2;
    CellStyle scientific;
    scientific.cellType = static_cast<std::int32_t>(CellType::Scientific);
    scientific.decimalPlaces = 15;
    CellStyle general;
    // The style is held by reference, so the three styles above must outlive the table.
    struct Case {
        double number;
        const CellStyle& style;
        std::wstring expected;
    } cases[] = {
        {1e308, fixed,
         L"100000000000000001097906362944045541740492309677311846336810682903157585404911491537163328978494688899061249"
         L"669721172515611590283743140088328307009198146046031271664502933027185697489699588559043338384466165001178426"
         L"897626212945177628091195786707458122783970171784415105291802893207873272974885715430223118336.00"},
        {-1e200, scientific, L"-1.000000000000000E+200"},
        {1e308, general, L"1e+308"},
        {0.125, fixed, L"0.13"},
    };
    for (const Case& item : cases)
        EXPECT_EQ(DisplayText(CellValue::FromNumber(item.number), item.style), item.expected) << item.number;
}

TEST(HostileInputTest, SparseSheetsStoreOnlyTheirCellsAndSettings)
{
    Workbook workbook;
    workbook.SetSheetCount(100);
    for (int index = 0; index < 100; ++index) {
        Sheet& sheet = workbook.SheetAt(index);
        sheet.SetMaxCols(kMaxSheetColumns);
        sheet.SetMaxRows(kMaxSheetRows);
        // The settings go on the very last row and column, where storage by position would need
        // the full length of both for each of the 100 sheets.
        sheet.Row(kMaxSheetRows).size = 30;
        sheet.Column(kMaxSheetColumns).size = 20;
    }
    Sheet& sheet = workbook.SheetAt(0);
    for (std::int32_t row = 1; row <= 3000; ++row)
        workbook.SetCellValue(0, kMaxSheetColumns, row, CellValue::FromNumber(row));
    workbook.SetCellValue(0, 2, 10, CellValue::FromNumber(-1));

    Workbook loaded;
    std::wstring error;
    ASSERT_EQ(WorkbookFile::Load(WorkbookFile::Save(workbook), loaded, &error), WorkbookLoad::Loaded) << error;
    const Sheet& copy = loaded.SheetAt(0);
    std::int32_t lastCol = 0;
    std::int32_t lastRow = 0;
    copy.UsedExtent(&lastCol, &lastRow);
    EXPECT_EQ(lastCol, kMaxSheetColumns);
    // The row height set on the last row does not count towards the used extent; only cells do.
    EXPECT_EQ(lastRow, 3000);
    EXPECT_EQ(copy.RowHeight(kMaxSheetRows), 30);
    EXPECT_EQ(loaded.SheetAt(99).ColumnWidth(kMaxSheetColumns), 20);
    EXPECT_EQ(copy.Find(kMaxSheetColumns, 2999)->Number(), 2999);
    EXPECT_EQ(copy.Find(kMaxSheetColumns - 1, 2999), nullptr);

    // Lines moved by inserts and deletes keep their cells and settings; what passes the sheet's end goes.
    sheet.InsertCols(3, 2);
    sheet.DeleteRows(5, 3);
    sheet.InsertRows(1, 1);
    std::vector<std::tuple<std::int32_t, std::int32_t, double>> seen;
    // The block starts at column 0 and row 0, so a cell that had strayed into the headers would be
    // seen as well.
    sheet.ForEachCellIn(
        CellBlock{0, 0, kMaxSheetColumns, kMaxSheetRows},
        [&](std::int32_t col, std::int32_t row, const Cell& cell) { seen.emplace_back(col, row, cell.Number()); });
    EXPECT_EQ(seen, (std::vector<std::tuple<std::int32_t, std::int32_t, double>>{{2, 8, -1}}));
    EXPECT_EQ(sheet.RowHeight(kMaxSheetRows), kDefaultRowHeight);
    EXPECT_EQ(sheet.RowHeight(kMaxSheetRows - 2), 30);
    EXPECT_EQ(sheet.ColumnWidth(kMaxSheetColumns), kDefaultColumnWidth);
}

} // namespace
} // namespace rux::spread
