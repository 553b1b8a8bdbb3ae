// Writing sheets to an .xlsx workbook through libxlsxwriter, row by row so
// the library keeps only one row in memory.

#include "ExcelExchange.h"

#include "platform/files/AtomicFile.h"
#include "platform/oleaut/TextEncoding.h"

#include <xlsxwriter.h>

#include <set>
#include <unordered_map>

namespace rux::spread {

namespace {

std::string Utf8(const std::wstring& text)
{
    // Text that cannot be converted becomes an empty string, and the export goes on.
    return Utf8FromWide(text).value_or(std::string());
}

// Excel colours are 0xRRGGBB; OLE colours 0x00BBGGRR.
lxw_color_t ExcelColor(std::int32_t oleColor)
{
    auto color = static_cast<std::uint32_t>(oleColor);
    // Swaps the outer bytes and keeps the middle one: 0x00112233 becomes 0x332211.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Built by appending: GCC 12 warns falsely on "literal" + std::string in optimised builds.
std::string Decimals(std::string format, std::int32_t places)
{
    // "0" with 2 places becomes "0.00"; with zero or fewer places the format stays as given,
    // without a point.
    if (places > 0) {
        format.push_back('.');
        format.append(static_cast<std::size_t>(places), '0');
    }
    return format;
}

std::string NumberFormat(const CellStyle& style)
{
    switch (style.Type()) {
    case CellType::Date:
        switch (style.dateFormat) {
        case 0: return "dd-mmm-yy";
        case 1: return "dd/mm/yy";
        case 2: return "mm/dd/yy";
        case 3: return "yy/mm/dd";
        default: return "yyyy-mm-dd";
        }
    case CellType::Number:
    case CellType::Float: return Decimals("0", style.decimalPlaces);
    case CellType::Currency: {
        // The symbol stands in quotes so that Excel shows it as plain text: "$" with 2 places
        // gives "$"#,##0.00, quotes included.
        std::string format(1, '"');
        format.append(Utf8(style.currencySymbol));
        format.append("\"#,##0");
        return Decimals(format, style.decimalPlaces);
    }
    case CellType::Integer: return "0";
    // A quoted percent sign is plain text to Excel, which multiplies by 100 only for a bare one.
    // So 12.5 with one place shows as 12.5%, not 1250.0%.
    case CellType::Percent: return Decimals("0", style.percentDecimalPlaces).append("\"%\"");
    case CellType::Scientific: return Decimals("0", style.decimalPlaces).append("E+00");
    // An empty result tells FormatCache::For to set no number format.
    default: return {};
    }
}

// One Excel format per style of the workbook, made when first used.
class FormatCache {
public:
    FormatCache(lxw_workbook* book, const StylePool& styles) : book_(book), styles_(styles) {}

    // Returns the library's format for a style index, building it on the first request. The
    // workbook owns the formats, so the pointers held here are good only until workbook_close.
    lxw_format* For(std::uint32_t index)
    {
        // Null stands for the library's default format, so style 0 adds nothing to the workbook.
        if (index == 0)
            return nullptr;
        auto found = formats_.find(index);
        if (found != formats_.end())
            return found->second;
        const CellStyle& style = styles_.Get(index);
        const CellStyle defaults;
        lxw_format* format = workbook_add_format(book_);
        if (style.fontBold)
            format_set_bold(format);
        if (style.fontItalic)
            format_set_italic(format);
        if (style.fontUnderline)
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
        format_set_font_name(format, Utf8(style.fontName).c_str());
        format_set_font_size(format, style.fontSize);
        // Colours equal to those of a fresh CellStyle are not written, which leaves Excel's
        // automatic text colour and empty background in place.
        if (style.foreColor != defaults.foreColor)
            format_set_font_color(format, ExcelColor(style.foreColor));
        if (style.backColor != defaults.backColor)
            format_set_bg_color(format, ExcelColor(style.backColor));
        format_set_align(format, style.hAlign == 1 ? LXW_ALIGN_RIGHT : style.hAlign == 2 ? LXW_ALIGN_CENTER : LXW_ALIGN_LEFT);
        std::string number = NumberFormat(style);
        if (!number.empty())
            format_set_num_format(format, number.c_str());
        formats_.emplace(index, format);
        return format;
    }

private:
    lxw_workbook* book_;
    const StylePool& styles_;
    std::unordered_map<std::uint32_t, lxw_format*> formats_;
};

// Excel sheet names: at most 31 characters, none of []:*?/\, unique ignoring case.
std::string SheetName(const std::wstring& name, int index, std::set<std::wstring>& used)
{
    std::wstring cleaned;
    for (wchar_t c : name)
        if (std::wstring_view(L"[]:*?/\\").find(c) == std::wstring_view::npos)
            cleaned += c;
    // A name made up of forbidden characters alone ends up empty too: at index 0 it becomes
    // "Sheet1".
    if (cleaned.empty())
        cleaned = L"Sheet" + std::to_wstring(index + 1);
    cleaned = cleaned.substr(0, 31);
    std::wstring candidate = cleaned;
    // The set holds upper-cased names, so a failed insert means the name is taken in some mix of
    // cases. After "Data", the name "DATA" becomes "DATA~2"; the number rises until an insert
    // succeeds.
    for (int n = 2; !used.insert([&] { std::wstring u; for (wchar_t c : candidate) u += towupper(c); return u; }()).second; ++n)
        candidate = cleaned.substr(0, 28) + L"~" + std::to_wstring(n);
    return Utf8(candidate);
}

lxw_error WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Cell& cell, lxw_format* format)
{
    const CellValue value = cell.Value();
    // Tested before the value, because a formula cell also carries its last result. Both are
    // written, so a program that does not recalculate can still show the result.
    if (cell.HasFormula()) {
        std::string formula = Utf8(cell.Formula());
        formula.insert(formula.begin(), '=');
        if (value.IsText())
            return worksheet_write_formula_str(sheet, row, col, formula.c_str(), format, Utf8(value.text).c_str());
        // A result that is neither text nor a number, such as an error or a boolean, is stored as
        // 0.
        return worksheet_write_formula_num(sheet, row, col, formula.c_str(), format, value.IsNumber() ? value.number : 0);
    }
    switch (value.kind) {
    case CellValue::Kind::Number: return worksheet_write_number(sheet, row, col, value.number, format);
    case CellValue::Kind::Text: return worksheet_write_string(sheet, row, col, Utf8(value.text).c_str(), format);
    case CellValue::Kind::Boolean: return worksheet_write_boolean(sheet, row, col, value.number != 0, format);
    case CellValue::Kind::Error: return worksheet_write_string(sheet, row, col, Utf8(ErrorText(value.error)).c_str(), format);
    // A blank cell matters to the file only for its format, so without one nothing is written and
    // that is no error.
    case CellValue::Kind::Empty: return format != nullptr ? worksheet_write_blank(sheet, row, col, format) : LXW_NO_ERROR;
    }
    return LXW_NO_ERROR;
}

lxw_error WriteSheet(Workbook& workbook, int index, lxw_workbook* book, FormatCache& formats, std::set<std::wstring>& names)
{
    Sheet& sheet = workbook.SheetAt(index);
    lxw_worksheet* target = workbook_add_worksheet(book, SheetName(sheet.Name(), index, names).c_str());
    if (target == nullptr)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    std::int32_t lastCol = 0;
    std::int32_t lastRow = 0;
    // Both come back as -1 for a sheet without cells, so the loops below, which start at 1, do not
    // run.
    sheet.UsedExtent(&lastCol, &lastRow);
    // Column settings go first: the library takes them before any row.
    for (std::int32_t col = 1; col <= std::min(lastCol, 16384); ++col) {
        const LineSettings* line = sheet.FindColumn(col);
        // A negative size means that no width was set; such a column is passed on only when it is
        // hidden.
        if (line != nullptr && (line->size >= 0 || line->hidden)) {
            lxw_row_col_options options{};
            options.hidden = line->hidden ? 1 : 0;
            worksheet_set_column_opt(target, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1),
                                     sheet.ColumnWidth(col), nullptr, &options);
        }
    }
    // Rows must go out in ascending order: in constant-memory mode the library flushes a row once
    // a later one is started and cannot return to it. The upper bounds here and for the columns
    // are Excel's own sheet limits.
    for (std::int32_t row = 1; row <= std::min(lastRow, 1048576); ++row) {
        const LineSettings* line = sheet.FindRow(row);
        if (line != nullptr && (line->size >= 0 || line->hidden)) {
            lxw_row_col_options options{};
            options.hidden = line->hidden ? 1 : 0;
            worksheet_set_row_opt(target, static_cast<lxw_row_t>(row - 1), sheet.RowHeight(row), nullptr, &options);
        }
        for (std::int32_t col = 1; col <= std::min(lastCol, 16384); ++col) {
            const Cell* cell = sheet.Find(col, row);
            // A cell that has a style but neither value nor formula is skipped, so its formatting
            // does not reach the file.
            if (cell == nullptr || (!cell->HasValue() && !cell->HasFormula()))
                continue;
            // StyleAt settles which style applies, so row, column and sheet styles end up on the
            // cell itself.
            lxw_error error = WriteCell(target, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(col - 1), *cell,
                                        formats.For(sheet.StyleAt(col, row)));
            if (error != LXW_NO_ERROR)
                return error;
        }
    }
    return LXW_NO_ERROR;
}

} // namespace

// Writes the workbook under a temporary name and renames it at the end, so an existing file is
// replaced only after the new one was closed without error.
bool ExportXlsx(Workbook& workbook, const std::vector<int>& sheets, const std::filesystem::path& file, std::wstring* error)
{
    if (sheets.empty()) {
        *error = L"There is no sheet to export";
        return false;
    }
    std::filesystem::path temporary = rux::files::TemporaryPathBeside(file);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(temporary.c_str(), &options);
    if (book == nullptr) {
        *error = L"The Excel file cannot be created";
        return false;
    }
    FormatCache formats(book, workbook.Styles());
    // Shared by the sheets of this export, since names must be unique across the whole workbook.
    std::set<std::wstring> names;
    lxw_error result = LXW_NO_ERROR;
    // After a failure the remaining sheets are skipped, but control still reaches the close below.
    for (int index : sheets)
        if (result == LXW_NO_ERROR)
            result = WriteSheet(workbook, index, book, formats, names);
    // Needed after a failure as well, because closing also frees the workbook and its formats. Its
    // own error counts only when no sheet failed earlier.
    lxw_error closed = workbook_close(book);
    if (result == LXW_NO_ERROR)
        result = closed;
    std::error_code code;
    if (result == LXW_NO_ERROR)
        std::filesystem::rename(temporary, file, code);
    if (result != LXW_NO_ERROR || code) {
        // This overwrites code, but the message below looks at result alone, so a failed rename is
        // still reported as one.
        std::filesystem::remove(temporary, code);
        *error = L"The Excel file cannot be written: "
               + WideFromUtf8(result != LXW_NO_ERROR ? lxw_strerror(result) : "renaming failed").value_or(L"");
        return false;
    }
    return true;
}

} // namespace rux::spread
