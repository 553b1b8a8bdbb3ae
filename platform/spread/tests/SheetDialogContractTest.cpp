// What the Excel imports, the sheet commands and their dialogs take from the
// control: workbook listing and loading by handle, moving and naming sheets,
// whole-row and whole-column selections, formats set on a block, row and
// column insertion and deletion, cell values as text or date, and the block
// text of a header row.

#include "platform/spread/control/tests/SpreadDispatch.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/SafeArray.h"
#include "platform/spread/control/SpreadControl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace rux::spread {
namespace {

using namespace testing;

// Drives a SpreadControl purely by dispatch id and checks what a caller gets back, with results
// returned through by-reference variants. Most calls act on the addressed sheet (405) and on the
// cell or block set by 22, 102, 23 and 103, so a test sets the address first and the value after
// it. The fixture gives each test a fresh control and a temporary folder, and a second control
// writes the workbook files that the first one lists and loads.
CComVariant ByRef(VARIANT* target)
{
    CComVariant reference;
    reference.vt = VT_BYREF | VT_VARIANT;
    // The reference only borrows the target, which must stay alive until the call has returned.
    reference.pvarVal = target;
    return reference;
}

class SheetDialogContractTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = MakeComObject<SpreadControl>();
        ASSERT_TRUE(control);
        sheet = control.p;
        std::string pattern = (std::filesystem::temp_directory_path() / "rux-contract-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so the folder path is taken from
        // the pattern only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Sets the column and then the row that the property calls after it refer to. With block mode
    // on, this is the first corner of the block.
    void Address(LONG col, LONG row)
    {
        Put(sheet, 22, CComVariant(int(col)));
        Put(sheet, 102, CComVariant(int(row)));
    }
    void SetText(LONG col, LONG row, const wchar_t* text)
    {
        Call(sheet, 269, {CComVariant(int(col)), CComVariant(int(row)), CComVariant(text)});
    }
    // Returns the cell through the variant that call 252 fills. The answer of the call itself is
    // dropped, so a call that writes nothing shows up as an empty value.
    CComVariant Value(LONG col, LONG row)
    {
        CComVariant value;
        Call(sheet, 252, {CComVariant(int(col)), CComVariant(int(row)), ByRef(&value)});
        return value;
    }
    // A workbook of the given sheets, written by the control, each with its name in A1.
    std::filesystem::path Workbook(int sheets)
    {
        // A separate control writes the file, so the control under test keeps its own sheets and
        // has seen nothing of the content.
        CComPtr<SpreadControl> writer = MakeComObject<SpreadControl>();
        Put(writer.p, 386, CComVariant(short(sheets)));
        for (int page = 1; page <= sheets; ++page) {
            // Sheets are numbered from 1 here, and the name and text that follow go to the sheet
            // selected by this call.
            Put(writer.p, 405, CComVariant(short(page)));
            const std::wstring name = L"Sheet " + std::to_wstring(page);
            Put(writer.p, 385, CComVariant(name.c_str()));
            Call(writer.p, 269, {CComVariant(1), CComVariant(1), CComVariant(name.c_str())});
        }
        const std::filesystem::path file = folder / ("book" + std::to_string(sheets) + ".xlsx");
        EXPECT_NE(0, AsLong(Call(writer.p, 509, {CComVariant(file.wstring().c_str()), CComVariant(L"")})));
        return file;
    }
    // 308 with an array of 50 names: the answer, the count and the handle.
    LONG List(const std::filesystem::path& file, std::vector<std::wstring>* names, short* count, short* handle)
    {
        CComVariant array;
        // With this type the variant owns the array and destroys it when it goes out of scope, so
        // there is no separate destroy call.
        array.vt = VT_ARRAY | VT_BSTR;
        array.parray = SafeArrayCreateVector(VT_BSTR, 0, 50);
        // Both results start at 0, so a refused listing that writes nothing reads as no sheets and
        // no handle.
        CComVariant counted(short(0));
        CComVariant handed(short(0));
        const LONG answer = AsLong(Call(sheet, 308,
                                        {CComVariant(file.wstring().c_str()), ByRef(&array), ByRef(&counted),
                                         CComVariant(L""), ByRef(&handed), CComVariant(true)}));
        *count = static_cast<short>(AsLong(counted));
        *handle = static_cast<short>(AsLong(handed));
        // All 50 elements are appended, including the unfilled ones as empty strings. The vector
        // is not cleared first, so a caller that uses it again must do that.
        for (LONG i = 0; i < 50; ++i) {
            BSTR name = nullptr;
            SafeArrayGetElement(array.parray, &i, &name);
            names->push_back(name != nullptr ? name : L"");
            // SafeArrayGetElement hands out a copy of the string, which the caller has to free.
            SysFreeString(name);
        }
        return answer;
    }

    CComPtr<SpreadControl> control;
    // A plain pointer into the object that control owns; it is valid as long as control is.
    IDispatch* sheet = nullptr;
    std::filesystem::path folder;
};

TEST_F(SheetDialogContractTest, WorkbooksAreListedIntoTheCallersArrayAndLoadedByHandle)
{
    const std::filesystem::path book = Workbook(3);
    const std::filesystem::path text = folder / "notes.xlsx";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // control looks at it. Its extension is that of a workbook, so only its content can give it
    // away.
    std::ofstream(text) << "no workbook";
    EXPECT_EQ(AsLong(Call(sheet, 307, {CComVariant(book.wstring().c_str())})), 1);
    EXPECT_EQ(AsLong(Call(sheet, 307, {CComVariant(text.wstring().c_str())})), 0);

    std::vector<std::wstring> names;
    short count = 0;
    short handle = 0;
    ASSERT_NE(List(book, &names, &count, &handle), 0);
    EXPECT_EQ(count, 3);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(names[0], L"Sheet 1");
    EXPECT_EQ(names[2], L"Sheet 3");
    EXPECT_EQ(names[3], L"");
    std::vector<std::wstring> ignored;
    EXPECT_EQ(List(text, &ignored, &count, &handle), 0);

    // 309 loads into the addressed sheet; a sheet number outside the list answers FALSE, and the call succeeds.
    short listed = 0;
    names.clear();
    // The refused listing above has overwritten count and handle, so the book is listed again for
    // a handle to load from.
    ASSERT_NE(List(book, &names, &count, &listed), 0);
    Put(sheet, 386, CComVariant(short(2)));
    Put(sheet, 405, CComVariant(short(2)));
    CComVariant loaded;
    // Invoke is used here because the status of the call and its answer are checked apart. Sheet
    // numbers in the list start at 0: number 1 is Sheet 2, although it lands in the control's
    // sheet 2, which is counted from 1.
    ASSERT_EQ(Invoke(sheet, 309, DISPATCH_METHOD, {CComVariant(listed), CComVariant(1)}, &loaded), S_OK);
    EXPECT_NE(AsLong(loaded), 0);
    EXPECT_EQ(AsText(Value(1, 1)), L"Sheet 2");
    ASSERT_EQ(Invoke(sheet, 309, DISPATCH_METHOD, {CComVariant(listed), CComVariant(-1)}, &loaded), S_OK);
    EXPECT_EQ(AsLong(loaded), 0);

    // 508 makes the whole workbook the control's.
    EXPECT_NE(AsLong(Call(sheet, 508, {CComVariant(book.wstring().c_str()), CComVariant(L"")})), 0);
    // The control had two sheets until now, so 3 shows that the count came from the file.
    EXPECT_EQ(AsLong(Get(sheet, 386)), 3);
    Put(sheet, 405, CComVariant(short(3)));
    EXPECT_EQ(AsText(Get(sheet, 385)), L"Sheet 3");
}

TEST_F(SheetDialogContractTest, AWorkbookOfMoreSheetsThanTheArrayFillsTheArrayAndCountsThemAll)
{
    std::vector<std::wstring> names;
    short count = 0;
    short handle = 0;
    // The count may exceed the array: 60 sheets are reported while 50 names fit, the last one
    // being Sheet 50 at index 49.
    ASSERT_NE(List(Workbook(60), &names, &count, &handle), 0);
    EXPECT_EQ(count, 60);
    ASSERT_EQ(names.size(), 50u);
    EXPECT_EQ(names[49], L"Sheet 50");
    // A sheet past the array still loads by its number.
    EXPECT_NE(AsLong(Call(sheet, 309, {CComVariant(handle), CComVariant(55)})), 0);
    EXPECT_EQ(AsText(Value(1, 1)), L"Sheet 56");
}

TEST_F(SheetDialogContractTest, SheetsMoveToTheFrontAndBackKeepingTheirNames)
{
    Put(sheet, 386, CComVariant(short(4)));
    for (int page = 1; page <= 4; ++page) {
        Put(sheet, 405, CComVariant(short(page)));
        Put(sheet, 385, CComVariant((L"P" + std::to_wstring(page)).c_str()));
    }
    // The arguments are the first sheet, how many sheets, and the sheet they go in front of. This
    // gives P3, P1, P2, P4.
    EXPECT_NE(AsLong(Call(sheet, 512, {CComVariant(3), CComVariant(1), CComVariant(1)})), 0);
    Put(sheet, 405, CComVariant(short(1)));
    EXPECT_EQ(AsText(Get(sheet, 385)), L"P3");
    // The target is counted before the sheet is taken out: position 4 is P4, so P3 lands in front
    // of it and the first order is back.
    EXPECT_NE(AsLong(Call(sheet, 512, {CComVariant(1), CComVariant(1), CComVariant(4)})), 0);
    for (int page = 1; page <= 4; ++page) {
        Put(sheet, 405, CComVariant(short(page)));
        EXPECT_EQ(AsText(Get(sheet, 385)), L"P" + std::to_wstring(page));
    }
}

TEST_F(SheetDialogContractTest, WholeRowsAndColumnsReportMinusOneAndTheActiveCellStaysACell)
{
    // The active cell is set before the selection, which gives the later reads of ids 2 and 3 a
    // known column 2 and row 3.
    Call(sheet, 480, {CComVariant(2), CComVariant(3)});
    // A column of -1 at both ends selects whole rows, here 3 to 5.
    Call(sheet, 482, {CComVariant(-1), CComVariant(3), CComVariant(-1), CComVariant(5)});
    EXPECT_EQ(AsLong(Get(sheet, 112)), -1);
    EXPECT_EQ(AsLong(Get(sheet, 114)), 3);
    EXPECT_EQ(AsLong(Get(sheet, 115)), 5);
    EXPECT_EQ(AsLong(Get(sheet, 2)), 2); // the active column is never -1: the selection says rows
    EXPECT_EQ(AsLong(Get(sheet, 3)), 3);
}

TEST_F(SheetDialogContractTest, BlockFormatsCellTypesAndAlignment)
{
    for (LONG row = 1; row <= 3; ++row)
        for (LONG col = 1; col <= 3; ++col)
            SetText(col, row, L"x");
    // Block mode goes on before the format is set and off again before reading, so that the reads
    // answer for a single cell. The block is A1:B2: the cell at column 2, row 2 has the format,
    // its neighbour in column 3 does not.
    Put(sheet, 12, CComVariant(true));
    Address(1, 1);
    Put(sheet, 23, CComVariant(2));
    Put(sheet, 103, CComVariant(2));
    Put(sheet, 207, CComVariant(true));
    Put(sheet, 12, CComVariant(false));
    Address(2, 2);
    EXPECT_NE(AsLong(Get(sheet, 207)), 0);
    Address(3, 2);
    EXPECT_EQ(AsLong(Get(sheet, 207)), 0);

    // A new date cell has the default format 99; alignment and decimals are kept per cell.
    Address(1, 3);
    Put(sheet, 18, CComVariant(0));
    EXPECT_EQ(AsLong(Get(sheet, 151)), 99);
    Put(sheet, 151, CComVariant(2));
    EXPECT_EQ(AsLong(Get(sheet, 151)), 2);
    Put(sheet, 168, CComVariant(1));
    EXPECT_EQ(AsLong(Get(sheet, 168)), 1);
    Address(2, 3);
    // The type is set before the decimals, and the type is read back last to show that setting
    // decimals leaves it alone.
    Put(sheet, 18, CComVariant(13));
    Put(sheet, 365, CComVariant(short(3)));
    EXPECT_EQ(AsLong(Get(sheet, 365)), 3);
    EXPECT_EQ(AsLong(Get(sheet, 18)), 13);
}

TEST_F(SheetDialogContractTest, RowsAndColumnsGoInAndOut)
{
    for (LONG row = 1; row <= 6; ++row)
        SetText(1, row, std::to_wstring(row).c_str());
    SetText(2, 1, L"b");
    // Removes three rows from row 3 on, so the text of row 6 moves up to row 3.
    Call(sheet, 471, {CComVariant(3), CComVariant(3)});
    EXPECT_EQ(AsText(Value(1, 3)), L"6");
    // Inserts one row before row 2, which leaves row 2 empty and moves its old text to row 3.
    Call(sheet, 476, {CComVariant(2), CComVariant(1)});
    EXPECT_EQ(AsText(Value(1, 2)), L"");
    EXPECT_EQ(AsText(Value(1, 3)), L"2");
    // Inserts one column before column 1, so the numbers go to column 2 and the text b from column
    // 2 to column 3.
    Call(sheet, 475, {CComVariant(1), CComVariant(1)});
    EXPECT_EQ(AsText(Value(2, 1)), L"1");
    // Removes columns 1 and 2, numbers included, and b comes back from column 3 to column 1.
    Call(sheet, 470, {CComVariant(1), CComVariant(2)});
    EXPECT_EQ(AsText(Value(1, 1)), L"b");
}

TEST_F(SheetDialogContractTest, CellValuesAsTextOrDateAndTheHeaderRowsBlockText)
{
    SetText(1, 1, L"50%");
    Address(1, 1);
    // The type changes after the text is in the cell, and the text must come back as typed rather
    // than as 0.5.
    Put(sheet, 18, CComVariant(5));
    EXPECT_EQ(AsText(Value(1, 1)), L"50%");
    Address(2, 1);
    Put(sheet, 18, CComVariant(0));
    // A date goes in as VT_DATE and must come out with that type too, not as a plain number or a
    // formatted text.
    Call(sheet, 269, {CComVariant(2), CComVariant(1), CComVariant(46100.0, VT_DATE)});
    const CComVariant date = Value(2, 1);
    EXPECT_EQ(date.vt, VT_DATE);
    EXPECT_DOUBLE_EQ(date.date, 46100.0);

    Put(sheet, 22, CComVariant(1));
    Put(sheet, 23, CComVariant(2));
    Put(sheet, 102, CComVariant(0));
    Put(sheet, 103, CComVariant(0));
    // The block is row 0, columns 1 and 2, and the tab separates its cells. Block mode was not
    // turned on in this test, so the block text follows the two corners by themselves.
    Put(sheet, 20, CComVariant(L"Name\tReference"));
    EXPECT_EQ(AsText(Value(1, 0)), L"Name");
    EXPECT_EQ(AsText(Value(2, 0)), L"Reference");
}

} // namespace
} // namespace rux::spread
