// Row-header columns left of column 1, numbered from -1000: their count, the
// addressing of their cells and blocks, widths, types and texts through the
// dispatch surface as the project view sets up its tree columns, rows moving
// with their cells, and the workbook buffer keeping them.

#include "platform/spread/control/tests/SpreadDispatch.h"

#include "platform/spread/control/SpreadControl.h"
#include "platform/spread/files/WorkbookFile.h"

#include <gtest/gtest.h>

namespace rux::spread {
namespace {

using namespace testing;

constexpr LONG kGridColor = 0x808080;

class RowHeaderColumnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = MakeComObject<SpreadControl>();
        ASSERT_TRUE(control);
        dispatch = control.p;
    }

    void Address(LONG col, LONG row, LONG col2, LONG row2)
    {
        Put(dispatch, 22, CComVariant(col));
        Put(dispatch, 102, CComVariant(row));
        Put(dispatch, 23, CComVariant(col2));
        Put(dispatch, 103, CComVariant(row2));
    }
    HRESULT PutColWidth(LONG col, double width)
    {
        return Invoke(dispatch, 217, DISPATCH_PROPERTYPUT, {CComVariant(col), CComVariant(width)});
    }
    std::wstring TextOf(LONG col, LONG row)
    {
        Put(dispatch, 22, CComVariant(col));
        Put(dispatch, 102, CComVariant(row));
        return AsText(Get(dispatch, -517));
    }
    LONG TypeOf(LONG col, LONG row)
    {
        Put(dispatch, 22, CComVariant(col));
        Put(dispatch, 102, CComVariant(row));
        return AsLong(Get(dispatch, 18));
    }
    LONG BackColorOf(LONG col, LONG row)
    {
        Put(dispatch, 22, CComVariant(col));
        Put(dispatch, 102, CComVariant(row));
        return AsLong(Get(dispatch, -501));
    }

    // The tree columns of a project two levels deep, set up as the project view does.
    void SetUpTreeColumns()
    {
        ASSERT_EQ(Put(dispatch, 340, CComVariant(LONG(1))), S_OK);
        ASSERT_EQ(Put(dispatch, 340, CComVariant(LONG(4))), S_OK);
        LONG h = AsLong(Get(dispatch, 340));
        ASSERT_EQ(h, 4);
        Put(dispatch, 102, CComVariant(LONG(-1)));
        for (LONG i = 1; i < h; ++i) {
            ASSERT_EQ(PutColWidth(i - 1000, 2.59), S_OK);
            Put(dispatch, 22, CComVariant(i - 1000));
            Put(dispatch, 102, CComVariant(LONG(0)));
            ASSERT_EQ(Put(dispatch, -517, CComVariant(std::to_wstring(i).c_str())), S_OK);
        }
        LONG maxRows = AsLong(Get(dispatch, 68));
        Address(-999, 1, h - 1001, maxRows);
        Put(dispatch, 12, CComVariant(true));
        ASSERT_EQ(Put(dispatch, -501, CComVariant(kGridColor)), S_OK);
        Put(dispatch, 12, CComVariant(false));
        Address(-999, 5, h - 1001, maxRows); // below the task rows
        Put(dispatch, 12, CComVariant(true));
        ASSERT_EQ(Put(dispatch, 18, CComVariant(LONG(11))), S_OK);
        ASSERT_EQ(Put(dispatch, -517, CComVariant(L"")), S_OK);
        Put(dispatch, 12, CComVariant(false));
        // Row 1 a group, row 2 its child, row 3 a grandchild.
        struct Glyph {
            LONG col, row;
            const wchar_t* text;
        } glyphs[] = {{-999, 1, L"minus"},    {-999, 2, L"across_line"}, {-998, 2, L"minus"},
                      {-999, 3, L"end_line"}, {-998, 3, L"end_line"},    {-997, 3, L"dot"}};
        for (const Glyph& glyph : glyphs) {
            Put(dispatch, 22, CComVariant(glyph.col));
            Put(dispatch, 102, CComVariant(glyph.row));
            ASSERT_EQ(Put(dispatch, 18, CComVariant(LONG(11))), S_OK);
            ASSERT_EQ(Put(dispatch, -517, CComVariant(glyph.text)), S_OK);
        }
    }

    CComPtr<SpreadControl> control;
    IDispatch* dispatch = nullptr;
};

TEST_F(RowHeaderColumnsTest, TreeColumnsTakeWidthsHeadingsColoursTypesAndTexts)
{
    SetUpTreeColumns();
    LONG maxRows = AsLong(Get(dispatch, 68));
    for (LONG col : {LONG(-999), LONG(-998), LONG(-997)}) {
        CComVariant width = Get(dispatch, 217, {CComVariant(col)});
        ASSERT_EQ(width.vt, VT_R8) << col;
        EXPECT_DOUBLE_EQ(width.dblVal, 2.59) << col;
        EXPECT_EQ(TextOf(col, 0), std::to_wstring(col + 1000)) << col;
        for (LONG row : {LONG(1), LONG(4), maxRows})
            EXPECT_EQ(BackColorOf(col, row), kGridColor) << col << "," << row;
    }
    struct Expected {
        LONG col, row;
        const wchar_t* text;
        LONG type;
    } cells[] = {
        {-999, 1, L"minus", 11}, {-998, 1, L"", 1},        {-998, 2, L"minus", 11}, {-997, 3, L"dot", 11},
        {-999, 5, L"", 11},      {-997, maxRows, L"", 11}, {-999, 4, L"", 1},
    };
    for (const Expected& cell : cells) {
        EXPECT_EQ(TextOf(cell.col, cell.row), cell.text) << cell.col << "," << cell.row;
        EXPECT_EQ(TypeOf(cell.col, cell.row), cell.type) << cell.col << "," << cell.row;
    }
    // GetText reads them as the drawing and click handlers do.
    CComVariant text;
    CComVariant byRef;
    byRef.vt = VT_BYREF | VT_VARIANT;
    byRef.pvarVal = &text;
    Call(dispatch, 252, {CComVariant(LONG(-998)), CComVariant(LONG(2)), byRef});
    EXPECT_EQ(AsText(text), L"minus");
    // The body keeps its own look: the block did not spill into column 1 or the row numbers.
    EXPECT_NE(BackColorOf(1, 1), kGridColor);
    EXPECT_NE(BackColorOf(-1000, 1), kGridColor);
    EXPECT_NE(TypeOf(1, 5), 11);
}

TEST_F(RowHeaderColumnsTest, RowNumberColumnIsColumnZero)
{
    Call(dispatch, 269, {CComVariant(LONG(-1000)), CComVariant(LONG(5)), CComVariant(L"five")});
    EXPECT_EQ(TextOf(0, 5), L"five");
    EXPECT_EQ(TextOf(-1000, 5), L"five");
    EXPECT_EQ(AsLong(Get(dispatch, 340)), 1);
}

TEST_F(RowHeaderColumnsTest, BadCountsColumnsAndFormulasAreRefusedAndChangeNothing)
{
    SetUpTreeColumns();
    for (LONG count : {LONG(0), LONG(-1), LONG(1000)})
        EXPECT_FAILED(Put(dispatch, 340, CComVariant(count))) << count;
    EXPECT_EQ(AsLong(Get(dispatch, 340)), 4);
    // -996 is past the fourth header column.
    for (LONG col : {LONG(-1001), LONG(-996), LONG(-2)})
        EXPECT_FAILED(Put(dispatch, 22, CComVariant(col))) << col;
    EXPECT_FAILED(PutColWidth(-996, 3.0));
    EXPECT_FAILED(
        Invoke(dispatch, 269, DISPATCH_METHOD, {CComVariant(LONG(-996)), CComVariant(LONG(1)), CComVariant(L"x")}));
    // An addressed header column that goes away takes nothing more.
    Put(dispatch, 22, CComVariant(LONG(-997)));
    Put(dispatch, 102, CComVariant(LONG(1)));
    ASSERT_EQ(Put(dispatch, 340, CComVariant(LONG(3))), S_OK);
    EXPECT_EQ(Put(dispatch, -517, CComVariant(L"nowhere")), S_OK);
    EXPECT_EQ(AsText(Get(dispatch, -517)), L"");
    ASSERT_EQ(Put(dispatch, 340, CComVariant(LONG(4))), S_OK);
    EXPECT_EQ(TextOf(-997, 1), L"");
    // A block reaching past the header columns stops at the last one.
    Address(-998, 6, 5, 6);
    Put(dispatch, 12, CComVariant(true));
    Put(dispatch, -517, CComVariant(L"b"));
    Put(dispatch, 12, CComVariant(false));
    EXPECT_EQ(TextOf(-997, 6), L"b");
    EXPECT_EQ(TextOf(1, 6), L"");
    EXPECT_EQ(TextOf(0, 6), L"");
    // Header cells hold no formulas.
    Put(dispatch, 22, CComVariant(LONG(-998)));
    Put(dispatch, 102, CComVariant(LONG(2)));
    EXPECT_FAILED(Put(dispatch, -517, CComVariant(L"=1+1")));
    EXPECT_EQ(AsText(Get(dispatch, -517)), L"minus");
}

TEST_F(RowHeaderColumnsTest, HeaderCellsMoveWithTheirRowsAndGoWithTheirColumns)
{
    SetUpTreeColumns();
    Call(dispatch, 476, {CComVariant(LONG(2)), CComVariant(LONG(1))});
    EXPECT_EQ(TextOf(-998, 2), L"");
    EXPECT_EQ(TextOf(-998, 3), L"minus");
    EXPECT_EQ(TextOf(-997, 4), L"dot");
    Call(dispatch, 471, {CComVariant(LONG(2)), CComVariant(LONG(2))});
    EXPECT_EQ(TextOf(-997, 2), L"dot");
    EXPECT_EQ(TextOf(-999, 1), L"minus");
    // Fewer columns drop the cells of the ones that go; growing again brings them back empty.
    ASSERT_EQ(Put(dispatch, 340, CComVariant(LONG(2))), S_OK);
    ASSERT_EQ(Put(dispatch, 340, CComVariant(LONG(4))), S_OK);
    EXPECT_EQ(TextOf(-997, 2), L"");
    EXPECT_EQ(TextOf(-999, 1), L"minus");
}

TEST_F(RowHeaderColumnsTest, WorkbookBufferKeepsTheHeaderColumns)
{
    SetUpTreeColumns();
    Call(dispatch, 269, {CComVariant(LONG(-998)), CComVariant(LONG(9)), CComVariant(L"noted")});
    control->Book().SetCellNote(0, -998, 9, L"a note");
    std::vector<std::uint8_t> bytes = WorkbookFile::Save(control->Book());

    Workbook loaded;
    loaded.SheetAt(0).RowHeaderCols().SetCount(7);
    std::wstring error;
    ASSERT_EQ(WorkbookFile::Load(bytes, loaded, &error), WorkbookLoad::Loaded) << error;
    const Sheet& sheet = loaded.SheetAt(0);
    const Sheet& saved = control->Book().SheetAt(0);
    EXPECT_EQ(sheet.RowHeaderCols().Count(), 4);
    for (std::int32_t col = -999; col <= -997; ++col)
        EXPECT_EQ(*sheet.FindColumn(col), *saved.FindColumn(col)) << col;
    for (std::int32_t col = -999; col <= -997; ++col)
        for (std::int32_t row : {0, 1, 2, 3, 4, 5, 9, saved.MaxRows()}) {
            EXPECT_EQ(loaded.TextAt(0, col, row), control->Book().TextAt(0, col, row)) << col << "," << row;
            EXPECT_EQ(loaded.StyleAt(0, col, row), control->Book().StyleAt(0, col, row)) << col << "," << row;
        }
    ASSERT_NE(sheet.Find(-998, 9), nullptr);
    EXPECT_EQ(sheet.Find(-998, 9)->Note(), L"a note");
    // Saved again, the bytes are the same.
    EXPECT_EQ(WorkbookFile::Save(loaded), bytes);

    // A sheet with only the row numbers writes no record for them and loads back with one column.
    Workbook plain;
    Workbook reloaded;
    reloaded.SheetAt(0).RowHeaderCols().SetCount(3);
    ASSERT_EQ(WorkbookFile::Load(WorkbookFile::Save(plain), reloaded, &error), WorkbookLoad::Loaded);
    EXPECT_EQ(reloaded.SheetAt(0).RowHeaderCols().Count(), 1);
}

TEST_F(RowHeaderColumnsTest, BufferWithAFormulaInAHeaderCellIsRefused)
{
    Workbook bad;
    bad.SheetAt(0).RowHeaderCols().SetCount(2);
    std::wstring error;
    ASSERT_TRUE(bad.SetCellFormula(0, 1, 1, L"1+1", &error));
    // Only a damaged file can carry one: move a formula cell's content into the header column.
    bad.SheetAt(0).RowHeaderCols().At(-999, 1) = *bad.SheetAt(0).Find(1, 1);
    std::vector<std::uint8_t> bytes = WorkbookFile::Save(bad);

    Workbook open;
    open.SetCellValue(0, 1, 1, CellValue::FromText(L"keep me"));
    std::vector<std::uint8_t> before = WorkbookFile::Save(open);
    EXPECT_EQ(WorkbookFile::Load(bytes, open, &error), WorkbookLoad::Damaged);
    EXPECT_NE(error.find(L"row-header"), std::wstring::npos) << error;
    EXPECT_EQ(WorkbookFile::Save(open), before);
}

} // namespace
} // namespace rux::spread
