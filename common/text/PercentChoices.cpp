#include "common/text/PercentChoices.h"

namespace rux::common {

namespace {

constexpr LONG kValues[kPercentChoiceCount] = {0, 10, 25, 35, 50, 65, 75, 90, 100};
constexpr const wchar_t* kTexts[kPercentChoiceCount] = {L"0%",  L"10%", L"25%", L"35%", L"50%",
                                                        L"65%", L"75%", L"90%", L"100%"};

} // namespace

int PercentValueToChoice(LONG percent)
{
    // Each step covers the values up to the next one; the 50 % step reaches
    // up to 64, as 65 has a step of its own.
    int choice = 0;
    while (choice + 1 < kPercentChoiceCount && percent >= kValues[choice + 1])
        ++choice;
    return choice;
}

LONG PercentChoiceToValue(int choice)
{
    return choice >= 0 && choice < kPercentChoiceCount ? kValues[choice] : 0;
}

const wchar_t* PercentChoiceText(int choice)
{
    return choice >= 0 && choice < kPercentChoiceCount ? kTexts[choice] : L"";
}

} // namespace rux::common
