// Standard base64: padding, round trips of every length, and damaged text refused.

#include "common/text/Base64.h"

#include "platform/base/HResult.h"
#include "platform/com/interfaces/Guid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace rux::common::tests {

namespace {

std::wstring Encode(const std::string& bytes)
{
    std::wstring text;
    // The length comes from the string's size, so zero bytes inside the data are encoded too.
    Base64Encode(reinterpret_cast<const BYTE*>(bytes.data()), int(bytes.size()), text);
    return text;
}

TEST(Base64Test, EncodesWithPaddingAndAppends)
{
    const struct {
        std::string bytes;
        const wchar_t* text;
    } cases[] = {
        {"", L""},
        {"f", L"Zg=="},
        {"fo", L"Zm8="},
        {"foo", L"Zm9v"},
        {"foob", L"Zm9vYg=="},
        {"fooba", L"Zm9vYmE="},
        {"foobar", L"Zm9vYmFy"},
        {std::string("\xFB\xFF", 2), L"+/8="},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Encode(row.bytes), row.text) << row.bytes;

    // Text already present must survive, since the encoder appends. One zero byte gives "AA" and
    // two padding signs.
    std::wstring text = L"prefix:";
    const BYTE one = 0;
    Base64Encode(&one, 1, text);
    EXPECT_EQ(text, L"prefix:AA==");
}

TEST(Base64Test, AGuidGivesTwentyFourCharactersEndingInPadding)
{
    GUID guid{};
    ASSERT_EQ(CoCreateGuid(&guid), S_OK);
    const std::wstring text = Base64GuidText(guid);
    // 16 bytes are five groups of 3 and one byte left over: six groups of 4 characters, the last
    // with two padding signs.
    EXPECT_EQ(text.size(), 24u);
    EXPECT_EQ(text.substr(22), L"==");
    std::vector<BYTE> bytes;
    ASSERT_TRUE(Base64Decode(text, bytes));
    ASSERT_EQ(bytes.size(), sizeof guid);
    EXPECT_EQ(std::memcmp(bytes.data(), &guid, sizeof guid), 0);
}

TEST(Base64Test, EveryLengthAndByteValueRoundTrips)
{
    std::vector<BYTE> bytes;
    for (int length = 0; length <= 300; ++length) {
        bytes.assign(std::size_t(length), 0);
        // As 37 is odd, 256 consecutive values of i give every byte value once, so lengths from
        // 256 on cover them all. Adding length varies the data between rounds.
        for (int i = 0; i < length; ++i)
            bytes[std::size_t(i)] = BYTE((i * 37 + length) & 0xFF);
        std::wstring text;
        Base64Encode(bytes.data(), length, text);
        // Integer division rounds up to started groups: 4 bytes give 6 / 3 * 4 = 8 characters.
        EXPECT_EQ(text.size(), std::size_t((length + 2) / 3 * 4));
        // Filled beforehand, to show that decoding replaces old content, even for the empty text.
        std::vector<BYTE> decoded{1, 2, 3};
        ASSERT_TRUE(Base64Decode(text, decoded)) << length;
        EXPECT_EQ(decoded, bytes) << length;
    }
}

TEST(Base64Test, DecodingStopsAtPaddingAndIgnoresAnUnfinishedGroup)
{
    const struct {
        const wchar_t* text;
        // "Zm9vY" and "Zm9vYg" lose their unfinished second group, and "Zg==Zm9v" stops at the
        // padding although a whole group follows.
        std::string bytes;
    } cases[] = {
        {L"Zg==", "f"}, {L"Zm8=", "fo"}, {L"Zm9vY", "foo"}, {L"Zm9vYg", "foo"}, {L"Zg==Zm9v", "f"}, {L"", ""},
    };
    for (const auto& row : cases) {
        std::vector<BYTE> decoded;
        ASSERT_TRUE(Base64Decode(row.text, decoded)) << ::testing::PrintToString(row.text);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), row.bytes) << ::testing::PrintToString(row.text);
    }
}

TEST(Base64Test, DamagedTextIsRefusedWithNoBytes)
{
    // Several texts begin with a good group, so bytes already decoded must be dropped as well. The
    // low byte of U+0141 is 0x41, the letter "A": a decoder that cut characters down to a byte
    // would accept that text.
    for (const wchar_t* text :
         {L"Zm9v!m9v", L"Zm 9", L"Zm9v\nZm9v", L"=m9v", L"Z=9v", L"Zm9\u00e9", L"Zm9v\u0141AAA"}) {
        std::vector<BYTE> decoded{1, 2, 3};
        EXPECT_FALSE(Base64Decode(text, decoded)) << ::testing::PrintToString(text);
        EXPECT_TRUE(decoded.empty()) << ::testing::PrintToString(text);
    }
}

} // namespace

} // namespace rux::common::tests
