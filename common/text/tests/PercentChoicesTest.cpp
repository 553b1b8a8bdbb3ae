// The steps of the percent box: which step a percent shows as, and what a step writes.

#include "common/text/PercentChoices.h"

#include <gtest/gtest.h>

namespace rux::common {
namespace {

TEST(PercentChoices, EachPercentShowsTheStepAtOrBelowIt)
{
    struct Case {
        LONG percent;
        const wchar_t* shown;
    };
    const Case cases[] = {{0, L"0%"},   {9, L"0%"},   {10, L"10%"},   {24, L"10%"}, {25, L"25%"},
                          {49, L"35%"}, {50, L"50%"}, {60, L"50%"},   {64, L"50%"}, {65, L"65%"},
                          {89, L"75%"}, {99, L"90%"}, {100, L"100%"}, {-5, L"0%"},  {250, L"100%"}};
    for (const Case& c : cases)
        EXPECT_STREQ(PercentChoiceText(PercentValueToChoice(c.percent)), c.shown) << c.percent;
    // A chosen step writes its own value back, and shows as itself.
    for (int choice = 0; choice < kPercentChoiceCount; ++choice)
        EXPECT_EQ(PercentValueToChoice(PercentChoiceToValue(choice)), choice);
    EXPECT_EQ(PercentChoiceToValue(9), 0);
}

} // namespace
} // namespace rux::common
