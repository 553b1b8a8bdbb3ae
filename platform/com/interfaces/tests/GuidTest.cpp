/*
 * Checks the GUID text conversions and GUID creation against one known value whose digits run in
 * sequence, so a swapped byte or field shows at once. The tests cover the field layout, the exact
 * text written, round trips through both the task-memory and the std::wstring functions, refusal
 * of malformed text, and the marker bits of created GUIDs.
 */
#include "platform/com/interfaces/Guid.h"
#include "platform/base/HResult.h"
#include "platform/com/interfaces/TaskMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

constexpr GUID KnownGuid = MakeGuid("{01234567-89AB-CDEF-0123-456789ABCDEF}");

TEST(Guid, MemoryLayoutFollowsTheTextForm)
{
    EXPECT_EQ(0x01234567u, KnownGuid.Data1);
    EXPECT_EQ(0x89ABu, KnownGuid.Data2);
    EXPECT_EQ(0xCDEFu, KnownGuid.Data3);
    const BYTE tail[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(0, std::memcmp(tail, KnownGuid.Data4, 8));
}

TEST(Guid, StringFromGuid2WritesUpperCaseRegistryForm)
{
    OLECHAR text[39];
    ASSERT_EQ(39, StringFromGUID2(MakeGuid("a1b2c3d4-0e0f-4a5b-8c9d-0a1b2c3d4e5f"), text, 39));
    EXPECT_STREQ(L"{A1B2C3D4-0E0F-4A5B-8C9D-0A1B2C3D4E5F}", text);

    // The 38 characters would fit, but the terminator needs a 39th place, so nothing is written.
    OLECHAR shortBuffer[38];
    EXPECT_EQ(0, StringFromGUID2(KnownGuid, shortBuffer, 38));
}

TEST(Guid, TextRoundTrips)
{
    LPOLESTR text = nullptr;
    ASSERT_EQ(S_OK, StringFromCLSID(KnownGuid, &text));
    EXPECT_STREQ(L"{01234567-89AB-CDEF-0123-456789ABCDEF}", text);
    CLSID parsed{};
    EXPECT_EQ(S_OK, CLSIDFromString(text, &parsed));
    EXPECT_EQ(KnownGuid, parsed);
    CoTaskMemFree(text);

    GUID fromWide{};
    EXPECT_TRUE(GuidFromString(GuidToString(KnownGuid), &fromWide));
    EXPECT_EQ(KnownGuid, fromWide);

    IID lowerCase{};
    EXPECT_EQ(S_OK, IIDFromString(L"{01234567-89ab-cdef-0123-456789abcdef}", &lowerCase));
    EXPECT_EQ(KnownGuid, lowerCase);
}

TEST(Guid, MalformedTextIsRefusedAndLeavesTheTargetAlone)
{
    // The non-hexadecimal and misplaced-dash cases have the full 38 characters and both braces, so
    // they get past the first check. In the latter, offset 9 holds '8' where a dash is required.
    const wchar_t* cases[] = {
        L"",
        L"01234567-89AB-CDEF-0123-456789ABCDEF",    // no braces
        L"{01234567-89AB-CDEF-0123-456789ABCDEF",   // no closing brace
        L"{01234567-89AB-CDEF-0123-456789ABCDEF}x", // trailing text
        L"{01234567-89AB-CDEF-0123-456789ABCDEG}",  // not hexadecimal
        L"{0123456789AB-CDEF-0123-456789ABCDEF-}",  // dash misplaced
        L"{01234567-89AB-CDEF-0123-456789ABCDE}",   // one digit short
        L"RuxTest.Counter",
    };
    for (const wchar_t* text : cases) {
        // Starting from a non-zero value makes a target cleared on failure visible.
        CLSID clsid = KnownGuid;
        EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromString(text, &clsid)) << text;
        EXPECT_EQ(KnownGuid, clsid) << text;
        GUID guid{};
        EXPECT_FALSE(GuidFromString(text, &guid)) << text;
    }
    CLSID clsid{};
    EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromString(nullptr, &clsid));
    // The explicit length keeps the embedded null: size() is 38 and passes, but wcslen counts 36
    // and the parse refuses it.
    EXPECT_FALSE(GuidFromString(std::wstring(L"{01234567-89AB-CDEF-0123-456789ABCDE\0}", 38), &clsid));
}

TEST(Guid, CreatedGuidsAreRandomVersion4)
{
    std::set<GUID> seen;
    for (int i = 0; i < 100; ++i) {
        GUID guid;
        ASSERT_EQ(S_OK, CoCreateGuid(&guid));
        // The top four bits of Data3 hold the version, and the top two bits of Data4[0] the
        // variant.
        EXPECT_EQ(0x4000, guid.Data3 & 0xF000);
        EXPECT_EQ(0x80, guid.Data4[0] & 0xC0);
        seen.insert(guid);
    }
    // The set drops equal values, so a repeated GUID would leave fewer than 100.
    EXPECT_EQ(100u, seen.size());
}

} // namespace
