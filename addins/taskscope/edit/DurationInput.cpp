#include "addins/taskscope/edit/DurationInput.h"

#include "addins/taskscope/formatting/DurationTexts.h"
#include "platform/oleaut/text/ShownNumbers.h"

#include <cmath>
#include <cwctype>

namespace rux::taskscope {

namespace {

RuxDurationUnit DefaultUnit(SheetContext& context)
{
    if (context.shared.options.durationFormat == kDurationHours)
        return duHour;
    RuxDurationUnit unit = duDay;
    if (context.tree == nullptr || FAILED(context.tree->get_DefaultDurationUnit(&unit)))
        return duDay;
    return unit;
}

wchar_t Upper(wchar_t c)
{
    return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

// The first unit, from hours up, whose translated name begins with the letter.
bool UnitOfLetter(const DurationUnitNames& names, wchar_t letter, RuxDurationUnit& unit)
{
    for (RuxDurationUnit candidate : {duHour, duDay, duWeek, duMonth, duYear}) {
        const auto at = static_cast<std::size_t>(candidate);
        if (at < names.size() && names[at].Length() > 0 && Upper(names[at].m_str[0]) == Upper(letter)) {
            unit = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<DurationInput> ParseDurationText(SheetContext& context, const std::wstring& text)
{
    // A single-precision number with the decimal mark the cells show, then an optional unit letter.
    const auto typed = ReadTypedNumberAndLetter(text);
    if (!typed)
        return std::nullopt;
    const auto number = static_cast<float>(typed->number);
    if (!std::isfinite(number) || number < 0)
        return std::nullopt;
    DurationInput result;
    result.unit = DefaultUnit(context);
    if (typed->letter != 0)
        UnitOfLetter(context.shared.unitNames, typed->letter, result.unit);
    // A typed "-0" is no negative duration.
    const double value = number == 0 ? 0.0 : static_cast<double>(number);
    result.days = ConvertDurationToDays(context.document, value, result.unit);
    return result;
}

} // namespace rux::taskscope
