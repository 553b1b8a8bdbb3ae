#include "addins/sheets/formulas/EnteredValueTypes.h"

namespace rux::formulas {

struct EnteredValueTypes::Patterns {};

EnteredValueLocale CurrentEnteredValueLocale()
{
    return {};
}

EnteredValueTypes::EnteredValueTypes(const EnteredValueLocale& locale)
    : patterns_(std::make_unique<Patterns>()), locale_(locale)
{
}

EnteredValueTypes::~EnteredValueTypes() = default;

EnteredValue EnteredValueTypes::Classify(std::wstring_view) const
{
    return {};
}

void EnteredValueTypes::TypeEnteredValue(IGrid*, std::wstring_view) const {}

} // namespace rux::formulas
