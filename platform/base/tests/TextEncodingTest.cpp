/*
 * Checks the conversions in both directions against exact bytes, then feeds each decoder and
 * encoder input it must refuse. An empty optional is the sign of refusal, which differs from a
 * successful empty text.
 */
#include "platform/base/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TextEncoding, RoundTripsIncludingCharactersBeyondTheBasicPlane)
{
    // Covers UTF-8 lengths of one to four bytes, the last code point, and U+FEFF, which must come
    // through as ordinary text.
    const std::wstring text = L"A\u00E9\u20AC\U0001F600\U0010FFFF\uFEFF";
    const auto utf16 = rux::Utf16LeFromWide(text);
    ASSERT_TRUE(utf16);
    // The last two code points beyond U+FFFF take surrogate pairs: U+1F600 is D83D DE00 and
    // U+10FFFF is DBFF DFFF, each unit low byte first.
    const Bytes expected = {0x41, 0x00, 0xE9, 0x00, 0xAC, 0x20, 0x3D, 0xD8,
                            0x00, 0xDE, 0xFF, 0xDB, 0xFF, 0xDF, 0xFF, 0xFE};
    EXPECT_EQ(*utf16, expected);
    EXPECT_EQ(rux::WideFromUtf16Le(*utf16), text);

    const auto utf8 = rux::Utf8FromWide(text);
    ASSERT_TRUE(utf8);
    EXPECT_EQ(*utf8, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xEF\xBB\xBF");
    EXPECT_EQ(rux::WideFromUtf8(*utf8), text);
}

TEST(TextEncoding, EmptyAndEmbeddedZerosSurvive)
{
    EXPECT_EQ(rux::WideFromUtf16Le(Bytes{}), L"");
    // The explicit length keeps the text from ending at the embedded zero.
    const std::wstring withZero(L"a\0b", 3);
    EXPECT_EQ(rux::WideFromUtf8(*rux::Utf8FromWide(withZero)), withZero);
    EXPECT_EQ(rux::WideFromUtf16Le(*rux::Utf16LeFromWide(withZero)), withZero);
}

TEST(TextEncoding, InvalidUtf8IsRefused)
{
    // Each case reaches the decoder as a C string, so a case cannot contain a zero byte.
    const char* cases[] = {
        "\x80",             // stray continuation byte
        "\xC3",             // truncated sequence
        "\xC0\xAF",         // overlong "/"
        "\xE0\x80\xAF",     // overlong three-byte form
        "\xED\xA0\x80",     // encoded surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xFF",
        "ok\xE2\x82", // truncated at the end
    };
    for (const char* bytes : cases)
        EXPECT_FALSE(rux::WideFromUtf8(bytes)) << bytes;
}

TEST(TextEncoding, InvalidUtf16IsRefused)
{
    const Bytes cases[] = {
        {0x41},                   // odd byte count
        {0x3D, 0xD8},             // high surrogate at the end
        {0x3D, 0xD8, 0x41, 0x00}, // high surrogate before a plain character
        {0x00, 0xDE, 0x41, 0x00}, // low surrogate first
    };
    for (const Bytes& bytes : cases)
        EXPECT_FALSE(rux::WideFromUtf16Le(bytes)) << bytes.size() << " bytes";
}

TEST(TextEncoding, WideTextThatIsNoUnicodeIsRefused)
{
    // Both ends of the surrogate range, the first value past U+10FFFF, and -1, which becomes a
    // huge value once converted to char32_t.
    for (wchar_t bad : {wchar_t(0xD800), wchar_t(0xDFFF), wchar_t(0x110000), wchar_t(-1)}) {
        const std::wstring text(1, bad);
        EXPECT_FALSE(rux::Utf8FromWide(text)) << unsigned(bad);
        EXPECT_FALSE(rux::Utf16LeFromWide(text)) << unsigned(bad);
    }
}

} // namespace
