/*
 * Reads, writes, hashes and classifies the settings of a cell style, each addressed by a field
 * number and carried in one variant value. Get copies a member into the variant. Set hands the
 * value to a small assign helper that checks its kind, and for some fields its range, before
 * touching the member, so a refused value leaves the style as it was. The hash reads the members
 * directly and has to agree with the equality of CellStyle. StyleFieldKind leans on Get, so the
 * kind Get returns for a field must be the kind Set accepts.
 */
#include "platform/spread/workbook/CellStyle.h"

#include <functional>

namespace rux::spread {

namespace {

// Succeeds only when the variant holds exactly T. Nothing is converted, so the integer 10 offered
// to a double member is refused and the target keeps its value.
template <class T>
bool Assign(T& target, const StyleValue& value)
{
    if (const T* typed = std::get_if<T>(&value)) {
        target = *typed;
        return true;
    }
    return false;
}

// Any nonzero integer is stored as 1, so -1 and 1 leave the same member behind. Otherwise two
// styles with the same meaning would compare unequal and could not be shared.
bool AssignFlag(std::int32_t& target, const StyleValue& value)
{
    std::int32_t flag = 0;
    if (!Assign(flag, value))
        return false;
    target = flag != 0 ? 1 : 0;
    return true;
}

// Both ends are allowed: with 0 to 15, 15 is stored and 16 is refused. The number lands in a local
// first, because Assign writes its target before the range has been looked at.
bool AssignInRange(std::int32_t& target, const StyleValue& value, std::int32_t low, std::int32_t high)
{
    std::int32_t number = 0;
    if (!Assign(number, value) || number < low || number > high)
        return false;
    target = number;
    return true;
}

// Accepts 0 to 3 and also kDateFormatDefault (99), which lies apart from that run, so a single low
// and high bound would not do: 4 and 98 are both refused.
bool AssignDateFormat(std::int32_t& target, const StyleValue& value)
{
    std::int32_t number = 0;
    if (!Assign(number, value) || ((number < 0 || number > 3) && number != kDateFormatDefault))
        return false;
    target = number;
    return true;
}

// Gives a border field its place in the borders array: BorderLeft (31) becomes 0 and BorderBottom
// (34) becomes 3. This holds only while the four border fields stay consecutive and in the order
// of the array.
constexpr int BorderIndex(StyleField field)
{
    return static_cast<int>(field) - static_cast<int>(StyleField::BorderLeft);
}

} // namespace

// The member's own type picks the variant alternative. A number that matches no field falls out of
// the switch and reads as integer 0, which looks like a real value, so callers holding a raw
// number need IsKnownStyleField first.
StyleValue CellStyle::Get(StyleField field) const
{
    switch (field) {
    case StyleField::CellType: return cellType;
    case StyleField::DateFormat: return dateFormat;
    case StyleField::DecimalPlaces: return decimalPlaces;
    case StyleField::HAlign: return hAlign;
    case StyleField::ComboEditable: return comboEditable;
    case StyleField::ComboList: return comboList;
    case StyleField::ComboIndex: return comboIndex;
    case StyleField::Locked: return locked;
    case StyleField::FontName: return fontName;
    case StyleField::FontSize: return fontSize;
    case StyleField::FontBold: return fontBold;
    case StyleField::FontItalic: return fontItalic;
    case StyleField::FontUnderline: return fontUnderline;
    case StyleField::BackColor: return backColor;
    case StyleField::ForeColor: return foreColor;
    case StyleField::CurrencySymbol: return currencySymbol;
    case StyleField::EditLength: return editLength;
    case StyleField::NumberMin: return numberMin;
    case StyleField::NumberMax: return numberMax;
    case StyleField::SpinEnabled: return spinEnabled;
    case StyleField::SpinIncrement: return spinIncrement;
    case StyleField::PercentDecimalPlaces: return percentDecimalPlaces;
    case StyleField::PercentMin: return percentMin;
    case StyleField::PercentMax: return percentMax;
    case StyleField::OwnerDrawStyle: return ownerDrawStyle;
    case StyleField::PictureCenter: return pictureCenter;
    case StyleField::ButtonText: return buttonText;
    case StyleField::ButtonTextColor: return buttonTextColor;
    case StyleField::ButtonPicturePosition: return buttonPicturePosition;
    case StyleField::NumberDisplayFlag: return numberDisplayFlag;
    case StyleField::BorderLeft:
    case StyleField::BorderRight:
    case StyleField::BorderTop:
    case StyleField::BorderBottom: {
        const CellBorder& border = borders[BorderIndex(field)];
        // A side travels as one integer, style in the low byte and colour in the 24 bits above:
        // style 1 with colour 0x0000FF gives 0x0000FF01. The masks keep either part from spilling
        // into the other.
        return static_cast<std::int32_t>((border.style & 0xFF) | (border.color & 0xFFFFFF) << 8);
    }
    }
    return std::int32_t{0};
}

bool CellStyle::Set(StyleField field, const StyleValue& value)
{
    switch (field) {
    case StyleField::CellType: return AssignInRange(cellType, value, 0, kLastCellType);
    case StyleField::DateFormat: return AssignDateFormat(dateFormat, value);
    case StyleField::DecimalPlaces: return AssignInRange(decimalPlaces, value, 0, 15);
    case StyleField::HAlign: return AssignInRange(hAlign, value, 0, 2);
    case StyleField::ComboEditable: return AssignFlag(comboEditable, value);
    case StyleField::ComboList: return Assign(comboList, value);
    case StyleField::ComboIndex: return Assign(comboIndex, value);
    case StyleField::Locked: return AssignFlag(locked, value);
    case StyleField::FontName: return Assign(fontName, value);
    case StyleField::FontSize: {
        double size = 0;
        // Written as a negated "in range" test so that NaN, which fails every comparison, is
        // refused too.
        if (!Assign(size, value) || !(size > 0.0 && size <= 1638.0))
            return false;
        fontSize = size;
        return true;
    }
    case StyleField::FontBold: return AssignFlag(fontBold, value);
    case StyleField::FontItalic: return AssignFlag(fontItalic, value);
    case StyleField::FontUnderline: return AssignFlag(fontUnderline, value);
    case StyleField::BackColor: return Assign(backColor, value);
    case StyleField::ForeColor: return Assign(foreColor, value);
    case StyleField::CurrencySymbol: return Assign(currencySymbol, value);
    case StyleField::EditLength: return AssignInRange(editLength, value, 0, 1 << 20);
    case StyleField::NumberMin: return Assign(numberMin, value);
    case StyleField::NumberMax: return Assign(numberMax, value);
    case StyleField::SpinEnabled: return AssignFlag(spinEnabled, value);
    case StyleField::SpinIncrement: return Assign(spinIncrement, value);
    case StyleField::PercentDecimalPlaces: return AssignInRange(percentDecimalPlaces, value, 0, 15);
    case StyleField::PercentMin: return Assign(percentMin, value);
    case StyleField::PercentMax: return Assign(percentMax, value);
    case StyleField::OwnerDrawStyle: return Assign(ownerDrawStyle, value);
    case StyleField::PictureCenter: return AssignFlag(pictureCenter, value);
    case StyleField::ButtonText: return Assign(buttonText, value);
    case StyleField::ButtonTextColor: return Assign(buttonTextColor, value);
    case StyleField::ButtonPicturePosition: return Assign(buttonPicturePosition, value);
    case StyleField::NumberDisplayFlag: return AssignFlag(numberDisplayFlag, value);
    case StyleField::BorderLeft:
    case StyleField::BorderRight:
    case StyleField::BorderTop:
    case StyleField::BorderBottom: {
        std::int32_t packed = 0;
        if (!Assign(packed, value))
            return false;
        // The colour is masked after the shift because a packed value with its top bit set is
        // negative and shifts in ones: 0xFFFFFF01 shifted by 8 is -1, and the mask brings back
        // 0xFFFFFF.
        borders[BorderIndex(field)] = CellBorder{packed & 0xFF, (packed >> 8) & 0xFFFFFF};
        return true;
    }
    }
    return false;
}

// Styles that compare equal must hash alike, so a member added to CellStyle belongs here as well;
// leaving it out would keep the hash valid but make styles differing only in it collide.
std::size_t CellStyleHash::operator()(const CellStyle& style) const noexcept
{
    // Every member mixed as it is stored, nothing copied: interning hashes a style on every cell write.
    std::size_t hash = 1469598103934665603ull;
    // Xor then multiply makes the order count, so the same numbers held by different members
    // generally hash differently. The unsigned product is meant to wrap.
    auto mix = [&hash](std::size_t value) { hash = (hash ^ value) * 1099511628211ull; };
    auto number = [&mix](std::int32_t value) { mix(std::hash<std::int32_t>{}(value)); };
    auto real = [&mix](double value) { mix(std::hash<double>{}(value)); };
    auto text = [&mix](const std::wstring& value) { mix(std::hash<std::wstring>{}(value)); };
    for (std::int32_t value : {style.cellType,
                               style.dateFormat,
                               style.decimalPlaces,
                               style.hAlign,
                               style.comboEditable,
                               style.comboIndex,
                               style.locked,
                               style.fontBold,
                               style.fontItalic,
                               style.fontUnderline,
                               style.backColor,
                               style.foreColor,
                               style.editLength,
                               style.spinEnabled,
                               style.percentDecimalPlaces,
                               style.ownerDrawStyle,
                               style.pictureCenter,
                               style.buttonTextColor,
                               style.buttonPicturePosition,
                               style.numberDisplayFlag})
        number(value);
    // Hashing through std::hash rather than the raw bytes matters for zero: 0.0 and -0.0 compare
    // equal and so must give the same hash.
    for (double value :
         {style.fontSize, style.numberMin, style.numberMax, style.spinIncrement, style.percentMin, style.percentMax})
        real(value);
    text(style.comboList);
    text(style.fontName);
    text(style.currencySymbol);
    text(style.buttonText);
    for (const CellBorder& border : style.borders) {
        number(border.style);
        number(border.color);
    }
    return hash;
}

// Field numbers run from 1 without gaps, so the count is also the highest number; kStyleFieldCount
// has to grow with the enumeration.
bool IsKnownStyleField(int number)
{
    return number >= 1 && number <= kStyleFieldCount;
}

// Asks a default style for the field and returns the position of the alternative it got, so the
// answer depends on the order of types in StyleValue. An unknown field reports 0, as Get falls
// back to an integer.
int StyleFieldKind(StyleField field)
{
    return CellStyle{}.Get(field).index();
}

} // namespace rux::spread
