/*
 * Writes one sheet as worksheet XML into an open zip package. The constructor fixes the extent,
 * the column names and whether a caption row pushes everything down by one; Write then emits the
 * head, the column widths, the caption row and each row in turn. All pieces append to one buffer,
 * which goes to the zip entry between rows once it is large enough. Cells ask the shared styles
 * object for their format numbers while they are written, so the package's styles have to be
 * produced after its sheets.
 */
#include "platform/spread/files/XlsxSheetXml.h"

#include "platform/spread/files/XlsxText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>

namespace rux::spread {

namespace {

// The part goes into the package whenever this much is waiting.
constexpr std::size_t kFlushSize = std::size_t(1) << 20;

// Letters act as digits from 1 to 26 with no zero, hence the col - 1. For 28, 27 % 26 gives B and
// 27 / 26 leaves 1, which gives A in front: "AB". A column of 0 gives an empty name.
std::string ColumnName(std::int32_t col)
{
    std::string name;
    for (; col > 0; col = (col - 1) / 26)
        name.insert(name.begin(), char('A' + (col - 1) % 26));
    return name;
}

// The longest 64-bit value takes 20 characters with its sign, so the conversion always fits the
// buffer. It writes no terminator; the returned end pointer marks the length.
void AppendInteger(std::string& out, std::int64_t value)
{
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// A column width in characters as the package stores it: with the cell padding
// of 5 pixels, in 256ths of a 7-pixel digit.
double StoredWidth(double characters)
{
    if (characters <= 0)
        return 0;
    // A width of 8 is 8 * 7 + 5 = 61 pixels, stored as floor(61 / 7 * 256) / 256 = 8.7109375.
    // Below one character the padding shrinks along with the width; both formulas give 12 pixels
    // at exactly 1, so there is no jump between them.
    const double pixels = characters < 1 ? std::floor(characters * 12 + 0.5) : std::floor(characters * 7 + 0.5) + 5;
    return std::floor(pixels / 7 * 256) / 256;
}

bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

// A column's caption: the text of its header cell; none when it has no text there.
std::wstring Caption(const Sheet& sheet, std::int32_t col)
{
    // Row 0 holds the column headers; the sheet's own rows start at 1.
    const Cell* header = sheet.Find(col, 0);
    return header != nullptr ? header->Text() : std::wstring();
}

// The last column with a caption; 0 when none has one.
std::int32_t LastCaptionColumn(const Sheet& sheet)
{
    // Searches from the right, so the first hit is the last captioned column.
    for (std::int32_t col = std::min(sheet.MaxCols(), kMaxSheetColumns); col >= 1; --col)
        if (!Caption(sheet, col).empty())
            return col;
    return 0;
}

} // namespace

std::wstring SheetNameKey(const std::wstring& name)
{
    std::wstring upper;
    for (wchar_t c : name)
        upper += static_cast<wchar_t>(std::towupper(c));
    return upper;
}

// Uses the same search that sets rowOffset_ in the constructor, so the set of captioned sheets and
// the rows actually written agree.
bool HasColumnCaptions(const Sheet& sheet)
{
    return LastCaptionColumn(sheet) > 0;
}

// Keeps references to all three arguments, so they have to outlive this object.
XlsxSheetXml::XlsxSheetXml(const Sheet& sheet, XlsxStyles& styles, const std::set<std::wstring>& captioned)
    : sheet_(sheet), styles_(styles), captioned_(captioned)
{
    sheet_.UsedExtent(&lastCol_, &lastRow_);
    const std::int32_t captions = LastCaptionColumn(sheet_);
    rowOffset_ = captions > 0 ? 1 : 0;
    // Captions may reach further right than the used cells, and those columns have to be written
    // too.
    lastCol_ = std::min(std::max(lastCol_, captions), kMaxSheetColumns);
    // Leaves room for the caption row, so the last row written stays within kMaxSheetRows after it
    // has moved down.
    lastRow_ = std::min(lastRow_, kMaxSheetRows - rowOffset_);
    // Index 0 stays unused so that a column number can index the list directly.
    columnNames_.resize(static_cast<std::size_t>(std::max(lastCol_, 0)) + 1);
    for (std::int32_t col = 1; col <= lastCol_; ++col)
        columnNames_[static_cast<std::size_t>(col)] = ColumnName(col);
}

bool XlsxSheetXml::Write(zip::ZipWriter& zip, const std::string& name, bool selected)
{
    out_.clear();
    out_.reserve(kFlushSize + 4096);
    if (!zip.OpenEntry(name, zip::Compression::Fastest))
        return false;
    Start(selected);
    Columns();
    out_ += "<sheetData>";
    CaptionRow();
    for (std::int32_t row = 1; row <= lastRow_; ++row) {
        Row(row);
        // The buffer is emptied only between rows, because Row may still shorten or edit what it
        // has just appended.
        if (!Flush(zip, kFlushSize))
            return false;
    }
    out_ += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
            "footer=\"0.3\"/>"
            "</worksheet>";
    // A limit of 0 sends whatever is left, however little.
    return Flush(zip, 0) && zip.CloseEntry();
}

void XlsxSheetXml::Start(bool selected)
{
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><dimension ref=\"A1";
    const std::int32_t lastRow = lastRow_ + rowOffset_;
    // A sheet of at most one cell keeps the plain "A1"; a larger one gets a range such as "A1:C5",
    // with the caption row counted in.
    if (lastCol_ >= 1 && lastRow >= 1 && (lastCol_ > 1 || lastRow > 1)) {
        out_ += ':';
        Reference(lastCol_, lastRow);
    }
    out_ += "\"/><sheetViews><sheetView ";
    if (selected)
        out_ += "tabSelected=\"1\" ";
    out_ += "workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
}

void XlsxSheetXml::Columns()
{
    bool any = false;
    for (std::int32_t col = 1; col <= lastCol_; ++col) {
        const LineSettings* line = sheet_.FindColumn(col);
        // A negative size means the column has no width of its own, so it is skipped unless it is
        // hidden.
        if (line == nullptr || (line->size < 0 && !line->hidden))
            continue;
        // The "cols" element is opened by the first column that needs it, since the format does
        // not allow an empty one.
        out_ += any ? "<col min=\"" : "<cols><col min=\"";
        any = true;
        AppendInteger(out_, col);
        out_ += "\" max=\"";
        AppendInteger(out_, col);
        out_ += "\" width=\"";
        AppendNumber(out_, StoredWidth(sheet_.ColumnWidth(col)));
        out_ += line->hidden ? "\" hidden=\"1\" customWidth=\"1\"/>" : "\" customWidth=\"1\"/>";
    }
    if (any)
        out_ += "</cols>";
}

void XlsxSheetXml::CaptionRow()
{
    if (rowOffset_ == 0)
        return;
    out_ += "<row r=\"1\">";
    for (std::int32_t col = 1; col <= lastCol_; ++col) {
        const std::wstring caption = Caption(sheet_, col);
        if (caption.empty())
            continue;
        out_ += "<c r=\"";
        Reference(col, 1);
        out_ += '"';
        InlineText(caption);
    }
    out_ += "</row>";
}

void XlsxSheetXml::Row(std::int32_t row)
{
    const LineSettings* line = sheet_.FindRow(row);
    const bool sized = line != nullptr && (line->size >= 0 || line->hidden);
    // Remembers where the row begins, so that it can be taken back if it turns out to hold
    // nothing.
    const std::size_t start = out_.size();
    out_ += "<row r=\"";
    AppendInteger(out_, row + rowOffset_);
    out_ += '"';
    if (sized) {
        out_ += " ht=\"";
        AppendNumber(out_, sheet_.RowHeight(row));
        out_ += line->hidden ? "\" hidden=\"1\" customHeight=\"1\"" : "\" customHeight=\"1\"";
    }
    out_ += '>';
    const std::size_t empty = out_.size();
    for (std::int32_t col = 1; col <= lastCol_; ++col) {
        const Cell* cell = sheet_.Find(col, row);
        if (cell != nullptr && (cell->HasValue() || cell->HasFormula()))
            CellXml(col, row, *cell);
    }
    // Any growth past the opening tag means a cell was written. An empty row with its own height
    // or hidden state becomes a self-closing tag by putting a slash before the final '>', and a
    // plain empty row is cut off again.
    if (out_.size() > empty)
        out_ += "</row>";
    else if (sized)
        out_.insert(out_.size() - 1, 1, '/');
    else
        out_.resize(start);
}

// The row is the one in the package, with the caption offset already added; the column has to lie
// between 1 and lastCol_, as it indexes columnNames_.
void XlsxSheetXml::Reference(std::int32_t col, std::int32_t row)
{
    out_ += columnNames_[static_cast<std::size_t>(col)];
    AppendInteger(out_, row);
}

// Continues a "c" tag that the caller has left open after its attributes, and closes the whole
// cell.
void XlsxSheetXml::InlineText(std::wstring_view text)
{
    out_ += " t=\"inlineStr\"><is><t";
    // Without this attribute a reader may drop the spaces at the ends of the text.
    if (!text.empty() && (IsSpace(text.front()) || IsSpace(text.back())))
        out_ += " xml:space=\"preserve\"";
    out_ += '>';
    AppendXmlText(out_, text);
    out_ += "</t></is></c>";
}

// Writes the opening tag with its reference and style, then branches: plain values go out by kind,
// and formulas go out with their last result beside them.
void XlsxSheetXml::CellXml(std::int32_t col, std::int32_t row, const Cell& cell)
{
    out_ += "<c r=\"";
    Reference(col, row + rowOffset_);
    out_ += '"';
    // Format 0 is the package's default, so it is left out. The style is looked up at the sheet's
    // own row, not at the moved one.
    if (const std::uint32_t format = styles_.FormatFor(sheet_.StyleAt(col, row)); format != 0) {
        out_ += " s=\"";
        AppendInteger(out_, format);
        out_ += '"';
    }
    const bool finite = std::isfinite(cell.Number());
    if (!cell.HasFormula()) {
        switch (cell.Kind()) {
        case CellValue::Kind::Text: return InlineText(cell.TextView(scratch_));
        case CellValue::Kind::Error: return InlineText(ErrorText(cell.error));
        case CellValue::Kind::Boolean:
            out_ += cell.Number() != 0 ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
            return;
        default: break;
        }
        // XML numbers cannot express infinity or NaN, so such a value is written as the error
        // #NUM!.
        out_ += finite ? "><v>" : " t=\"e\"><v>#NUM!";
        if (finite)
            AppendNumber(out_, cell.Number());
        out_ += "</v></c>";
        return;
    }
    // A formula keeps its last result; results the package cannot hold are written as 0.
    const bool text = cell.Kind() == CellValue::Kind::Text;
    const bool truth = cell.Kind() == CellValue::Kind::Boolean;
    // A formula's text result is typed "str" and kept directly in "v", unlike the inline form used
    // for plain text.
    out_ += text ? " t=\"str\"><f>" : truth ? " t=\"b\"><f>" : "><f>";
    AppendXmlText(out_, WrittenFormula(cell));
    out_ += "</f><v>";
    if (text)
        AppendXmlText(out_, cell.TextView(scratch_));
    else if (truth)
        out_ += cell.Number() != 0 ? '1' : '0';
    else
        AppendNumber(out_, cell.Kind() == CellValue::Kind::Number && finite ? cell.Number() : 0.0);
    out_ += "</v></c>";
}

// The formula as the package holds it: where a sheet it refers to has the captions' row above its own, the
// rows it refers to there are one further down.
std::wstring XlsxSheetXml::WrittenFormula(const Cell& cell) const
{
    std::wstring text = cell.Formula();
    if (rowOffset_ == 0 && captioned_.empty())
        return text;
    // Reads the cell's parsed formula without a check, so it may be called only for cells that
    // have a formula. The references have to come last first: in A9+B2 moved by one, turning A9
    // into A10 lengthens the text, and B2 would no longer be at its recorded position.
    const std::vector<const FormulaNode*> references = ReferencesFromTheEnd(*cell.FindExtra()->tree);
    for (const FormulaNode* node : references) {
        // A reference without a sheet name means this sheet and takes its own offset. A named
        // sheet counts 1 when it is in the captioned set and 0 otherwise.
        const std::int32_t offset =
            node->first.sheet.empty() ? rowOffset_ : std::int32_t(captioned_.count(SheetNameKey(node->first.sheet)));
        if (offset == 0)
            continue;
        CellReference first = node->first;
        CellReference last = node->last;
        first.row += offset;
        last.row += offset;
        const std::wstring moved = node->kind == FormulaNode::Kind::Range
                                       ? ReferenceText(first, true) + L":" + ReferenceText(last, false)
                                       : ReferenceText(first, true);
        text.replace(node->sourceStart, node->sourceLength, moved);
    }
    return text;
}

bool XlsxSheetXml::Flush(zip::ZipWriter& zip, std::size_t atLeast)
{
    if (out_.size() < atLeast || out_.empty())
        return true;
    const bool written = zip.WriteEntry({reinterpret_cast<const std::uint8_t*>(out_.data()), out_.size()});
    // Emptied even when the write failed; Write stops at the false result, so nothing is sent
    // twice.
    out_.clear();
    return written;
}

} // namespace rux::spread
