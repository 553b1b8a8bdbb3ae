/*
 * Checks counted strings at two levels: the Sys functions, which work on a raw pointer whose
 * length is stored with it, and CComBSTR, which owns such a pointer. The raw tests allocate a
 * string, compare its length, content and terminator, and free it by hand. The wrapper tests
 * follow ownership through Attach, Detach, CopyTo and moves, then joining and comparison. The
 * ordering test alone installs a locale, because the order of its keys depends on it.
 */
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/tests/LocaleScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

TEST(Bstr, LengthsCountCharactersAndBytes)
{
    BSTR text = SysAllocString(L"abc");
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(SysStringByteLen(text), 3 * sizeof(OLECHAR));
    EXPECT_EQ(text[3], L'\0');
    SysFreeString(text);

    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    SysFreeString(nullptr);
}

TEST(Bstr, EmbeddedZerosCount)
{
    const OLECHAR data[] = {L'a', L'\0', L'b', L'\0'};
    BSTR text = SysAllocStringLen(data, 4);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 4u);
    EXPECT_EQ(std::wstring(text, SysStringLen(text)), std::wstring(data, 4));
    // The zero at index 3 is data and counts; this one at index 4 is the terminator, which lies
    // outside the length.
    EXPECT_EQ(text[4], L'\0');
    SysFreeString(text);
}

TEST(Bstr, ByteStringsKeepOddLengthsAndEndInZeros)
{
    for (UINT length : {0u, 1u, 3u, 5u, 7u, 8u}) {
        std::string bytes(length, '\x7F');
        BSTR text = SysAllocStringByteLen(bytes.data(), length);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(SysStringByteLen(text), length) << length;
        EXPECT_EQ(SysStringLen(text), length / sizeof(OLECHAR)) << length;
        const char* raw = reinterpret_cast<const char*>(text);
        EXPECT_EQ(std::memcmp(raw, bytes.data(), length), 0);
        EXPECT_EQ(raw[length], '\0') << "byte terminator after " << length;
        // The index rounds up to the next whole character. With four-byte characters a length of 5
        // gives index 2, so the terminator fills bytes 8 to 11, past the odd tail.
        EXPECT_EQ(text[(length + sizeof(OLECHAR) - 1) / sizeof(OLECHAR)], L'\0') << "character terminator";
        SysFreeString(text);
    }
}

TEST(Bstr, NullSourceGivesZeroFilledString)
{
    BSTR text = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(std::wstring(text, 3), std::wstring(3, L'\0'));
    SysFreeString(text);
}

TEST(Bstr, ReallocationMayReadFromTheOldString)
{
    BSTR text = SysAllocString(L"hello world");
    // The source points into the string being replaced, so the old block must not be released
    // before its text is copied. Offset 6 skips "hello " and leaves "world".
    ASSERT_TRUE(SysReAllocString(&text, text + 6));
    EXPECT_EQ(std::wstring(text), L"world");
    ASSERT_TRUE(SysReAllocStringLen(&text, text, 3));
    EXPECT_EQ(std::wstring(text, SysStringLen(text)), L"wor");
    SysFreeString(text);
}

TEST(Bstr, ReallocationKeepsTheNewTextWhateverTheLengthBefore)
{
    BSTR text = nullptr;
    // Lengths grow and shrink by small and large steps, and each length gets its own letter: 70000
    // % 26 is 8, an i, while 69993 % 26 is 1, a b. Characters left over from the string before
    // would show.
    for (UINT length : {5u, 0u, 70000u, 69993u, 70010u, 3u, 40u}) {
        const std::wstring wanted(length, static_cast<wchar_t>(L'a' + length % 26));
        ASSERT_TRUE(SysReAllocStringLen(&text, wanted.c_str(), length)) << length;
        EXPECT_EQ(SysStringLen(text), length);
        EXPECT_EQ(std::wstring(text, SysStringLen(text)), wanted) << length;
        EXPECT_EQ(text[length], L'\0') << length;
    }
    ASSERT_TRUE(SysReAllocStringLen(&text, nullptr, 4));
    EXPECT_EQ(std::wstring(text, 4), std::wstring(4, L'\0'));
    SysFreeString(text);
}

TEST(ComBstr, CopiesKeepByteLength)
{
    CComBSTR bytes;
    // Three bytes are no whole number of characters, so a copy that measured by SysStringLen would
    // lose the tail.
    bytes.Attach(SysAllocStringByteLen("\x01\x02\x03", 3));
    CComBSTR copy(bytes);
    EXPECT_EQ(copy.ByteLength(), 3u);
    EXPECT_EQ(std::memcmp(copy.m_str, "\x01\x02\x03", 3), 0);

    BSTR detached = nullptr;
    ASSERT_EQ(bytes.CopyTo(&detached), S_OK);
    EXPECT_EQ(SysStringByteLen(detached), 3u);
    SysFreeString(detached);
}

TEST(ComBstr, OwnershipMoves)
{
    CComBSTR text(L"abc");
    BSTR raw = text.Detach();
    EXPECT_EQ(text.m_str, nullptr);
    CComBSTR other;
    other.Attach(raw);
    // Comparing pointers instead of text proves that the string changed owner without being
    // copied.
    EXPECT_EQ(other.m_str, raw);
    CComBSTR moved(std::move(other));
    EXPECT_EQ(moved.m_str, raw);
    EXPECT_EQ(other.m_str, nullptr);
    moved.Empty();
    EXPECT_TRUE(!moved);
}

TEST(ComBstr, AppendJoinsTextWithEmbeddedZeros)
{
    CComBSTR text(L"ab");
    // The count is passed because the literal holds a zero, at which a search for the terminator
    // would stop after "c".
    ASSERT_EQ(text.Append(L"c\0d", 3), S_OK);
    EXPECT_EQ(text.Length(), 5u);
    EXPECT_EQ(std::wstring(text.m_str, text.Length()), std::wstring(L"abc\0d", 5));
    text += text; // appending itself reads the old text
    EXPECT_EQ(text.Length(), 10u);

    CComBSTR empty;
    empty += L"x";
    EXPECT_TRUE(empty == L"x");
}

TEST(ComBstr, EqualityTreatsNullAsEmpty)
{
    CComBSTR null;
    CComBSTR empty(L"");
    EXPECT_TRUE(null == empty);
    EXPECT_TRUE(null == L"");
    EXPECT_TRUE(empty == nullptr);
    EXPECT_FALSE(CComBSTR(L"a") == CComBSTR(L"A"));
    EXPECT_TRUE(CComBSTR(2, L"abc") == L"ab");
}

TEST(ComBstr, OrdersMapKeysWithoutMergingDifferentTexts)
{
    rux::test::LocaleScope english(rux::EnglishUnitedStatesProfile());
    std::map<CComBSTR, int> keys;
    keys[CComBSTR(L"b")] = 1;
    keys[CComBSTR(L"a")] = 2;
    keys[CComBSTR(L"A")] = 3;
    ASSERT_EQ(keys.size(), 3u);
    // By code points A (65) would come before a (97). The collation puts the small letter first,
    // and all three keys stay apart.
    EXPECT_TRUE(keys.begin()->first == L"a");
}

} // namespace
