// Reading .xlsx workbooks: the zip package through our zip layer, its parts
// through our XML layer. Archives with entry names that leave their folder or
// entries larger than the bound are refused as a whole.

#include "platform/spread/files/ExcelExchange.h"
#include "platform/spread/files/XlsxText.h"

#include "platform/base/TextEncoding.h"
#include "platform/oleaut/text/CLocaleNumbers.h"
#include "platform/xml/XmlDocument.h"
#include "platform/zip/ZipEntryName.h"
#include "platform/zip/ZipReader.h"

#include <cwchar>
#include <map>
#include <set>

namespace rux::spread {

namespace {

// 268435456 bytes for one entry of the archive.
constexpr std::uint64_t kMaxPartSize = std::uint64_t(256) << 20;
// What one workbook may bring in all: more is refused rather than held.
constexpr std::size_t kMaxSheets = 1024;
// Counted over all sheets together: ReadXlsx starts one counter here and each ReadSheet call takes
// from it.
constexpr std::size_t kMaxCells = 3000000;

using xml::XmlDocument;
using xml::XmlNode;

// Looks at direct children only and compares names without their namespace prefix, so "x:row" and
// "row" both match.
std::vector<XmlNode> ChildrenNamed(const XmlNode& parent, std::wstring_view name)
{
    std::vector<XmlNode> found;
    for (const XmlNode& child : parent.ChildElements())
        if (child.LocalName() == name)
            found.push_back(child);
    return found;
}

// Gives an empty node when there is no such child; callers test the result before they use it.
XmlNode FirstChildNamed(const XmlNode& parent, std::wstring_view name)
{
    for (const XmlNode& child : parent.ChildElements())
        if (child.LocalName() == name)
            return child;
    return {};
}

// The opened archive and the way its parts become XML documents. Open has to succeed before Load
// is called, since it sets the size bound and checks the entry names.
class XlsxPackage {
public:
    bool Open(const std::filesystem::path& file, std::wstring* error)
    {
        // Set before the archive is opened, so the bound holds for every entry read later.
        zip_.SetMaxEntrySize(kMaxPartSize);
        if (!zip_.Open(file)) {
            *error = L"The file is not an Excel workbook: " + WideFromUtf8(zip_.ErrorText()).value_or(L"");
            return false;
        }
        // Every name is looked at, including entries the import would never read; one bad name
        // refuses the archive.
        for (const std::string& name : zip_.EntryNames())
            if (!zip::IsSafeEntryName(name)) {
                *error = L"The Excel file is refused: it holds an entry whose name leaves its folder";
                return false;
            }
        return true;
    }

    // False with a reason when the part is missing, too large or not XML; missing optional parts are not errors.
    bool Load(const std::string& name, XmlDocument& document, bool required, std::wstring* error)
    {
        // An absent optional part returns true with the document untouched and no error set. The
        // document then has no root element, which SharedStrings and DateStyles take as an empty
        // table.
        if (!zip_.Contains(name)) {
            if (required)
                *error = L"The Excel file lacks its part " + WideFromUtf8(name).value_or(L"");
            return !required;
        }
        std::vector<std::uint8_t> bytes;
        if (!zip_.ReadEntry(name, &bytes)) {
            *error = L"The Excel file is refused: " + WideFromUtf8(zip_.ErrorText()).value_or(L"");
            return false;
        }
        if (!document.LoadBytes(bytes)) {
            *error = L"The Excel file's part " + WideFromUtf8(name).value_or(L"") + L" is not readable XML";
            return false;
        }
        return true;
    }

private:
    zip::ZipReader zip_;
};

// Cells refer to these texts by position, so each "si" item adds exactly one string, even an empty
// one; skipping an item would shift every later index.
std::vector<std::wstring> SharedStrings(const XmlDocument& document)
{
    std::vector<std::wstring> strings;
    XmlNode root = document.DocumentElement();
    if (!root)
        return strings;
    for (const XmlNode& item : ChildrenNamed(root, L"si")) {
        std::wstring text;
        if (XmlNode plain = FirstChildNamed(item, L"t"))
            text = plain.Text();
        // Rich text is split into runs whose formatting is dropped: runs "Ab" and "cd" give
        // "Abcd". Only direct "t" and "r" children count, so phonetic guides in "rPh" stay out of
        // the text.
        for (const XmlNode& run : ChildrenNamed(item, L"r"))
            if (XmlNode part = FirstChildNamed(run, L"t"))
                text += part.Text();
        // Decoded here once, after the runs are joined, so ReadSheet uses the shared strings as
        // they are.
        strings.push_back(DecodeXlsxEscapes(text));
    }
    return strings;
}

// Looks for a day or year letter outside quoted text: dd/mm/yy is a date, while 0" days" is not,
// because its d and y stand between quotes.
bool IsDateFormatCode(const std::wstring& code)
{
    bool quoted = false;
    for (wchar_t c : code) {
        if (c == L'"')
            quoted = !quoted;
        else if (!quoted && (c == L'd' || c == L'D' || c == L'y' || c == L'Y'))
            return true;
    }
    return false;
}

// For each cell format (the "s" attribute), whether it shows dates.
std::vector<bool> DateStyles(const XmlDocument& document)
{
    // The position in this list is the number a cell's "s" attribute gives, so each "xf" adds one
    // entry, in document order.
    std::vector<bool> dates;
    XmlNode root = document.DocumentElement();
    if (!root)
        return dates;
    // Codes the workbook defines itself, by format number. They are looked up before the built-in
    // ranges, so a definition in the file wins over the built-in meaning of the same number.
    std::map<long, bool> customDates;
    if (XmlNode formats = FirstChildNamed(root, L"numFmts"))
        for (const XmlNode& format : ChildrenNamed(formats, L"numFmt"))
            customDates[std::wcstol(format.AttributeText(L"numFmtId").c_str(), nullptr, 10)] =
                IsDateFormatCode(format.AttributeText(L"formatCode"));
    if (XmlNode cellFormats = FirstChildNamed(root, L"cellXfs"))
        for (const XmlNode& format : ChildrenNamed(cellFormats, L"xf")) {
            long id = std::wcstol(format.AttributeText(L"numFmtId").c_str(), nullptr, 10);
            auto custom = customDates.find(id);
            // Built-in formats have no code in the file, so they are told by number: 14 to 22 and
            // 45 to 47 are the built-in date and time formats.
            dates.push_back(custom != customDates.end() ? custom->second
                                                        : ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)));
        }
    return dates;
}

// Splits a name such as "AB12" into column and row, both from 1: A gives 1, then B gives 1 * 26 +
// 2 = 28, and the digits give row 12. Only capital letters followed by digits are taken, so "a1"
// and "$A$1" fail. The outputs are written only on success.
bool ReadCellName(const std::wstring& name, std::int32_t* col, std::int32_t* row)
{
    std::int64_t column = 0;
    std::size_t at = 0;
    // Three letters reach at most ZZZ, which is 18278, and eight digits at most 99999999, so
    // neither number can overflow before the range check.
    while (at < name.size() && name[at] >= L'A' && name[at] <= L'Z' && at < 3)
        column = column * 26 + (name[at++] - L'A' + 1);
    std::int64_t line = 0;
    std::size_t digits = 0;
    while (at < name.size() && name[at] >= L'0' && name[at] <= L'9' && digits < 8) {
        line = line * 10 + (name[at++] - L'0');
        ++digits;
    }
    // Anything left unread, such as a fourth letter or a ninth digit, fails through the last
    // condition; a missing column or row fails because its number stays 0.
    if (column < 1 || column > 16384 || line < 1 || line > 1048576 || at != name.size())
        return false;
    *col = static_cast<std::int32_t>(column);
    *row = static_cast<std::int32_t>(line);
    return true;
}

// Appends the sheet's cells in document order and lowers the counter shared with the other sheets.
// A sheet without "sheetData" is valid and simply empty. On failure the sheet may hold some cells,
// which the caller throws away.
bool ReadSheet(const XmlDocument& document, const std::vector<std::wstring>& strings,
               const std::vector<bool>& dateStyles, ImportedSheet& sheet, std::size_t* cellsLeft, std::wstring* error)
{
    XmlNode root = document.DocumentElement();
    XmlNode data = root ? FirstChildNamed(root, L"sheetData") : XmlNode();
    if (!data)
        return true;
    for (const XmlNode& row : ChildrenNamed(data, L"row"))
        for (const XmlNode& cell : ChildrenNamed(row, L"c")) {
            ImportedCell imported;
            if (!ReadCellName(cell.AttributeText(L"r"), &imported.col, &imported.row)) {
                *error = L"The Excel file names a cell outside any sheet";
                return false;
            }
            std::wstring type = cell.AttributeText(L"t");
            XmlNode valueNode = FirstChildNamed(cell, L"v");
            std::wstring value = valueNode ? valueNode.Text() : std::wstring();
            if (XmlNode formula = FirstChildNamed(cell, L"f"))
                imported.formula = DecodeXlsxEscapes(formula.Text());
            if (type == L"s") {
                // An empty value would convert to 0 and quietly pick the first shared text, so it
                // is refused along with an index past the table.
                unsigned long index = std::wcstoul(value.c_str(), nullptr, 10);
                if (value.empty() || index >= strings.size()) {
                    *error = L"The Excel file refers to a shared text it does not hold";
                    return false;
                }
                imported.value = CellValue::FromText(strings[index]);
            } else if (type == L"inlineStr") {
                // An inline string keeps its text in "is" rather than in "v", so the value read
                // above is not used here.
                XmlNode inlineText = FirstChildNamed(cell, L"is");
                imported.value =
                    CellValue::FromText(inlineText ? DecodeXlsxEscapes(inlineText.Text()) : std::wstring());
            } else if (type == L"str") {
                imported.value = CellValue::FromText(DecodeXlsxEscapes(value));
            } else if (type == L"b") {
                imported.value = CellValue::FromBoolean(value == L"1");
            } else if (type == L"e") {
                // An error text that is not recognised still has to give an error cell, so it
                // falls back to the Value error.
                FormulaError formulaError = ErrorFromText(value);
                imported.value =
                    CellValue::FromError(formulaError == FormulaError::None ? FormulaError::Value : formulaError);
            } else if (!value.empty()) {
                // Cells without a type, with type "n" or with any type not named above arrive
                // here. The number is read with a decimal point whatever the user's locale is. An
                // empty value leaves the cell without one, so that only a formula can keep it.
                wchar_t* end = nullptr;
                double number = CLocaleWcstod(value.c_str(), &end);
                imported.value = CellValue::FromNumber(number);
                unsigned long style = std::wcstoul(cell.AttributeText(L"s").c_str(), nullptr, 10);
                // A style number past the table means the cell is not a date; it does not fail the
                // import. A missing "s" attribute converts to 0, the first format.
                imported.isDate = style < dateStyles.size() && dateStyles[style];
            }
            // Cells that carry only formatting are left out and do not use up the cell limit.
            if (imported.value.IsEmpty() && imported.formula.empty())
                continue;
            // Tested before the decrement, since the counter is unsigned and would wrap at 0. A
            // workbook with exactly kMaxCells cells still loads.
            if (*cellsLeft == 0) {
                *error = L"The Excel file is refused: it holds more than " + std::to_wstring(kMaxCells) + L" cells";
                return false;
            }
            --*cellsLeft;
            sheet.cells.push_back(std::move(imported));
        }
    return true;
}

// The part a workbook relationship target names: relative to "xl/", or absolute from the package root.
std::string PartName(const std::wstring& target)
{
    // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml"
    // gives the same name, so both spellings meet in the duplicate check of ReadXlsx. A target
    // that cannot be converted to UTF-8 becomes "xl/".
    std::string name = Utf8FromWide(target).value_or(std::string());
    if (!name.empty() && name[0] == '/')
        return name.substr(1);
    return "xl/" + name;
}

} // namespace

// Loads the workbook's common parts, then follows each listed sheet through its relationship id to
// the part that holds its cells. Shared strings and styles have to be read before any sheet,
// because cells refer to both by index. The session is changed only once every sheet has been
// read.
bool ReadXlsx(const std::filesystem::path& file, ExcelImportSession* session, std::wstring* error)
{
    XlsxPackage package;
    if (!package.Open(file, error))
        return false;
    XmlDocument workbook;
    XmlDocument relations;
    XmlDocument strings;
    XmlDocument styles;
    if (!package.Load("xl/workbook.xml", workbook, true, error) ||
        !package.Load("xl/_rels/workbook.xml.rels", relations, true, error) ||
        !package.Load("xl/sharedStrings.xml", strings, false, error) ||
        !package.Load("xl/styles.xml", styles, false, error))
        return false;
    // Relationship id to target, as written in the file; if an id occurs twice, the later target
    // replaces the earlier one.
    std::map<std::wstring, std::wstring> targets;
    if (XmlNode root = relations.DocumentElement())
        for (const XmlNode& relation : ChildrenNamed(root, L"Relationship"))
            targets[relation.AttributeText(L"Id")] = relation.AttributeText(L"Target");
    std::vector<std::wstring> sharedStrings = SharedStrings(strings);
    std::vector<bool> dateStyles = DateStyles(styles);
    XmlNode sheets = workbook.DocumentElement() ? FirstChildNamed(workbook.DocumentElement(), L"sheets") : XmlNode();
    if (!sheets) {
        *error = L"The Excel file lists no sheets";
        return false;
    }
    std::vector<XmlNode> entries = ChildrenNamed(sheets, L"sheet");
    if (entries.size() > kMaxSheets) {
        *error = L"The Excel file is refused: it lists more than " + std::to_wstring(kMaxSheets) + L" sheets";
        return false;
    }
    // Each part may serve one sheet only. Otherwise a small file could list one large part up to
    // kMaxSheets times and have it parsed again for every entry.
    std::set<std::string> partsRead;
    std::size_t cellsLeft = kMaxCells;
    std::vector<ImportedSheet> read;
    for (const XmlNode& entry : entries) {
        std::wstring id;
        // The relationship namespace may be bound to a prefix other than "r", so any prefixed "id"
        // attribute is taken; "sheetId" has no colon and does not match. Without such an attribute
        // the id stays empty and the lookup below decides.
        for (const auto& attribute : entry.Attributes())
            if (attribute.name == L"r:id" || (attribute.name.size() > 3 && attribute.name.ends_with(L":id")))
                id = attribute.value;
        auto target = targets.find(id);
        if (target == targets.end()) {
            *error = L"The Excel file names a sheet without its part";
            return false;
        }
        std::string part = PartName(target->second);
        // This name comes from the relationships part and not from the archive's entry list, so
        // the check made by Open does not cover it.
        if (!zip::IsSafeEntryName(part)) {
            *error = L"The Excel file is refused: a sheet part's name leaves its folder";
            return false;
        }
        if (!partsRead.insert(part).second) {
            *error = L"The Excel file is refused: it lists one sheet part twice";
            return false;
        }
        // Lives for one pass of the loop, so only one sheet's XML tree is held at a time.
        XmlDocument sheetDocument;
        ImportedSheet imported;
        imported.name = entry.AttributeText(L"name");
        if (!package.Load(part, sheetDocument, true, error) ||
            !ReadSheet(sheetDocument, sharedStrings, dateStyles, imported, &cellsLeft, error))
            return false;
        read.push_back(std::move(imported));
    }
    session->path = file;
    session->sheets = std::move(read);
    return true;
}

} // namespace rux::spread
