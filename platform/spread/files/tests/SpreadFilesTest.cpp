// Files through the control: the workbook file, Excel export and import, hostile Excel files and HTML.

#include "platform/spread/control/tests/SpreadDispatch.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/SafeArray.h"
#include "platform/spread/control/SpreadControl.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace rux::spread {
namespace {

using namespace testing;

// A file that cannot be opened gives an empty vector rather than an error, so a comparison with
// expected bytes fails instead.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream closes on return, so the control can open the file
// straight afterwards.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A zip archive of stored entries, written by hand so tests can put in what no writer would.
class RawZip {
public:
    // declaredSize replaces the true uncompressed size in the headers when not zero.
    void Add(const std::string& name, const std::string& content, std::uint32_t declaredSize = 0)
    {
        // The checksum is taken from the real content even when a false size is declared, so the
        // size is the only thing wrong with such an entry.
        auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
        std::uint32_t size = declaredSize != 0 ? declaredSize : static_cast<std::uint32_t>(content.size());
        // Taken before the local header is appended, since the directory entry must point at that
        // header. The first entry has offset 0.
        std::uint32_t offset = static_cast<std::uint32_t>(bytes_.size());
        Header(bytes_, 0x04034b50, false, name, crc, static_cast<std::uint32_t>(content.size()), size, 0);
        bytes_.insert(bytes_.end(), content.begin(), content.end());
        Header(central_, 0x02014b50, true, name, crc, static_cast<std::uint32_t>(content.size()), size, offset);
        ++count_;
    }

    std::vector<std::uint8_t> Finish()
    {
        // Works on a copy, so the collected entries stay as they are. The result is the local
        // entries, then the directory, then the end record that tells a reader where the directory
        // starts.
        std::vector<std::uint8_t> archive = bytes_;
        auto directoryOffset = static_cast<std::uint32_t>(archive.size());
        archive.insert(archive.end(), central_.begin(), central_.end());
        Put32(archive, 0x06054b50);
        Put16(archive, 0);
        Put16(archive, 0);
        // The count goes in twice: entries on this disk and entries in total, which are the same
        // for a single-disk archive.
        Put16(archive, count_);
        Put16(archive, count_);
        Put32(archive, static_cast<std::uint32_t>(central_.size()));
        Put32(archive, directoryOffset);
        Put16(archive, 0);
        return archive;
    }

private:
    // Zip fields are little-endian: 0x1234 goes out as 34 12. Put32 relies on this and writes its
    // low half first, so 0x04034b50 starts the header with the bytes 50 4B 03 04.
    static void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
    {
        out.push_back(v & 0xFF);
        out.push_back(v >> 8);
    }
    static void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        Put16(out, v & 0xFFFF);
        Put16(out, v >> 16);
    }
    // Writes a local or a directory header, which share the fields from the needed version to the
    // extra length. A directory header has one more version in front and, before the name, the
    // comment length, disk, attributes and offset. The offset is ignored for a local header, so
    // Add passes 0.
    static void Header(std::vector<std::uint8_t>& out, std::uint32_t signature, bool central, const std::string& name,
                       std::uint32_t crc, std::uint32_t compressed, std::uint32_t size, std::uint32_t offset)
    {
        Put32(out, signature);
        if (central)
            Put16(out, 20);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, 0); // stored
        Put16(out, 0);
        Put16(out, 0);
        Put32(out, crc);
        Put32(out, compressed);
        Put32(out, size);
        Put16(out, static_cast<std::uint16_t>(name.size()));
        Put16(out, 0);
        if (central) {
            Put16(out, 0);
            Put16(out, 0);
            Put16(out, 0);
            Put32(out, 0);
            Put32(out, offset);
        }
        out.insert(out.end(), name.begin(), name.end());
    }

    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint8_t> central_;
    std::uint16_t count_ = 0;
};

// Fits together with the next two constants: rId1 here is looked up in the relations, whose target
// resolves from "xl/" to the part holding kSheetXml.
const char* kWorkbookXml = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                           "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const char* kRelationsXml = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
// The text is inline and the number has no style, so a package with this sheet needs neither a
// shared strings part nor a styles part.
const char* kSheetXml =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>hello</t></is></c><c r=\"B1\"><v>7</v></c></row>"
    "</sheetData></worksheet>";

// Gives each test a new control and a folder of its own, which TearDown deletes with all the files
// in it. Fill makes the workbook that the saving and export tests share.
class SpreadFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = MakeComObject<SpreadControl>();
        // A borrowed pointer without a reference of its own; it stays valid as long as control
        // holds the object.
        dispatch = control.p;
        // The process id and the test name keep runs at the same time, and tests within one run,
        // out of each other's files.
        folder =
            std::filesystem::temp_directory_path() / ("spreadfiles-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Leaves two sheets. "Costs" has a text with markup characters in A1, 1250.5 in B1, the
    // formula B1*2 in B2, which gives 2501, and a date of 45000 in C1; "Notes" has a text in A3.
    // Cells are given as column, then row. The last line goes back to the first sheet, where the
    // tests carry on. Sheets count from 1 in these calls but from 0 in Book().
    void Fill()
    {
        Put(dispatch, 386, CComVariant(2));
        Put(dispatch, 405, CComVariant(short(1)));
        Put(dispatch, 385, CComVariant(L"Costs"));
        Call(dispatch, 269, {CComVariant(1), CComVariant(1), CComVariant(L"Rent & <heat>")});
        Call(dispatch, 269, {CComVariant(2), CComVariant(1), CComVariant(1250.5)});
        Call(dispatch, 269, {CComVariant(2), CComVariant(2), CComVariant(L"=B1*2")});
        Put(dispatch, 22, CComVariant(3));
        Put(dispatch, 102, CComVariant(1));
        Put(dispatch, 18, CComVariant(0));
        Put(dispatch, 151, CComVariant(3));
        Call(dispatch, 269, {CComVariant(3), CComVariant(1), CComVariant(45000.0, VT_DATE)});
        Put(dispatch, 405, CComVariant(short(2)));
        Put(dispatch, 385, CComVariant(L"Notes"));
        Call(dispatch, 269, {CComVariant(1), CComVariant(3), CComVariant(L"second sheet")});
        Put(dispatch, 405, CComVariant(short(1)));
    }

    std::wstring Path(const char* name) { return (folder / name).wstring(); }

    CComPtr<SpreadControl> control;
    IDispatch* dispatch = nullptr;
    std::filesystem::path folder;
};

TEST_F(SpreadFilesTest, WorkbookFileRoundTripsAndRefusesDamage)
{
    Fill();
    EXPECT_EQ(Call(dispatch, 260, {CComVariant(Path("book.ss7").c_str()), CComVariant(false)}).boolVal, VARIANT_TRUE);
    // Loading into a second control shows that the contents come from the file and not from what
    // the first control still holds.
    CComPtr<SpreadControl> other = MakeComObject<SpreadControl>();
    EXPECT_EQ(Call(other.p, 256, {CComVariant(Path("book.ss7").c_str())}).boolVal, VARIANT_TRUE);
    EXPECT_EQ(AsLong(Get(other.p, 381)), 2);
    EXPECT_EQ(other->Book().TextAt(0, 2, 2), L"2501");
    EXPECT_EQ(other->Book().SheetAt(1).Name(), L"Notes");

    std::vector<std::uint8_t> damaged = ReadBytes(folder / "book.ss7");
    // XOR with a value other than zero is sure to change the byte, and the length stays the same,
    // so the load has to notice the damage from the contents.
    damaged[damaged.size() / 2] ^= 0x55;
    WriteBytes(folder / "damaged.ss7", damaged);
    EXPECT_EQ(Call(other.p, 256, {CComVariant(Path("damaged.ss7").c_str())}).boolVal, VARIANT_FALSE);
    // A refused load must leave the workbook loaded before it in place, so the formula result from
    // book.ss7 is still there.
    EXPECT_EQ(other->Book().TextAt(0, 2, 2), L"2501");
    EXPECT_EQ(Call(other.p, 256, {CComVariant(Path("missing.ss7").c_str())}).boolVal, VARIANT_FALSE);
}

TEST_F(SpreadFilesTest, ForeignWorkbookBytesAreKeptUntilTheSheetsAreEdited)
{
    std::vector<std::uint8_t> foreign = {0xD0, 0xCF, 0x11, 0xE0, 'o', 't', 'h', 'e', 'r', 0, 1, 2};
    WriteBytes(folder / "foreign.ss7", foreign);
    // The load reports failure, yet the control holds on to the bytes: property 600 turns true,
    // and saving writes them back exactly as they were.
    EXPECT_EQ(Call(dispatch, 256, {CComVariant(Path("foreign.ss7").c_str())}).boolVal, VARIANT_FALSE);
    EXPECT_EQ(Get(dispatch, 600).boolVal, VARIANT_TRUE);
    Call(dispatch, 260, {CComVariant(Path("again.ss7").c_str()), CComVariant(false)});
    EXPECT_EQ(ReadBytes(folder / "again.ss7"), foreign);
    // One cell write is enough to drop the held bytes. Property 600 turns false, and the next save
    // writes the control's own workbook over again.ss7.
    Call(dispatch, 269, {CComVariant(1), CComVariant(1), CComVariant(L"edited")});
    EXPECT_EQ(Get(dispatch, 600).boolVal, VARIANT_FALSE);
    Call(dispatch, 260, {CComVariant(Path("again.ss7").c_str()), CComVariant(false)});
    EXPECT_NE(ReadBytes(folder / "again.ss7"), foreign);
}

TEST_F(SpreadFilesTest, ExcelExportReadsBackThroughTheImportCalls)
{
    Fill();
    EXPECT_EQ(Call(dispatch, 509, {CComVariant(Path("book.xlsx").c_str()), CComVariant(L"")}).boolVal, VARIANT_TRUE);
    EXPECT_EQ(AsLong(Call(dispatch, 307, {CComVariant(Path("book.xlsx").c_str())})), 1);

    SAFEARRAY* names = SafeArrayCreateVector(VT_BSTR, 0, 50);
    CComVariant array;
    // From here the variant owns the safe array and destroys it at the end of the test, so there
    // is no separate SafeArrayDestroy.
    array.vt = VT_ARRAY | VT_BSTR;
    array.parray = names;
    // Passed by reference, so the control fills the caller's own array.
    CComVariant arrayRef;
    arrayRef.vt = VT_VARIANT | VT_BYREF;
    arrayRef.pvarVal = &array;
    // The control writes through pointers to these two locals, so they have to outlive the call.
    // The handle it returns stands for the opened file in the later calls to 309.
    short count = 0;
    short handle = 0;
    CComVariant countRef;
    countRef.vt = VT_I2 | VT_BYREF;
    countRef.piVal = &count;
    CComVariant handleRef;
    handleRef.vt = VT_I2 | VT_BYREF;
    handleRef.piVal = &handle;
    EXPECT_EQ(Call(dispatch, 308,
                   {CComVariant(Path("book.xlsx").c_str()), arrayRef, countRef, CComVariant(L""), handleRef,
                    CComVariant(true)})
                  .boolVal,
              VARIANT_TRUE);
    countRef.vt = VT_EMPTY;
    handleRef.vt = VT_EMPTY;
    arrayRef.vt = VT_EMPTY;
    // Asserted rather than expected, because the code below reads the second element.
    ASSERT_EQ(count, 2);
    BSTR second = nullptr;
    // The array's lower bound is 0, so index 1 is the second sheet name.
    LONG index = 1;
    SafeArrayGetElement(array.parray, &index, &second);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::wstring(second), L"Notes");
    // SafeArrayGetElement hands out a copy of the string, which the caller has to free; the array
    // keeps its own.
    SysFreeString(second);

    CComPtr<SpreadControl> other = MakeComObject<SpreadControl>();
    // Adds a third sheet and makes it current, so the import lands there and leaves the two filled
    // sheets alone. It is sheet 3 for the calls and index 2 for Book().
    Put(dispatch, 386, CComVariant(3));
    Put(dispatch, 405, CComVariant(short(3)));
    // Sheets of the opened file count from 0, so this imports "Costs".
    EXPECT_EQ(Call(dispatch, 309, {CComVariant(handle), CComVariant(0)}).boolVal, VARIANT_TRUE);
    EXPECT_EQ(control->Book().TextAt(2, 1, 1), L"Rent & <heat>");
    EXPECT_EQ(control->Book().TextAt(2, 2, 2), L"2501");
    // The text 2501 alone could come from a stored result; this shows that the formula itself came
    // through. It is kept without its leading equals sign.
    EXPECT_EQ(control->Book().SheetAt(2).Find(2, 2)->Formula(), L"B1*2");
    EXPECT_EQ(control->Book().StyleAt(2, 3, 1).Type(), CellType::Date);
    EXPECT_EQ(control->Book().ValueAt(2, 3, 1).number, 45000.0);
    // An index below the first sheet has to be refused even though the handle is valid.
    EXPECT_EQ(Call(dispatch, 309, {CComVariant(handle), CComVariant(-1)}).boolVal, VARIANT_FALSE);

    // Call 508 brings in the whole file: the new control ends up with both sheets, their names and
    // their cells.
    EXPECT_EQ(Call(other.p, 508, {CComVariant(Path("book.xlsx").c_str()), CComVariant(L"")}).boolVal, VARIANT_TRUE);
    EXPECT_EQ(other->Book().SheetCount(), 2);
    EXPECT_EQ(other->Book().SheetAt(1).Name(), L"Notes");
    EXPECT_EQ(other->Book().TextAt(1, 1, 3), L"second sheet");

    // A single sheet by name.
    EXPECT_EQ(
        Call(dispatch, 310, {CComVariant(Path("one.xlsx").c_str()), CComVariant(L"Notes"), CComVariant(L"")}).boolVal,
        VARIANT_TRUE);
    EXPECT_EQ(Call(dispatch, 310, {CComVariant(Path("none.xlsx").c_str()), CComVariant(L"Nowhere"), CComVariant(L"")})
                  .boolVal,
              VARIANT_FALSE);
    // The failed export must not leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(folder / "none.xlsx"));
}

// Each refused file must fail both the check (307) and the import (508) and leave the open
// workbook alone. Several archives are the good one with a single change, so their refusal can be
// put down to that change.
TEST_F(SpreadFilesTest, HostileOrBrokenExcelFilesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Built from the same parts as the refused archives but imported last, to show that these
    // parts are accepted when nothing is wrong with them.
    RawZip good;
    good.Add("xl/workbook.xml", kWorkbookXml);
    good.Add("xl/_rels/workbook.xml.rels", kRelationsXml);
    good.Add("xl/worksheets/sheet1.xml", kSheetXml);
    RawZip traversal;
    traversal.Add("xl/workbook.xml", kWorkbookXml);
    traversal.Add("xl/_rels/workbook.xml.rels", kRelationsXml);
    traversal.Add("xl/worksheets/sheet1.xml", kSheetXml);
    traversal.Add("../../outside.xml", "<x/>");
    RawZip huge;
    // Both headers of this entry declare 4294967280 bytes while the stored content is short. A
    // reader that reserved memory by the declared size would ask for almost 4 GiB.
    huge.Add("xl/workbook.xml", kWorkbookXml, 0xFFFFFFF0u);
    huge.Add("xl/_rels/workbook.xml.rels", kRelationsXml);
    huge.Add("xl/worksheets/sheet1.xml", kSheetXml);
    RawZip escapingPart;
    escapingPart.Add("xl/workbook.xml", kWorkbookXml);
    // Three steps up from "xl/" lead above the package root, so the target cannot name any part of
    // the archive.
    escapingPart.Add("xl/_rels/workbook.xml.rels",
                     "<Relationships><Relationship Id=\"rId1\" Target=\"../../../etc/passwd\"/></Relationships>");
    RawZip badXml;
    badXml.Add("xl/workbook.xml", "<workbook><sheets>");
    badXml.Add("xl/_rels/workbook.xml.rels", kRelationsXml);
    // Entities that expand to gigabytes from a few hundred bytes.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"lollollollollollollollollollol\">";
    // Each of the nine entities b to j names the one before it ten times, so the single &j; in the
    // cell stands for 10^9 copies of a.
    for (char level = 'b'; level <= 'j'; ++level) {
        laughs += std::string("<!ENTITY ") + level + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += std::string("&") + static_cast<char>(level - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
              "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&j;</t></is></c></row></sheetData></worksheet>";
    RawZip expanding;
    expanding.Add("xl/workbook.xml", kWorkbookXml);
    expanding.Add("xl/_rels/workbook.xml.rels", kRelationsXml);
    expanding.Add("xl/worksheets/sheet1.xml", laughs);

    // One sheet part listed many times, and more sheets than a workbook may list.
    std::string repeated =
        "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    // All 50 sheets share rId1, so a small file would have the same part read 50 times.
    for (int i = 0; i < 50; ++i)
        repeated += "<sheet name=\"S" + std::to_string(i) + "\" r:id=\"rId1\"/>";
    repeated += "</sheets></workbook>";
    RawZip repeatedPart;
    repeatedPart.Add("xl/workbook.xml", repeated);
    repeatedPart.Add("xl/_rels/workbook.xml.rels", kRelationsXml);
    repeatedPart.Add("xl/worksheets/sheet1.xml", kSheetXml);
    std::string many =
        "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    std::string manyRelations = "<Relationships>";
    // Here each sheet has an id of its own, rId0 to rId1099, and each id has a relationship, so no
    // lookup fails for want of an entry.
    for (int i = 0; i < 1100; ++i) {
        many += "<sheet name=\"S" + std::to_string(i) + "\" r:id=\"rId" + std::to_string(i) + "\"/>";
        manyRelations += "<Relationship Id=\"rId" + std::to_string(i) + "\" Target=\"worksheets/sheet1.xml\"/>";
    }
    many += "</sheets></workbook>";
    manyRelations += "</Relationships>";
    RawZip manySheets;
    manySheets.Add("xl/workbook.xml", many);
    manySheets.Add("xl/_rels/workbook.xml.rels", manyRelations);
    manySheets.Add("xl/worksheets/sheet1.xml", kSheetXml);

    Case cases[] = {
        {"one sheet part listed many times", repeatedPart.Finish()},
        {"more sheets than a workbook may list", manySheets.Finish()},
        {"traversal entry name", traversal.Finish()},
        {"huge declared size", huge.Finish()},
        {"sheet part outside the package", escapingPart.Finish()},
        {"broken XML", badXml.Finish()},
        {"expanding entities", expanding.Finish()},
        {"not a zip", {'P', 'K', 3, 4, 0, 0}},
        {"text file", {'h', 'e', 'l', 'l', 'o', 0, 0, 0}},
        {"broken .xls", {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0, 0, 0, 0, 0, 0, 0, 0, 0x3E, 0, 3, 0}},
    };
    // A marker in A1: if a refused import changed or cleared the sheet, the text check in the loop
    // would show it.
    Call(dispatch, 269, {CComVariant(1), CComVariant(1), CComVariant(L"kept")});
    for (const Case& item : cases) {
        // The same file is overwritten for each case, so the case's description is added to the
        // messages to tell which one failed.
        WriteBytes(folder / "hostile.xlsx", item.bytes);
        EXPECT_EQ(AsLong(Call(dispatch, 307, {CComVariant(Path("hostile.xlsx").c_str())})), 0) << item.what;
        EXPECT_EQ(Call(dispatch, 508, {CComVariant(Path("hostile.xlsx").c_str()), CComVariant(L"")}).boolVal,
                  VARIANT_FALSE)
            << item.what;
        EXPECT_EQ(control->Book().TextAt(0, 1, 1), L"kept") << item.what;
    }
    // Had the entry been unpacked into the test folder, "../../" would have put it two levels up,
    // which is the path checked here.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path().parent_path() / "outside.xml"));

    // The same parts in a harmless archive read fine.
    WriteBytes(folder / "good.xlsx", good.Finish());
    EXPECT_EQ(Call(dispatch, 508, {CComVariant(Path("good.xlsx").c_str()), CComVariant(L"")}).boolVal, VARIANT_TRUE);
    // The marker text is gone and A1 holds the file's own text, so a successful import does
    // replace what was there.
    EXPECT_EQ(control->Book().TextAt(0, 1, 1), L"hello");
    EXPECT_EQ(control->Book().TextAt(0, 2, 1), L"7");
}

TEST_F(SpreadFilesTest, HtmlExportEscapesTexts)
{
    Fill();
    EXPECT_EQ(
        Call(dispatch, 303, {CComVariant(Path("book.html").c_str()), CComVariant(false), CComVariant(L"")}).boolVal,
        VARIANT_TRUE);
    std::vector<std::uint8_t> bytes = ReadBytes(folder / "book.html");
    std::string page(bytes.begin(), bytes.end());
    // The ampersand and both angle brackets of the cell text must come out as entities, or the
    // page would contain a heat element instead of the text.
    EXPECT_NE(page.find("Rent &amp; &lt;heat&gt;"), std::string::npos);
    EXPECT_NE(page.find("<h2>Notes</h2>"), std::string::npos);
    // The page shows the result of the formula, 1250.5 * 2.
    EXPECT_NE(page.find("2501"), std::string::npos);
}

} // namespace
} // namespace rux::spread
