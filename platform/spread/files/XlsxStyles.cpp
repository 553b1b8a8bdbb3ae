/*
 * Builds the styles part of an .xlsx package from the cell styles that its sheets use. FormatFor
 * turns a pool style into a cell format number, making the format on first use and remembering it.
 * Fonts, fills, number formats and whole formats are each kept in a map from their content to a
 * number, so equal ones are stored once. Xml writes them out in number order, and has to run after
 * the last FormatFor call, or the sheets would refer to formats that the part lacks.
 */
#include "platform/spread/files/XlsxStyles.h"

#include "platform/spread/files/XlsxText.h"

#include <algorithm>
#include <cstdio>

namespace rux::spread {

namespace {

// The formats the package numbers itself; custom codes are numbered from 164.
constexpr std::pair<std::wstring_view, std::uint32_t> kBuiltInFormats[] = {{L"0", 1}, {L"0.00", 2}, {L"0.00E+00", 11}};
constexpr std::uint32_t kFirstCustomFormat = 164;
constexpr std::uint32_t kDefaultFills = 2; // "none" and "gray125" come first in every package

// "0" with 2 places gives "0.00"; with 0 or fewer places no decimal point is added.
std::wstring Decimals(std::wstring format, std::int32_t places)
{
    if (places > 0) {
        format.push_back(L'.');
        format.append(static_cast<std::size_t>(places), L'0');
    }
    return format;
}

// A currency symbol as quoted literal text; a quote inside it is written escaped, outside the quotes.
std::wstring QuotedLiteral(const std::wstring& text)
{
    // The symbol a"b becomes "a"\""b": the quoted part is closed, the quote is written with a
    // backslash, and a new quoted part begins.
    std::wstring quoted = L"\"";
    for (wchar_t c : text)
        quoted += c == L'"' ? std::wstring(L"\"\\\"\"") : std::wstring(1, c);
    return quoted + L"\"";
}

// An empty result stands for the general format, which NumberFormatId turns into 0. Currency with
// the symbol $ and 2 places gives "$"#,##0.00.
std::wstring NumberFormat(const CellStyle& style)
{
    switch (style.Type()) {
    case CellType::Date:
        switch (style.dateFormat) {
        case 0: return L"dd-mmm-yy";
        case 1: return L"dd/mm/yy";
        case 2: return L"mm/dd/yy";
        case 3: return L"yy/mm/dd";
        default: return L"yyyy-mm-dd";
        }
    case CellType::Number:
    case CellType::Float: return Decimals(L"0", style.decimalPlaces);
    case CellType::Currency: return Decimals(QuotedLiteral(style.currencySymbol) + L"#,##0", style.decimalPlaces);
    case CellType::Integer: return L"0";
    // The percent sign is quoted so that it is only shown; a bare one would make the spreadsheet
    // program multiply the value by 100.
    case CellType::Percent: return Decimals(L"0", style.percentDecimalPlaces) + L"\"%\"";
    case CellType::Scientific: return Decimals(L"0", style.decimalPlaces) + L"E+00";
    default: return {};
    }
}

// Package colours are "AARRGGBB"; OLE colours 0x00BBGGRR.
std::string Argb(std::int32_t oleColor)
{
    // The lowest byte is red, so it is written first after the opaque alpha: 0x000000FF gives
    // "FFFF0000". Eight digits and the terminator fill the buffer exactly.
    auto color = static_cast<std::uint32_t>(oleColor);
    char text[9];
    std::snprintf(text, sizeof text, "FF%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

std::string FontXml(const CellStyle& style)
{
    std::string xml = "<font>";
    if (style.fontBold)
        xml += "<b/>";
    if (style.fontItalic)
        xml += "<i/>";
    if (style.fontUnderline)
        xml += "<u/>";
    xml += "<sz val=\"";
    AppendNumber(xml, style.fontSize);
    xml += "\"/>";
    // A default text colour is left out, so the reading program uses its own.
    if (style.foreColor != CellStyle().foreColor)
        xml += "<color rgb=\"" + Argb(style.foreColor) + "\"/>";
    if (!style.fontName.empty()) {
        xml += "<name val=\"";
        AppendXmlText(xml, style.fontName, true);
        xml += "\"/>";
    }
    return xml + "<family val=\"2\"/></font>";
}

std::string FillXml(const CellStyle& style)
{
    // In a solid pattern the foreground colour is the one that fills the cell, which is why the
    // style's back colour goes there.
    return "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + Argb(style.backColor) +
           "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
}

const char* Alignment(const CellStyle& style)
{
    return style.hAlign == 1 ? "right" : style.hAlign == 2 ? "center" : "left";
}

// Adds the item with the next number when it is new; gives its number.
std::uint32_t NumberOf(std::map<std::string, std::uint32_t>& items, const std::string& xml, std::uint32_t first)
{
    // The number is worked out from the size before insertion, and emplace leaves an existing item
    // alone. With first = 1 the first font gets 1, the next new one 2, and a repeat of the first
    // gets 1 again. Nothing is ever removed, so the numbers have no gaps.
    return items.emplace(xml, first + static_cast<std::uint32_t>(items.size())).first->second;
}

// The items of a map numbered from `first`, in their numbers' order.
template <class Key>
std::vector<const Key*> InOrder(const std::map<Key, std::uint32_t>& items, std::uint32_t first)
{
    // The map is sorted by content, but the package finds items by position, so each key is placed
    // at its number. This needs the numbers to run from first without gaps, as NumberOf gives
    // them. The pointers refer to keys inside the map.
    std::vector<const Key*> ordered(items.size());
    for (const auto& [key, number] : items)
        ordered[number - first] = &key;
    return ordered;
}

// Built by appending: GCC 12 warns falsely on "literal" + std::string in optimised builds.
std::string Counted(const char* element, std::size_t count, const std::string& items)
{
    std::string xml(1, '<');
    xml.append(element).append(" count=\"").append(std::to_string(count)).append("\">").append(items);
    return xml.append("</").append(element).append(">");
}

} // namespace

XlsxStyles::XlsxStyles(const StylePool& styles) : styles_(styles) {}

std::uint32_t XlsxStyles::FormatFor(std::uint32_t style)
{
    // Style 0 takes format 0, the plain one that Xml writes ahead of all others, and never enters
    // the cache.
    if (style == 0)
        return 0;
    // Grows to the whole pool at once, so later styles seldom resize it; -1 marks a style whose
    // format has not been made yet.
    if (style >= formatOfStyle_.size())
        formatOfStyle_.resize(std::max<std::size_t>(style + 1, styles_.Size()), -1);
    if (formatOfStyle_[style] < 0)
        formatOfStyle_[style] = MakeFormat(styles_.Get(style));
    return static_cast<std::uint32_t>(formatOfStyle_[style]);
}

std::uint32_t XlsxStyles::NumberFormatId(const std::wstring& code)
{
    if (code.empty())
        return 0;
    // "0.00" gets the built-in number 2 and needs no entry in the styles part; any other code is
    // listed there from 164 on.
    for (const auto& [builtIn, id] : kBuiltInFormats)
        if (code == builtIn)
            return id;
    return numberFormats_.emplace(code, kFirstCustomFormat + static_cast<std::uint32_t>(numberFormats_.size()))
        .first->second;
}

// The format is identified by its finished XML, so two styles that differ only in something not
// written here share one number.
std::uint32_t XlsxStyles::MakeFormat(const CellStyle& style)
{
    const std::uint32_t numberFormat = NumberFormatId(NumberFormat(style));
    const std::uint32_t font = NumberOf(fonts_, FontXml(style), 1);
    // Cells with the default back colour use fill 0, meaning no fill. The first other colour gets
    // number 2, after the two fixed fills.
    const bool filled = style.backColor != CellStyle().backColor;
    const std::uint32_t fill = filled ? NumberOf(fills_, FillXml(style), kDefaultFills) : 0;
    std::string xml = "<xf numFmtId=\"" + std::to_string(numberFormat) + "\" fontId=\"" + std::to_string(font) +
                      "\" fillId=\"" + std::to_string(fill) + "\" borderId=\"0\" xfId=\"0\"";
    if (numberFormat != 0)
        xml += " applyNumberFormat=\"1\"";
    xml += " applyFont=\"1\"";
    if (filled)
        xml += " applyFill=\"1\"";
    xml += " applyAlignment=\"1\"><alignment horizontal=\"" + std::string(Alignment(style)) + "\"/></xf>";
    // Numbered from 1 because 0 belongs to the plain format.
    return NumberOf(formats_, xml, 1);
}

std::string XlsxStyles::Xml() const
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // The element is left out altogether when no custom code was used.
    if (!numberFormats_.empty()) {
        std::string items;
        for (const std::wstring* code : InOrder(numberFormats_, kFirstCustomFormat)) {
            items += "<numFmt numFmtId=\"" + std::to_string(numberFormats_.at(*code)) + "\" formatCode=\"";
            AppendXmlText(items, *code, true);
            items += "\"/>";
        }
        xml += Counted("numFmts", numberFormats_.size(), items);
    }
    // Font 0 is the package's default and is not in the map, so the map's fonts start at 1 and the
    // count is one higher than its size.
    std::string fonts = "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>";
    for (const std::string* font : InOrder(fonts_, 1))
        fonts += *font;
    xml += Counted("fonts", fonts_.size() + 1, fonts);
    std::string fills =
        "<fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>";
    for (const std::string* fill : InOrder(fills_, kDefaultFills))
        fills += *fill;
    // The count includes the two fixed fills written just above, which is what makes kDefaultFills
    // the first free number.
    xml += Counted("fills", fills_.size() + kDefaultFills, fills);
    xml += "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    // Format 0, used by cells that carry no "s" attribute; the formats made by MakeFormat follow
    // it in number order.
    std::string formats = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    for (const std::string* format : InOrder(formats_, 1))
        formats += *format;
    xml += Counted("cellXfs", formats_.size() + 1, formats);
    return xml + "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                 "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";
}

} // namespace rux::spread
