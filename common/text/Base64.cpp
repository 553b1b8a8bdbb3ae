/*
 * Converts bytes to Base64 text and back, with one alphabet serving both directions. Encoding
 * appends to the caller's text, and the GUID form passes its sixteen raw bytes through the same
 * encoder. Decoding replaces the caller's bytes, taking four characters at a time until padding or
 * the end, and one damaged group discards the whole result.
 */
#include "common/text/Base64.h"

#include <array>
#include <cstring>

namespace rux::common {

namespace {

constexpr std::wstring_view Alphabet = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr wchar_t Pad = L'=';

// The value of an alphabet character, or -1.
int CharacterValue(wchar_t c)
{
    // Built from the alphabet on the first call. The padding character is not in it and gives -1,
    // so padding in the first two places of a group counts as damage.
    static const std::array<signed char, 128> table = [] {
        std::array<signed char, 128> values{};
        values.fill(-1);
        for (std::size_t i = 0; i < Alphabet.size(); ++i)
            values[std::size_t(Alphabet[i])] = static_cast<signed char>(i);
        return values;
    }();
    return c >= 0 && std::size_t(c) < table.size() ? table[std::size_t(c)] : -1;
}

// Decodes one group; false when it is damaged. finished tells that padding ended the text.
bool DecodeGroup(std::wstring_view group, std::vector<BYTE>& bytes, bool& finished)
{
    const int v0 = CharacterValue(group[0]);
    const int v1 = CharacterValue(group[1]);
    if (v0 < 0 || v1 < 0)
        return false;
    bytes.push_back(BYTE((v0 << 2) | ((v1 >> 4) & 3)));
    if (group[2] == Pad) {
        finished = true;
        return true;
    }
    const int v2 = CharacterValue(group[2]);
    if (v2 < 0)
        return false;
    // The mask drops the bits of v1 that went into the first byte: for "TWFu", v1 = 22 and v2 = 5
    // give 353, and 353 & 255 is 97, 'a'.
    bytes.push_back(BYTE(((v1 << 4) | (v2 >> 2)) & 255));
    if (group[3] == Pad) {
        finished = true;
        return true;
    }
    const int v3 = CharacterValue(group[3]);
    if (v3 < 0)
        return false;
    bytes.push_back(BYTE(((v2 << 6) | v3) & 255));
    return true;
}

} // namespace

void Base64Encode(const BYTE* bytes, int length, std::wstring& text)
{
    if (bytes == nullptr || length <= 0)
        return;
    text.reserve(text.size() + 4 * std::size_t((length + 2) / 3));
    int i = 0;
    for (; i + 3 <= length; i += 3) {
        const BYTE b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        text += Alphabet[b0 >> 2];
        text += Alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += Alphabet[((b1 & 15) << 2) | (b2 >> 6)];
        text += Alphabet[b2 & 63];
    }
    // One byte left over, for example 77: 77 >> 2 is 19, 'T', and (77 & 3) << 4 is 16, 'Q', so the
    // text ends in "TQ==".
    if (length - i == 1) {
        const BYTE b0 = bytes[i];
        text += Alphabet[b0 >> 2];
        text += Alphabet[(b0 & 3) << 4];
        text += L"==";
    } else if (length - i == 2) {
        const BYTE b0 = bytes[i], b1 = bytes[i + 1];
        text += Alphabet[b0 >> 2];
        text += Alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += Alphabet[(b1 & 15) << 2];
        text += Pad;
    }
}

std::wstring Base64GuidText(const GUID& guid)
{
    static_assert(sizeof(GUID) == 16);
    BYTE bytes[sizeof guid];
    std::memcpy(bytes, &guid, sizeof guid);
    std::wstring text;
    Base64Encode(bytes, int(sizeof bytes), text);
    return text;
}

bool Base64Decode(std::wstring_view text, std::vector<BYTE>& bytes)
{
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    bool finished = false;
    // One to three characters left at the end, and anything after a padded group, are not read and
    // do not cause a failure.
    for (std::size_t at = 0; at + 4 <= text.size() && !finished; at += 4) {
        if (!DecodeGroup(text.substr(at, 4), bytes, finished)) {
            // The group may have added a byte or two before the damage was found.
            bytes.clear();
            return false;
        }
    }
    return true;
}

} // namespace rux::common
