// The one name check that keeps names of files and folders the program makes
// inside its own folders from reaching outside them.

#include "common/files/PlainFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace rux::common::tests {

TEST(PlainFileNameTest, AcceptsOnlyNamesThatStayInTheirFolder)
{
    const struct {
        std::wstring name;
        bool plain;
    } cases[] = {
        {L"Plan", true},
        {L"report.final.pdf", true},
        {L"...", true},
        {L".hidden", true},
        {L"", false},
        {L".", false},
        {L"..", false},
        {L"a/b", false},
        {L"..\\x", false},
        {L"/etc", false},
        {std::wstring(L"a\0b", 3), false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsPlainFileName(row.name), row.plain) << std::string(row.name.begin(), row.name.end());
}

} // namespace rux::common::tests
