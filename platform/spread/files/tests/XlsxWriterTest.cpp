// The .xlsx writer: texts XML cannot carry as they are, exact numbers, the
// package's parts and relationships, styles and line sizes, and failed exports.

#include "platform/spread/files/ExcelExchange.h"
#include "platform/xml/XmlDocument.h"
#include "platform/zip/ZipReader.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <set>

namespace rux::spread {
namespace {

using xml::XmlDocument;
using xml::XmlNode;

// Compares the name with its prefix, as in "r:id". A missing attribute gives an empty text, just
// like an attribute that is present but empty.
std::wstring AttributeNamed(const XmlNode& node, std::wstring_view qualifiedName)
{
    for (const auto& attribute : node.Attributes())
        if (attribute.name == qualifiedName)
            return attribute.value;
    return {};
}

// Because && stops early, nth is counted down only on children whose name matches, so other
// elements in between do not count. With nth = 1 the first match lowers it to 0 and the second is
// returned. If there is no such child, the result is an empty node, which tests as false.
XmlNode Child(const XmlNode& parent, std::wstring_view name, std::size_t nth = 0)
{
    for (const XmlNode& child : parent.ChildElements())
        if (child.LocalName() == name && nth-- == 0)
            return child;
    return {};
}

class XlsxWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name together give each test a folder of its own, even
        // when tests run side by side.
        folder =
            std::filesystem::temp_directory_path() / ("xlsxwriter-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        file = folder / "book.xlsx";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Takes sheet indexes counted from 0. ASSERT macros cannot be used in a function that returns
    // a value, so after a failure the session comes back possibly empty; callers check the number
    // of sheets or use at(), which throws.
    ExcelImportSession ExportAndRead(const std::vector<int>& sheets = {0})
    {
        std::wstring error;
        EXPECT_TRUE(ExportXlsx(book, sheets, file, &error)) << std::string(error.begin(), error.end());
        ExcelImportSession session;
        EXPECT_TRUE(ReadXlsx(file, &session, &error)) << std::string(error.begin(), error.end());
        return session;
    }

    // Parses a part of the written package.
    void Load(const std::string& name, XmlDocument& document)
    {
        zip::ZipReader zip;
        // A failed ASSERT leaves only this helper. The calling test goes on with the document it
        // passed in, and its own checks then fail.
        ASSERT_TRUE(zip.Open(file));
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(zip.ReadEntry(name, &bytes)) << name;
        EXPECT_TRUE(document.LoadBytes(bytes)) << name << " is not well-formed";
    }

    // Returns nullptr for a cell that the reader did not report, which lets tests check that a
    // cell was not written. The pointer refers into the sheet's list and is valid only while the
    // session lives.
    static const ImportedCell* At(const ImportedSheet& sheet, std::int32_t col, std::int32_t row)
    {
        for (const ImportedCell& cell : sheet.cells)
            if (cell.col == col && cell.row == row)
                return &cell;
        return nullptr;
    }

    // Interns the style and sets the flag together with the index. Tests call it before or after
    // giving the cell a value, so neither step may undo the other.
    void SetStyle(std::int32_t col, std::int32_t row, const CellStyle& style)
    {
        Cell& cell = book.SheetAt(0).At(col, row);
        cell.style = book.Styles().Intern(style);
        cell.flags |= Cell::HasStyle;
    }

    Workbook book;
    std::filesystem::path folder;
    std::filesystem::path file;
};

TEST_F(XlsxWriterTest, TextsWithCharactersXmlCannotCarryReadBackUnchanged)
{
    struct Case {
        std::wstring text;
        std::wstring readBack; // empty: the text itself
    };
    // XML 1.0 has no way to write most control characters or U+FFFE and U+FFFF, and a parser turns
    // a bare carriage return into a line feed. The package format spells such characters _xHHHH_.
    // A text that already looks like that must be escaped too, or _x0041_ would read back as "A".
    const Case cases[] = {
        {L"Rent & <heat> \"quoted\" 'single'", L""},
        {L"tab\there, line\nfeed, carriage\rreturn", L""},
        {std::wstring(L"nul\0bell\x07 escape\x1B unit\x1F", 22), L""},
        {L"_x0041_ stays literal, _x00 and _ too", L""},
        {L"outside the plane: \U0001F600 \U0001D11E", L""},
        {L"  leading and trailing  ", L""},
        {L"not characters: \xFFFE\xFFFF", L""},
        {std::wstring(L"lone surrogate: ") + wchar_t(0xD800), L"lone surrogate: \xFFFD"},
    };
    ASSERT_EQ(cases[2].text.size(), 22u);
    std::int32_t row = 1;
    for (const Case& item : cases)
        book.SetCellValue(0, 1, row++, CellValue::FromText(item.text));
    std::wstring error;
    // The condition 1 is true, so the result is the first text. The markup characters and the
    // _x0042_ therefore have to survive twice, in the formula and in its stored result.
    ASSERT_TRUE(book.SetCellFormula(0, 2, 1, L"IF(1,\"a<b & _x0042_\",\"\")", &error));
    book.SheetAt(0).SetName(L"Tom & \"Jerry\" <1>");

    ExcelImportSession session = ExportAndRead();
    ASSERT_EQ(session.sheets.size(), 1u);
    const ImportedSheet& sheet = session.sheets[0];
    EXPECT_EQ(sheet.name, L"Tom & \"Jerry\" <1>");
    row = 1;
    for (const Case& item : cases) {
        // No sheet here has captions in row 0, so the cells come back in the rows where they were
        // put.
        const ImportedCell* cell = At(sheet, 1, row++);
        ASSERT_NE(cell, nullptr) << row - 1;
        EXPECT_EQ(cell->value.text, item.readBack.empty() ? item.text : item.readBack) << "row " << row - 1;
    }
    const ImportedCell* formula = At(sheet, 2, 1);
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->formula, L"IF(1,\"a<b & _x0042_\",\"\")");
    EXPECT_EQ(formula->value.text, L"a<b & _x0042_");
}

TEST_F(XlsxWriterTest, ValuesReadBackExactly)
{
    // Among these are the smallest double above zero, the largest finite one and a whole number
    // beyond 2^53. They need enough digits to come back as the very same double, because the check
    // below allows no tolerance.
    const double numbers[] = {
        0.1,  1.0 / 3,  -2.5, 1e-300, 5e-324, std::numeric_limits<double>::max(), 123456789012345678.0,
        1e21, 45000.75, 0.0};
    std::int32_t row = 1;
    for (double number : numbers)
        book.SetCellValue(0, 1, row++, CellValue::FromNumber(number));
    book.SetCellValue(0, 2, 1, CellValue::FromBoolean(true));
    book.SetCellValue(0, 2, 2, CellValue::FromBoolean(false));
    book.SetCellValue(0, 2, 3, CellValue::FromError(FormulaError::DivideByZero));
    std::wstring error;
    ASSERT_TRUE(book.SetCellFormula(0, 3, 1, L"A1*3", &error));
    ASSERT_TRUE(book.SetCellFormula(0, 3, 2, L"1/0", &error));
    // The limit is raised to 70000 before that row is filled. The row lies beyond the 65536 rows
    // of an .xls sheet.
    book.SheetAt(0).SetMaxRows(70000);
    book.SetCellValue(0, 30, 70000, CellValue::FromNumber(7));

    ExcelImportSession session = ExportAndRead();
    const ImportedSheet& sheet = session.sheets.at(0);
    row = 1;
    for (double number : numbers) {
        const ImportedCell* cell = At(sheet, 1, row++);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->value.number, number) << "row " << row - 1;
    }
    EXPECT_EQ(At(sheet, 2, 1)->value, CellValue::FromBoolean(true));
    EXPECT_EQ(At(sheet, 2, 2)->value, CellValue::FromBoolean(false));
    // An error held as a plain value comes back as text, unlike the error result of a formula
    // further down.
    EXPECT_EQ(At(sheet, 2, 3)->value, CellValue::FromText(L"#DIV/0!"));
    EXPECT_EQ(At(sheet, 3, 1)->formula, L"A1*3");
    // The product is worked out in doubles here as well, since 0.1 * 3 is not the same double as
    // 0.3.
    EXPECT_EQ(At(sheet, 3, 1)->value.number, 0.1 * 3);
    // An error result is kept as 0; the formula is recalculated on opening.
    EXPECT_EQ(At(sheet, 3, 2)->formula, L"1/0");
    EXPECT_EQ(At(sheet, 3, 2)->value, CellValue::FromNumber(0));
    EXPECT_EQ(At(sheet, 30, 70000)->value.number, 7);
    // Ten numbers, two booleans, one error, two formulas and the far cell make 16, so no extra
    // cell may have been written.
    EXPECT_EQ(sheet.cells.size(), std::size(numbers) + 6);
}

// A spreadsheet user finds the columns' captions in the first row; the rows below keep their values and
// formulas, which refer to the cells they referred to before.
TEST_F(XlsxWriterTest, ColumnCaptionsBecomeTheFirstRowAndFormulasFollowTheirCells)
{
    ASSERT_TRUE(book.SetSheetCount(2));
    book.SheetAt(0).SetName(L"Costs");
    book.SheetAt(1).SetName(L"Plain");
    // Row 0 holds the captions. With them the export moves each row of this sheet down by one: the
    // captions land in row 1 and the old row 1 in row 2.
    book.SetCellValue(0, 1, 0, CellValue::FromText(L"Resource"));
    book.SetCellValue(0, 4, 0, CellValue::FromText(L"Total"));
    book.SetCellValue(0, 1, 1, CellValue::FromText(L"Anna"));
    book.SetCellValue(0, 2, 1, CellValue::FromNumber(2));
    book.SetCellValue(1, 1, 1, CellValue::FromNumber(5));
    CellStyle date;
    date.cellType = static_cast<std::int32_t>(CellType::Date);
    SetStyle(3, 1, date);
    book.SetCellValue(0, 3, 1, CellValue::FromNumber(46006)); // 15 December 2025
    std::wstring error;
    ASSERT_TRUE(book.SetCellFormula(0, 4, 1, L"B1*2", &error));
    // Only references to the sheet with captions may move. $B$1:B1 becomes $B$2:B2, the absolute
    // part included, while Plain!A1 stays because Plain has no captions.
    ASSERT_TRUE(book.SetCellFormula(0, 4, 2, L"SUM($B$1:B1)+Plain!A1", &error));
    // The reference spells the sheet's name in lower case, so the match must ignore case. Costs!B1
    // has moved to row 2, whereas A1 on the formula's own sheet has not.
    ASSERT_TRUE(book.SetCellFormula(1, 2, 1, L"costs!B1+A1", &error));

    ExcelImportSession session = ExportAndRead({0, 1});
    ASSERT_EQ(session.sheets.size(), 2u);
    const ImportedSheet& costs = session.sheets[0];
    ASSERT_NE(At(costs, 1, 1), nullptr);
    EXPECT_EQ(At(costs, 1, 1)->value, CellValue::FromText(L"Resource"));
    EXPECT_EQ(At(costs, 2, 1), nullptr); // a column without a caption
    ASSERT_NE(At(costs, 4, 1), nullptr);
    EXPECT_EQ(At(costs, 4, 1)->value, CellValue::FromText(L"Total"));
    ASSERT_NE(At(costs, 1, 2), nullptr);
    EXPECT_EQ(At(costs, 1, 2)->value, CellValue::FromText(L"Anna"));
    ASSERT_NE(At(costs, 3, 2), nullptr);
    EXPECT_EQ(At(costs, 3, 2)->value, CellValue::FromNumber(46006));
    // The date format has to move down together with its value, or the day number would read back
    // as a plain number.
    EXPECT_TRUE(At(costs, 3, 2)->isDate);
    ASSERT_NE(At(costs, 4, 2), nullptr);
    EXPECT_EQ(At(costs, 4, 2)->formula, L"B2*2");
    ASSERT_NE(At(costs, 4, 3), nullptr);
    EXPECT_EQ(At(costs, 4, 3)->formula, L"SUM($B$2:B2)+Plain!A1");
    // A sheet without captions keeps its rows where they were.
    const ImportedSheet& plain = session.sheets[1];
    ASSERT_NE(At(plain, 1, 1), nullptr);
    EXPECT_EQ(At(plain, 1, 1)->value, CellValue::FromNumber(5));
    ASSERT_NE(At(plain, 2, 1), nullptr);
    // The name keeps the spelling used in the formula; only the row number changes.
    EXPECT_EQ(At(plain, 2, 1)->formula, L"costs!B2+A1");
}

TEST_F(XlsxWriterTest, PackageHoldsEveryPartItsRelationshipsAndContentTypesName)
{
    book.SetSheetCount(3);
    book.SheetAt(1).SetName(L"sheet1"); // the same name as the first ignoring case
    book.SheetAt(2).SetName(L"a[b]:c*d?e/f\\g\x01 and a name longer than thirty-one characters");
    book.SetCellValue(2, 1, 1, CellValue::FromText(L"x"));
    ExcelImportSession session = ExportAndRead({0, 1, 2});
    ASSERT_EQ(session.sheets.size(), 3u);
    EXPECT_EQ(session.sheets[0].name, L"Sheet1");
    // Sheet names must differ even when case is ignored, so the second one gets a suffix.
    EXPECT_EQ(session.sheets[1].name, L"sheet1~2");
    EXPECT_EQ(session.sheets[2].name, L"abcdefg and a name longer than ");

    zip::ZipReader zip;
    ASSERT_TRUE(zip.Open(file));
    std::vector<std::string> names = zip.EntryNames();
    // The set has no part for shared strings, so the text cell on the third sheet has to be stored
    // in its worksheet.
    const std::set<std::string> expected = {"[Content_Types].xml",
                                            "_rels/.rels",
                                            "docProps/app.xml",
                                            "docProps/core.xml",
                                            "xl/workbook.xml",
                                            "xl/_rels/workbook.xml.rels",
                                            "xl/styles.xml",
                                            "xl/worksheets/sheet1.xml",
                                            "xl/worksheets/sheet2.xml",
                                            "xl/worksheets/sheet3.xml"};
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    // The set above hides repeated names; comparing the counts shows an entry that was written
    // twice.
    EXPECT_EQ(names.size(), expected.size());

    std::map<std::wstring, std::wstring> contentTypes;
    XmlDocument types;
    Load("[Content_Types].xml", types);
    for (const XmlNode& item : types.DocumentElement().ChildElements())
        if (item.LocalName() == L"Override")
            contentTypes[item.AttributeText(L"PartName")] = item.AttributeText(L"ContentType");
    for (const std::string& name : names) {
        XmlDocument part;
        Load(name, part); // every part is well-formed XML
        // The relationship parts and the list of types itself are not expected to have an Override
        // entry; all the other parts are.
        if (!name.ends_with(".rels") && name != "[Content_Types].xml") {
            // Part names in the list begin with a slash, while the names of zip entries do not.
            EXPECT_TRUE(contentTypes.contains(L"/" + std::wstring(name.begin(), name.end()))) << name;
        }
    }
    EXPECT_EQ(contentTypes[L"/xl/workbook.xml"],
              L"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");

    // Every relationship's target is in the package, relative to the part that names it.
    const std::pair<std::string, std::string> relations[] = {{"_rels/.rels", ""},
                                                             {"xl/_rels/workbook.xml.rels", "xl/"}};
    std::set<std::wstring> workbookIds;
    // Targets are relative to the folder of the part that owns the relationships. For the workbook
    // that is xl/, so worksheets/sheet1.xml means xl/worksheets/sheet1.xml.
    for (const auto& [part, base] : relations) {
        XmlDocument document;
        Load(part, document);
        for (const XmlNode& relation : document.DocumentElement().ChildElements()) {
            std::wstring target = relation.AttributeText(L"Target");
            EXPECT_NE(std::find(names.begin(), names.end(), base + std::string(target.begin(), target.end())),
                      names.end())
                << part;
            // Only the identifiers from the workbook's own relationships count, since its sheet
            // elements refer to those.
            if (!base.empty())
                workbookIds.insert(relation.AttributeText(L"Id"));
        }
    }
    XmlDocument workbook;
    Load("xl/workbook.xml", workbook);
    for (const XmlNode& sheet : Child(workbook.DocumentElement(), L"sheets").ChildElements())
        EXPECT_TRUE(workbookIds.contains(AttributeNamed(sheet, L"r:id")));
    // The first sheet is the selected one.
    XmlDocument first;
    XmlDocument second;
    Load("xl/worksheets/sheet1.xml", first);
    Load("xl/worksheets/sheet2.xml", second);
    EXPECT_EQ(Child(Child(first.DocumentElement(), L"sheetViews"), L"sheetView").AttributeText(L"tabSelected"), L"1");
    // An empty text means the attribute is missing, so just the first of these two sheets is
    // marked as selected.
    EXPECT_EQ(Child(Child(second.DocumentElement(), L"sheetViews"), L"sheetView").AttributeText(L"tabSelected"), L"");
}

TEST_F(XlsxWriterTest, StylesWidthsAndHeightsAreWritten)
{
    CellStyle bold;
    bold.fontBold = 1;
    bold.fontName = L"Liberation Sans";
    bold.fontSize = 14.5;
    // Red is in the lowest byte here, whereas the file has it after the alpha byte: 0x0000FF is
    // expected as FFFF0000.
    bold.foreColor = 0x0000FF; // red in OLE order
    bold.backColor = 0x00FF00;
    bold.hAlign = 2;
    bold.cellType = static_cast<std::int32_t>(CellType::Currency);
    // The symbol itself contains quotes, which also delimit literal text in a number format, so
    // they need escaping there.
    bold.currencySymbol = L"\"€\"";
    CellStyle date;
    date.cellType = static_cast<std::int32_t>(CellType::Date);
    date.dateFormat = 1;
    // A copy that differs only in cell type and decimals, so both styles should end up with the
    // same font entry.
    CellStyle sameFontAsDate = date;
    sameFontAsDate.cellType = static_cast<std::int32_t>(CellType::Float);
    sameFontAsDate.decimalPlaces = 2;
    book.SetCellValue(0, 1, 1, CellValue::FromNumber(12.5));
    SetStyle(1, 1, bold);
    book.SetCellValue(0, 2, 1, CellValue::FromNumber(45000));
    SetStyle(2, 1, date);
    book.SetCellValue(0, 3, 1, CellValue::FromNumber(1.25));
    SetStyle(3, 1, sameFontAsDate);
    // This cell gets no style, which the last check of the test relies on.
    book.SetCellValue(0, 3, 6, CellValue::FromNumber(3));
    Sheet& sheet = book.SheetAt(0);
    sheet.Column(1).size = 20;
    sheet.Column(2).hidden = true;
    sheet.Row(1).size = 30;
    // Row 4 has no cells, yet it must still be written, because it is hidden.
    sheet.Row(4).hidden = true;

    ExcelImportSession session = ExportAndRead();
    EXPECT_TRUE(At(session.sheets.at(0), 2, 1)->isDate);
    EXPECT_FALSE(At(session.sheets.at(0), 1, 1)->isDate);

    XmlDocument worksheet;
    Load("xl/worksheets/sheet1.xml", worksheet);
    XmlNode root = worksheet.DocumentElement();
    XmlNode cols = Child(root, L"cols");
    // 20 * 7 + 5 = 145 pixels, and 145 / 7 = 20.714 is cut down to a multiple of 1/256: 5302 / 256
    // = 20.7109375.
    EXPECT_EQ(Child(cols, L"col").AttributeText(L"width"), L"20.7109375"); // 20 characters of 7 pixels, 5 of padding
    EXPECT_EQ(Child(cols, L"col", 1).AttributeText(L"hidden"), L"1");
    XmlNode data = Child(root, L"sheetData");
    EXPECT_EQ(Child(data, L"row").AttributeText(L"ht"), L"30");
    EXPECT_EQ(Child(data, L"row").AttributeText(L"customHeight"), L"1");
    // Rows with neither cells nor settings are left out, so the second row element is row 4 and
    // the third is row 6.
    XmlNode hidden = Child(data, L"row", 1);
    EXPECT_EQ(hidden.AttributeText(L"r"), L"4");
    EXPECT_EQ(hidden.AttributeText(L"hidden"), L"1");
    EXPECT_EQ(Child(data, L"row", 2).AttributeText(L"r"), L"6");
    EXPECT_FALSE(Child(data, L"row", 3));

    XmlDocument styles;
    Load("xl/styles.xml", styles);
    XmlNode formats = Child(styles.DocumentElement(), L"cellXfs");
    // Follows a cell of the first row to its format: the s attribute is an index into cellXfs. The
    // cell is found by position, which works because columns 1 to 3 of that row are all filled.
    auto formatOf = [&](int col) {
        XmlNode cell = Child(Child(data, L"row"), L"c", static_cast<std::size_t>(col - 1));
        return Child(formats, L"xf", std::wcstoul(cell.AttributeText(L"s").c_str(), nullptr, 10));
    };
    XmlNode boldFormat = formatOf(1);
    // The format refers to its font by position in the font list; the fill below is found the same
    // way.
    XmlNode font = Child(Child(styles.DocumentElement(), L"fonts"), L"font",
                         std::wcstoul(boldFormat.AttributeText(L"fontId").c_str(), nullptr, 10));
    EXPECT_TRUE(Child(font, L"b"));
    EXPECT_EQ(Child(font, L"sz").AttributeText(L"val"), L"14.5");
    EXPECT_EQ(Child(font, L"color").AttributeText(L"rgb"), L"FFFF0000");
    EXPECT_EQ(Child(font, L"name").AttributeText(L"val"), L"Liberation Sans");
    XmlNode fill = Child(Child(styles.DocumentElement(), L"fills"), L"fill",
                         std::wcstoul(boldFormat.AttributeText(L"fillId").c_str(), nullptr, 10));
    EXPECT_EQ(Child(Child(fill, L"patternFill"), L"fgColor").AttributeText(L"rgb"), L"FF00FF00");
    EXPECT_EQ(Child(boldFormat, L"alignment").AttributeText(L"horizontal"), L"center");
    std::map<std::wstring, std::wstring> codes;
    for (const XmlNode& code : Child(styles.DocumentElement(), L"numFmts").ChildElements())
        codes[code.AttributeText(L"numFmtId")] = code.AttributeText(L"formatCode");
    // The code reads ""\""€"\"""#,##0.00. Each quote in the symbol closes the literal text,
    // appears as \" and opens the literal again, which leaves an empty "" at both ends.
    EXPECT_EQ(codes[boldFormat.AttributeText(L"numFmtId")], L"\"\"\\\"\"€\"\\\"\"\"#,##0.00");
    EXPECT_EQ(codes[formatOf(2).AttributeText(L"numFmtId")], L"dd/mm/yy");
    // Format 2 is predefined, so a cell can refer to it without an entry in numFmts.
    EXPECT_EQ(formatOf(3).AttributeText(L"numFmtId"), L"2"); // "0.00" is one of the package's own formats
    EXPECT_EQ(formatOf(2).AttributeText(L"fontId"), formatOf(3).AttributeText(L"fontId"));
    // A cell without a style has no s attribute at all.
    EXPECT_EQ(Child(data, L"row", 2).ChildElements()[0].AttributeText(L"s"), L"");
}

TEST_F(XlsxWriterTest, FailedExportLeavesTheOldFileWhole)
{
    std::ofstream(file) << "the old file";
    book.SetCellValue(0, 1, 1, CellValue::FromText(L"new"));
    std::wstring error;
    // Sheet 0 exists but sheet 4 does not, as a new workbook is not given more sheets here. One
    // bad index must fail the whole export.
    EXPECT_FALSE(ExportXlsx(book, {0, 4}, file, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ExportXlsx(book, {}, file, &error));
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "the old file");
    // The old file is the only entry in the folder, so the failed exports left no partial or
    // temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_FALSE(ExportXlsx(book, {0}, folder / "missing" / "book.xlsx", &error));
    EXPECT_FALSE(error.empty());

    // With a valid list the export replaces the existing file, so the refusals above were not
    // caused by a file already being there.
    EXPECT_TRUE(ExportXlsx(book, {0}, file, &error));
    EXPECT_EQ(ExportAndRead().sheets.at(0).cells.at(0).value.text, L"new");
}

} // namespace
} // namespace rux::spread
