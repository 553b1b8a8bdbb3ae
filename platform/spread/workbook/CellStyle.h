#pragma once
// How a cell shows and takes its value: type and its format, lock, font,
// colours, alignment, borders and the button and combo-box settings. Cells
// share styles through the workbook's style pool.

#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace rux::spread {

// The cell types, numbered as callers pass them.
enum class CellType : std::int32_t {
    Date = 0,
    Edit = 1,
    Float = 2,
    Integer = 3,
    Pic = 4,
    StaticText = 5,
    Time = 6,
    Button = 7,
    ComboBox = 8,
    Picture = 9,
    CheckBox = 10,
    OwnerDrawn = 11,
    Currency = 12,
    Number = 13,
    Percent = 14,
    Scientific = 15,
};
inline constexpr std::int32_t kLastCellType = 15;

inline constexpr std::int32_t kDateFormatDefault = 99;

// Every setting of a style, by the number it keeps in the workbook file.
// Numbers are never reused: a new setting takes a new number.
enum class StyleField : std::uint8_t {
    CellType = 1,
    DateFormat,
    DecimalPlaces,
    HAlign,
    ComboEditable,
    ComboList,
    ComboIndex,
    Locked,
    FontName,
    FontSize,
    FontBold,
    FontItalic,
    FontUnderline,
    BackColor,
    ForeColor,
    CurrencySymbol,
    EditLength,
    NumberMin,
    NumberMax,
    SpinEnabled,
    SpinIncrement,
    PercentDecimalPlaces,
    PercentMin,
    PercentMax,
    OwnerDrawStyle,
    PictureCenter,
    ButtonText,
    ButtonTextColor,
    ButtonPicturePosition,
    NumberDisplayFlag,
    BorderLeft,
    BorderRight,
    BorderTop,
    BorderBottom,
};
inline constexpr int kStyleFieldCount = 34;

// A setting's value: numbers and flags as integers or reals, texts as texts.
using StyleValue = std::variant<std::int32_t, double, std::wstring>;

// A border side: style (0 none) and colour.
struct CellBorder {
    std::int32_t style = 0;
    std::int32_t color = 0;
    bool operator==(const CellBorder&) const = default;
};

struct CellStyle {
    std::int32_t cellType = static_cast<std::int32_t>(CellType::Edit);
    std::int32_t dateFormat = kDateFormatDefault;
    std::int32_t decimalPlaces = 2;
    std::int32_t hAlign = 0; // 0 left, 1 right, 2 centre
    std::int32_t comboEditable = 0;
    std::wstring comboList; // items separated by tab characters
    std::int32_t comboIndex = -1;
    std::int32_t locked = 1; // takes effect while the sheet is protected
    std::wstring fontName = L"Arial";
    double fontSize = 10.0;
    std::int32_t fontBold = 0;
    std::int32_t fontItalic = 0;
    std::int32_t fontUnderline = 0;
    std::int32_t backColor = 0xFFFFFF; // OLE colours: 0x00BBGGRR
    std::int32_t foreColor = 0;
    std::wstring currencySymbol; // empty: the locale's
    std::int32_t editLength = 60;
    double numberMin = -99999999999.0;
    double numberMax = 99999999999.0;
    std::int32_t spinEnabled = 0;
    double spinIncrement = 1.0;
    std::int32_t percentDecimalPlaces = 2;
    double percentMin = -99999999999.0;
    double percentMax = 99999999999.0;
    std::int32_t ownerDrawStyle = 0;
    std::int32_t pictureCenter = 0;
    std::wstring buttonText;
    std::int32_t buttonTextColor = 0;
    std::int32_t buttonPicturePosition = 0;
    std::int32_t numberDisplayFlag = 1;
    std::array<CellBorder, 4> borders{}; // left, right, top, bottom

    bool operator==(const CellStyle&) const = default;

    CellType Type() const { return static_cast<CellType>(cellType); }
    StyleValue Get(StyleField field) const;
    // False when the value has the wrong kind for the field or is out of its range.
    bool Set(StyleField field, const StyleValue& value);
};

struct CellStyleHash {
    std::size_t operator()(const CellStyle& style) const noexcept;
};

bool IsKnownStyleField(int number);
// The kind of value a field holds: 0 integer, 1 real, 2 text.
int StyleFieldKind(StyleField field);

} // namespace rux::spread
