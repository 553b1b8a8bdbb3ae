/*
 * Converts between wide text, one code point per wchar_t, and UTF-8 or UTF-16LE bytes. Each
 * conversion walks its input once and gives up at the first invalid element, so no partial text is
 * returned. IsScalarValue is the shared test for code points, while the UTF-16 decoder checks
 * surrogate pairing itself. WideFromUtf8 is a wrapper over AssignWideFromUtf8, which has a fast
 * path for leading ASCII.
 */
#include "platform/base/TextEncoding.h"

#include <cstring>

namespace rux {
namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}
bool IsScalarValue(char32_t c)
{
    return c <= kMaxCodePoint && !IsSurrogate(c);
}

// Decodes one sequence at bytes[pos]; advances pos. Overlong forms,
// surrogates and truncated sequences are refused.
std::optional<char32_t> DecodeUtf8(std::string_view bytes, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    int trailing = 0;
    char32_t c = 0;
    // The smallest code point that needs this length: C0 AF decodes to 0x2F, below 0x80, and is
    // refused as overlong.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        trailing = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        trailing = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        trailing = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        // Continuation bytes 80 to BF and the bytes F8 to FF cannot start a sequence.
        return std::nullopt;
    }
    // The lead byte counts too: a two-byte lead in the last position leaves 1 <= 1 and is refused
    // before the loop reads past the end.
    if (bytes.size() - pos <= std::size_t(trailing))
        return std::nullopt;
    for (int i = 1; i <= trailing; ++i) {
        const auto next = static_cast<unsigned char>(bytes[pos + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // Each trailing byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (next & 0x3F);
    }
    if (c < minimum || !IsScalarValue(c))
        return std::nullopt;
    pos += trailing + 1;
    return c;
}

void AppendUtf16Le(char16_t unit, std::vector<std::uint8_t>& out)
{
    out.push_back(std::uint8_t(unit & 0xFF));
    out.push_back(std::uint8_t(unit >> 8));
}

} // namespace

// The lead byte marks the length and each later byte holds six bits, so U+20AC becomes E2 82 AC.
// Nothing is checked here; a surrogate would be encoded as three bytes that DecodeUtf8 refuses.
void AppendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::optional<std::string> Utf8FromWide(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t ch : text) {
        const auto c = static_cast<char32_t>(ch);
        if (!IsScalarValue(c))
            return std::nullopt;
        AppendUtf8(c, out);
    }
    return out;
}

std::optional<std::wstring> WideFromUtf8(std::string_view bytes)
{
    std::wstring out;
    if (!AssignWideFromUtf8(out, bytes))
        return std::nullopt;
    return out;
}

bool AssignWideFromUtf8(std::wstring& out, std::string_view bytes)
{
    // Never more code points than bytes; a run of plain ASCII is copied as it is.
    out.resize(bytes.size());
    std::size_t pos = 0;
    // Tests eight bytes at once for a set high bit, which marks non-ASCII. The mask is the same in
    // every byte, so byte order does not matter, and memcpy allows an unaligned start.
    for (std::uint64_t eight = 0; pos + 8 <= bytes.size(); pos += 8) {
        std::memcpy(&eight, bytes.data() + pos, sizeof eight);
        if (eight & 0x8080808080808080ull)
            break;
        for (std::size_t i = 0; i < 8; ++i)
            out[pos + i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[pos + i]));
    }
    // Takes the ASCII bytes ahead of the first non-ASCII one, and a tail shorter than eight.
    while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) < 0x80) {
        out[pos] = static_cast<wchar_t>(bytes[pos]);
        ++pos;
    }
    // From here the write position falls behind the read position, since a sequence of several
    // bytes yields one wchar_t.
    std::size_t length = pos;
    while (pos < bytes.size()) {
        const auto c = DecodeUtf8(bytes, pos);
        if (!c) {
            out.clear();
            return false;
        }
        out[length++] = static_cast<wchar_t>(*c);
    }
    out.resize(length);
    return true;
}

std::optional<std::vector<std::uint8_t>> Utf16LeFromWide(std::wstring_view text)
{
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 2);
    for (wchar_t ch : text) {
        const auto c = static_cast<char32_t>(ch);
        if (!IsScalarValue(c))
            return std::nullopt;
        if (c < 0x10000) {
            AppendUtf16Le(char16_t(c), out);
        } else {
            // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
            // give DE00.
            const char32_t offset = c - 0x10000;
            AppendUtf16Le(char16_t(0xD800 + (offset >> 10)), out);
            AppendUtf16Le(char16_t(0xDC00 + (offset & 0x3FF)), out);
        }
    }
    return out;
}

std::optional<std::wstring> WideFromUtf16Le(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    auto unitAt = [&](std::size_t i) { return char32_t(bytes[i] | (bytes[i + 1] << 8)); };
    std::wstring out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (!IsSurrogate(unit)) {
            out += static_cast<wchar_t>(unit);
            continue;
        }
        // A low surrogate cannot come first, and a high one needs another unit after it.
        if (unit >= 0xDC00 || i + 2 >= bytes.size())
            return std::nullopt;
        const char32_t low = unitAt(i + 2);
        if (low < 0xDC00 || low > 0xDFFF)
            return std::nullopt;
        out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        // Skips the low surrogate; the loop's own step passes the high one.
        i += 2;
    }
    return out;
}

} // namespace rux
