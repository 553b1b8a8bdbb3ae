// Writing a workbook as one HTML page with a table per sheet.

#include "platform/spread/files/ExcelExchange.h"

#include "platform/base/TextEncoding.h"
#include "platform/files/AtomicFile.h"

namespace rux::spread {

namespace {

// Goes over the source one character at a time, so the ampersands it puts in are not escaped
// again. Line feeds become line-break elements, as HTML would otherwise show them as spaces.
std::wstring Escaped(const std::wstring& text)
{
    std::wstring escaped;
    for (wchar_t c : text) {
        switch (c) {
        case L'&': escaped += L"&amp;"; break;
        case L'<': escaped += L"&lt;"; break;
        case L'>': escaped += L"&gt;"; break;
        case L'"': escaped += L"&quot;"; break;
        case L'\n': escaped += L"<br>"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// The lowest byte is red and the third blue, the reverse of the order HTML writes: 0xFF8000 has
// red 00, green 80 and blue FF and gives #0080ff. Eight characters hold the hash sign, six digits
// and the closing null.
std::wstring HtmlColor(std::int32_t oleColor)
{
    wchar_t buffer[8];
    std::swprintf(buffer, 8, L"#%02x%02x%02x", oleColor & 0xFF, (oleColor >> 8) & 0xFF, (oleColor >> 16) & 0xFF);
    return buffer;
}

std::wstring CellMarkup(Workbook& workbook, int sheet, std::int32_t col, std::int32_t row, bool header)
{
    const CellStyle& style = workbook.StyleAt(sheet, col, row);
    const CellStyle defaults;
    std::wstring css;
    if (style.fontBold)
        css += L"font-weight:bold;";
    if (style.fontItalic)
        css += L"font-style:italic;";
    if (style.fontUnderline)
        css += L"text-decoration:underline;";
    // Other values add nothing and leave the browser's own alignment, which centres header cells.
    if (style.hAlign == 1)
        css += L"text-align:right;";
    else if (style.hAlign == 2)
        css += L"text-align:center;";
    if (style.foreColor != defaults.foreColor)
        css += L"color:" + HtmlColor(style.foreColor) + L";";
    if (style.backColor != defaults.backColor)
        css += L"background:" + HtmlColor(style.backColor) + L";";
    std::wstring tag = header ? L"th" : L"td";
    std::wstring markup = L"<" + tag;
    // The style text is made of fixed words and hex digits, so it goes in unescaped; text taken
    // from a cell would have to pass through Escaped first.
    if (!css.empty())
        markup += L" style=\"" + css + L"\"";
    return markup + L">" + Escaped(workbook.TextAt(sheet, col, row)) + L"</" + tag + L">";
}

} // namespace

bool ExportHtml(Workbook& workbook, const std::filesystem::path& file, std::wstring* error)
{
    std::wstring page = L"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Workbook</title></head><body>\n";
    for (int sheet = 0; sheet < workbook.SheetCount(); ++sheet) {
        const Sheet& source = workbook.SheetAt(sheet);
        std::int32_t lastCol = 0;
        std::int32_t lastRow = 0;
        source.UsedExtent(&lastCol, &lastRow);
        page += L"<h2>" + Escaped(source.Name()) + L"</h2>\n<table border=\"1\" cellspacing=\"0\">\n";
        // Row 0 holds the column headers and becomes the header cells; columns start at 1, so
        // row-header columns are left out. An extent of 0, 0 still gives one row, without cells.
        for (std::int32_t row = 0; row <= lastRow; ++row) {
            const LineSettings* line = source.FindRow(row);
            // A row without settings of its own gives a null pointer and counts as shown.
            if (line != nullptr && line->hidden)
                continue;
            page += L"<tr>";
            for (std::int32_t col = 1; col <= lastCol; ++col) {
                const LineSettings* column = source.FindColumn(col);
                if (column == nullptr || !column->hidden)
                    page += CellMarkup(workbook, sheet, col, row, row == 0);
            }
            page += L"</tr>\n";
        }
        page += L"</table>\n";
    }
    page += L"</body></html>\n";
    std::string failure;
    if (!rux::files::WriteFileAtomically(file, Utf8FromWide(page).value_or(std::string()), &failure)) {
        *error = L"The HTML file cannot be written: " + WideFromUtf8(failure).value_or(L"");
        return false;
    }
    return true;
}

} // namespace rux::spread
