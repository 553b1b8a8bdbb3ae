/*
 * Writes each sheet into the zip as it is added, and at the end the parts that list those sheets.
 * The order of names_ ties everything together: a sheet's index there gives its part name, sheet
 * id and relationship id in each listing part. Create comes first, then AddSheet for each sheet in
 * workbook order, then Commit. The styles part has to wait for Commit because writing the sheets
 * is what fills styles_.
 */
#include "platform/spread/files/XlsxWriter.h"

#include "platform/spread/files/XlsxSheetXml.h"
#include "platform/spread/files/XlsxText.h"

#include <ctime>

namespace rux::spread {

namespace {

constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kRelationshipTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kContentTypes = "application/vnd.openxmlformats-officedocument.";

// Counts from one and is relative to "xl/": index 0 gives "worksheets/sheet1.xml". Entry names and
// content types need "xl/" in front, but relationship targets do not, as they resolve from the
// folder of xl/workbook.xml.
std::string SheetPart(std::size_t index)
{
    return "worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

// Nothing is escaped here, so type and target must already be fit for an XML attribute. The
// callers pass fixed text and numbered part names.
std::string Relationship(std::size_t id, const std::string& type, const std::string& target)
{
    return "<Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
}

// Content types name parts from the package root, so the slash is added here and part comes
// without one.
std::string Override(const std::string& part, const std::string& type)
{
    return "<Override PartName=\"/" + part + "\" ContentType=\"" + type + "\"/>";
}

std::string RootRelations()
{
    return std::string(kXmlDeclaration) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           Relationship(1, std::string(kRelationshipTypes) + "officeDocument", "xl/workbook.xml") +
           Relationship(2, "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                        "docProps/core.xml") +
           Relationship(3, std::string(kRelationshipTypes) + "extended-properties", "docProps/app.xml") +
           "</Relationships>";
}

std::string CoreProperties()
{
    // One clock reading serves both the created and the modified time, so the two are equal. It is
    // broken down as UTC because the stamp ends in Z.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(kXmlDeclaration) +
           "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" +
           stamp +
           "</dcterms:created>"
           "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" +
           stamp + "</dcterms:modified></cp:coreProperties>";
}

} // namespace

// XlsxStyles holds the pool by reference, so the pool has to outlive the writer.
XlsxWriter::XlsxWriter(const StylePool& styles) : styles_(styles) {}

bool XlsxWriter::Create(const std::filesystem::path& file)
{
    // Sheet numbering starts from one again for the new package.
    names_.clear();
    return zip_.Create(file);
}

bool XlsxWriter::AddSheet(const Sheet& sheet, const std::wstring& name, const std::set<std::wstring>& captioned)
{
    XlsxSheetXml part(sheet, styles_, captioned);
    // Until the name is pushed, names_.size() is the index of this sheet, and names_.empty() is
    // true for the first sheet alone. The name goes in only after a successful write, so a failed
    // sheet is not listed by Commit.
    if (!part.Write(zip_, "xl/" + SheetPart(names_.size()), names_.empty()))
        return false;
    names_.push_back(name);
    return true;
}

bool XlsxWriter::AddPart(const std::string& name, const std::string& xml)
{
    return zip_.AddEntry(name, {reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()});
}

bool XlsxWriter::Commit()
{
    // The chain stops at the first part that fails, so zip_.Commit() is reached only when all the
    // parts are in.
    return AddPart("[Content_Types].xml", ContentTypes()) && AddPart("_rels/.rels", RootRelations()) &&
           AddPart("docProps/app.xml", AppProperties()) && AddPart("docProps/core.xml", CoreProperties()) &&
           AddPart("xl/workbook.xml", WorkbookXml()) && AddPart("xl/_rels/workbook.xml.rels", WorkbookRelations()) &&
           AddPart("xl/styles.xml", styles_.Xml()) && zip_.Commit();
}

const std::string& XlsxWriter::ErrorText() const
{
    return zip_.ErrorText();
}

std::string XlsxWriter::ContentTypes() const
{
    const std::string sheet = std::string(kContentTypes) + "spreadsheetml.worksheet+xml";
    std::string xml =
        std::string(kXmlDeclaration) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
        Override("docProps/app.xml", std::string(kContentTypes) + "extended-properties+xml") +
        Override("docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml") +
        Override("xl/styles.xml", std::string(kContentTypes) + "spreadsheetml.styles+xml") +
        Override("xl/workbook.xml", std::string(kContentTypes) + "spreadsheetml.sheet.main+xml");
    // Without its own entry a sheet would fall under the default for "xml", which does not say
    // that it is a worksheet.
    for (std::size_t index = 0; index < names_.size(); ++index)
        xml += Override("xl/" + SheetPart(index), sheet);
    return xml + "</Types>";
}

std::string XlsxWriter::WorkbookXml() const
{
    std::string xml = std::string(kXmlDeclaration) +
                      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                      "<bookViews><workbookView/></bookViews><sheets>";
    for (std::size_t index = 0; index < names_.size(); ++index) {
        xml += "<sheet name=\"";
        // As an attribute, the name has its quotes escaped too; a plain quote would end the value
        // early.
        AppendXmlText(xml, names_[index], true);
        // The r:id must match the one WorkbookRelations gives the same index: the second sheet has
        // sheetId 2 and rId2 in both parts.
        xml += "\" sheetId=\"" + std::to_string(index + 1) + "\" r:id=\"rId" + std::to_string(index + 1) + "\"/>";
    }
    // The last results are kept, but a reader recalculates on opening.
    return xml + "</sheets><calcPr fullCalcOnLoad=\"1\"/></workbook>";
}

std::string XlsxWriter::WorkbookRelations() const
{
    std::string xml = std::string(kXmlDeclaration) +
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (std::size_t index = 0; index < names_.size(); ++index)
        xml += Relationship(index + 1, std::string(kRelationshipTypes) + "worksheet", SheetPart(index));
    // The styles take the first id after the sheets: with two sheets, rId1 and rId2 are worksheets
    // and rId3 is the styles. A fixed id could collide with a sheet's.
    return xml + Relationship(names_.size() + 1, std::string(kRelationshipTypes) + "styles", "styles.xml") +
           "</Relationships>";
}

std::string XlsxWriter::AppProperties() const
{
    // The same count stands in the heading pair and as the size of the title list, and has to
    // equal the number of names written below.
    const std::string count = std::to_string(names_.size());
    std::string xml =
        std::string(kXmlDeclaration) +
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
        "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>"
        "</vt:variant><vt:variant><vt:i4>" +
        count +
        "</vt:i4></vt:variant></vt:vector></HeadingPairs>"
        "<TitlesOfParts><vt:vector size=\"" +
        count + "\" baseType=\"lpstr\">";
    for (const std::wstring& name : names_) {
        xml += "<vt:lpstr>";
        AppendXmlText(xml, name);
        xml += "</vt:lpstr>";
    }
    return xml + "</vt:vector></TitlesOfParts></Properties>";
}

} // namespace rux::spread
