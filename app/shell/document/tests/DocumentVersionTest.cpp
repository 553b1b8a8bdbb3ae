// The version text of a document: stored with a point, read the same under a
// user's decimal comma.

#include "app/shell/opening/DocumentVersion.h"

#include "platform/oleaut/text/tests/DecimalCommaScope.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace rux::shell {

namespace {

TEST(DocumentVersion, OldVersionsAreTheEmptyTextAndNumbersBelowTwoAndAHalfInAnyLocale)
{
    const struct {
        const wchar_t* text;
        bool old;
    } cases[] = {
        {L"", true},     {L" \t", true},  {L"2.4", true},  {L" 2.49 ", true}, {L"1", true},    {L"2.5", false},
        {L"2.10", true}, {L"3.0", false}, {L"2,4", false}, {L"2.4b", false},  {L"new", false}, {L"2.4.1", false},
    };
    const auto check = [&](const char* where) {
        for (const auto& c : cases)
            EXPECT_EQ(IsOldDocumentVersion(c.text), c.old)
                << std::string(c.text, c.text + std::wcslen(c.text)) << " " << where;
    };
    check("in the test's locale");
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    check("under a decimal comma");
}

} // namespace

} // namespace rux::shell
