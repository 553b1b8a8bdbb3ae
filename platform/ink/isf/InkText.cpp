/*
 * Converts strokes to text and back: the ISF codec turns strokes into bytes, and base64 makes
 * those bytes text. Decoding runs the same two steps in reverse and stops at the first failure
 * with a message in error. An empty text is valid and means no strokes.
 */
#include "platform/ink/isf/InkText.h"

#include "platform/ink/isf/IsfCodec.h"

#include <array>
#include <cstdint>

namespace rux::ink {

namespace {

// Ink text longer than this is refused before it is decoded.
constexpr std::size_t kMaxInkTextLength = 16u << 20;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the value 0 to 63 of a base64 character, matching its place in kAlphabet, or -1 for
// others, "=" included.
int DigitOf(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return c - L'A';
    if (c >= L'a' && c <= L'z')
        return c - L'a' + 26;
    if (c >= L'0' && c <= L'9')
        return c - L'0' + 52;
    if (c == L'+')
        return 62;
    if (c == L'/')
        return 63;
    return -1;
}

// Strict base64: groups of four, "=" only as the last one or two characters.
bool DecodeBase64(std::wstring_view text, std::vector<std::uint8_t>* bytes, std::string* error)
{
    if (text.size() % 4 != 0) {
        *error = "ink text of " + std::to_string(text.size()) + " characters is not whole base64 groups";
        return false;
    }
    bytes->reserve(text.size() / 4 * 3);
    for (std::size_t group = 0; group < text.size(); group += 4) {
        std::uint32_t value = 0;
        int padding = 0;
        for (std::size_t index = group; index < group + 4; ++index) {
            const bool last = group + 4 == text.size();
            const int digit = DigitOf(text[index]);
            // Padding still shifts the value by six bits, so the bytes stay in place. "TQ==" gives
            // 19 and 16, then two shifts, making 0x4D0000; only the top byte, 0x4D, is kept.
            if (text[index] == L'=' && last && index >= group + 2) {
                ++padding;
                value <<= 6;
                continue;
            }
            // The padding test refuses a digit after "=", as in "TQ=A".
            if (digit < 0 || padding > 0) {
                *error = "ink text has a character that is not base64 at " + std::to_string(index);
                return false;
            }
            value = (value << 6) | static_cast<std::uint32_t>(digit);
        }
        bytes->push_back(static_cast<std::uint8_t>(value >> 16));
        if (padding < 2)
            bytes->push_back(static_cast<std::uint8_t>(value >> 8));
        if (padding < 1)
            bytes->push_back(static_cast<std::uint8_t>(value));
    }
    return true;
}

std::wstring EncodeBase64(const std::vector<std::uint8_t>& bytes)
{
    std::wstring text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t index = 0; index < bytes.size(); index += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - index);
        std::uint32_t value = static_cast<std::uint32_t>(bytes[index]) << 16;
        if (count > 1)
            value |= static_cast<std::uint32_t>(bytes[index + 1]) << 8;
        if (count > 2)
            value |= bytes[index + 2];
        // A group of n bytes yields n + 1 digits and is filled up with "=". The single byte 0x4D
        // becomes the digits 19 and 16, so "TQ==".
        for (std::size_t digit = 0; digit < 4; ++digit)
            text.push_back(digit <= count ? static_cast<wchar_t>(kAlphabet[(value >> (18 - 6 * digit)) & 63]) : L'=');
    }
    return text;
}

} // namespace

// Compares the text without decoding it.
bool IsEmptyInkText(std::wstring_view text)
{
    return text.empty() || text == kEmptyInkText;
}

// Both outputs are cleared first, so nothing from an earlier call remains. The length is checked
// before any bytes are reserved, which limits the memory a huge text can claim.
bool DecodeInkText(std::wstring_view text, std::vector<InkStroke>* strokes, std::string* error)
{
    strokes->clear();
    error->clear();
    if (text.empty())
        return true;
    if (text.size() > kMaxInkTextLength) {
        *error = "ink text of " + std::to_string(text.size()) + " characters is over the bound of " +
                 std::to_string(kMaxInkTextLength);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    return DecodeBase64(text, &bytes, error) && DecodeIsf(bytes, strokes, error);
}

std::wstring EncodeInkText(const std::vector<InkStroke>& strokes)
{
    return EncodeBase64(EncodeIsf(strokes));
}

} // namespace rux::ink
