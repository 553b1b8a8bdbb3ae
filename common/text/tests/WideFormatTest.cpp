// Wide formats as the callers write them, translated for the C library.

#include "common/text/WideFormat.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace rux::common::tests {

namespace {

// For the callers %s is wide text and %S or %hs narrow; the C library needs %ls for wide and %s
// for narrow. Flags, width, precision and a star are carried over, and a lone % at the end stays.
TEST(WideFormatTest, TextConversionsFollowTheCallersConventions)
{
    const struct {
        const wchar_t* from;
        const wchar_t* to;
    } cases[] = {
        {L"Begin - %s", L"Begin - %ls"},
        {L"%c", L"%lc"},
        {L"%hs and %hc", L"%s and %c"},
        {L"%ls %ws %lc", L"%ls %ls %lc"},
        {L"%S %C", L"%s %c"},
        {L"%-10.3s|", L"%-10.3ls|"},
        {L"%*s", L"%*ls"},
        {L"100%% %d", L"100%% %d"},
        {L"%I64d %I64x", L"%lld %llx"},
        {L"%08x %ld %u", L"%08x %ld %u"},
        {L"%.2f %p", L"%.2f %p"},
        {L"trailing %", L"trailing %"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(WideFormat::ToLibraryFormat(row.from), row.to) << "from " << ::testing::PrintToString(row.from);
}

// Gathers the arguments for the va_list form. Each must have the type its conversion names, since
// nothing converts it on the way.
std::wstring Format(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = WideFormat::Format(format, arguments);
    va_end(arguments);
    return text;
}

TEST(WideFormatTest, FormatsWideAndNarrowArgumentsAndLongResults)
{
    // 2^40 needs more than 32 bits, so a shortened %I64d would show.
    EXPECT_EQ(Format(L"%s=%d, %hs, %I64d", L"w\u00f6rd", 42, "narrow", std::int64_t(1) << 40),
              L"w\u00f6rd=42, narrow, 1099511627776");
    // The result has 5002 characters, to show that long text is not cut.
    const std::wstring longText(5000, L'x');
    EXPECT_EQ(Format(L"[%s]", longText.c_str()), L"[" + longText + L"]");
}

} // namespace

} // namespace rux::common::tests
