/*
 * Decides whether a little-endian UTF-16 document can be handed on as UTF-8, and converts it chunk
 * by chunk. The start is judged by its byte-order mark and declared encoding, the rest by a scan
 * for zero units and unpaired surrogates. The conversion repeats none of these checks, so its
 * input must have passed the scan first. Both loops take runs of ASCII eight or four units at a
 * time and fall back to single characters.
 */
#include "platform/xml/Utf16Document.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <string>
#include <string_view>

namespace rux::xml::utf16 {

namespace {

constexpr std::size_t kDeclarationUnits = 512;

// The caller makes sure that offset + 1 is still inside bytes. The low byte comes first: 0x3C 0x00
// gives 0x3C.
char32_t UnitAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return char32_t(bytes[offset]) | (char32_t(bytes[offset + 1]) << 8);
}

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The lengths must agree too, and upper must already be in capitals: "utf-16" matches "UTF-16",
// "UTF-16LE" does not.
bool SameLetters(std::string_view text, std::string_view upper)
{
    return std::equal(text.begin(), text.end(), upper.begin(), upper.end(),
                      [](char c, char u) { return (c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c) == u; });
}

// The encoding an XML declaration at the start names: empty when it names none,
// "?" when the declaration cannot be read here.
std::string DeclaredEncoding(std::span<const std::uint8_t> bytes)
{
    std::string head;
    for (std::size_t offset = kTextStart; offset + 1 < bytes.size() && head.size() < kDeclarationUnits; offset += 2) {
        const char32_t unit = UnitAt(bytes, offset);
        head += unit < 0x80 ? char(unit) : '?';
    }
    if (head.rfind("<?xml", 0) != 0)
        return {};
    const std::size_t end = head.find("?>");
    // Also the answer when the declaration does not end within the first kDeclarationUnits units.
    if (end == std::string::npos)
        return "?";
    const std::string_view declaration = std::string_view(head).substr(0, end);
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return {};
    at = declaration.find_first_not_of(" \t\r\n", at + 8);
    if (at == std::string_view::npos || declaration[at] != '=')
        return "?";
    at = declaration.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\''))
        return "?";
    // The closing quote must be the same kind as the opening one.
    const std::size_t close = declaration.find(declaration[at], at + 1);
    if (close == std::string_view::npos)
        return "?";
    const std::string_view name = declaration.substr(at + 1, close - at - 1);
    // An empty name is reported as unreadable, since an empty result means that no encoding was
    // declared.
    return name.empty() ? "?" : std::string(name);
}

// For c from 0x80 up; ASCII is written by the caller. Each branch writes all bytes but the last,
// which the shared line adds: U+20AC becomes E2 82 AC.
char* AppendUtf8(char32_t c, char* out)
{
    if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
    }
    *out++ = char(0x80 | (c & 0x3F));
    return out;
}

// Four code units at once, the first in the lowest bits.
std::uint64_t FourUnitsAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    std::uint64_t units = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Copied rather than read through a pointer cast, so offset needs no alignment; eight
        // bytes must remain from there.
        std::memcpy(&units, bytes.data() + offset, sizeof units);
    } else {
        for (int i = 7; i >= 0; --i)
            units = (units << 8) | bytes[offset + std::size_t(i)];
    }
    return units;
}

// Four units below 0x80 as four bytes.
char* PutFourAscii(std::uint64_t units, char* out)
{
    // For "ABCD", 0x0044004300420041 becomes 0x0000444300004241 here, and the next step folds it
    // to 0x44434241, whose lowest byte is the first character.
    units = (units | (units >> 8)) & 0x0000FFFF0000FFFFull;
    const auto packed = std::uint32_t(units | (units >> 16));
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &packed, sizeof packed);
    } else {
        for (int i = 0; i < 4; ++i)
            out[i] = char(packed >> (8 * i));
    }
    return out + 4;
}

// Bits 7 to 15 of each of the four units; one of them set means a unit of 0x80 or more.
constexpr std::uint64_t kBeyondAscii = 0xFF80FF80FF80FF80ull;

// Whether four units below 0x80 hold a 0 (may answer yes for a 0 beside another unit).
bool MayHoldZero(std::uint64_t units)
{
    // Taking 1 from a unit of 0 sets its top bit, while 0x41 becomes 0x40 and leaves it clear.
    return ((units - 0x0001000100010001ull) & ~units & 0x8000800080008000ull) != 0;
}

#if defined(__SSE2__)
constexpr std::size_t kWideStep = 16; // bytes: eight code units

__m128i EightUnitsAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + offset));
}

// Whether all eight units are below 0x80.
bool AllAscii(__m128i units)
{
    const __m128i high = _mm_and_si128(units, _mm_set1_epi16(std::int16_t(0xFF80)));
    // Each unit that passes compares to all ones, and the mask has one bit for each of the 16
    // bytes, hence 0xFFFF.
    return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
}

// Whether all eight units are below 0x80 and none is 0.
bool AllAsciiAndNonZero(__m128i units)
{
    const __m128i zero = _mm_setzero_si128();
    return AllAscii(units) && _mm_movemask_epi8(_mm_cmpeq_epi16(units, zero)) == 0;
}
#endif

} // namespace

// Returns how many bytes from the start form complete, acceptable characters. A shorter result
// without invalid means the text was cut inside a character: 41 00 3D D8 gives 2, and with 00 DE
// added it gives 6.
std::size_t WholeCharacters(std::span<const std::uint8_t> text, bool* invalid)
{
    *invalid = false;
    const std::size_t end = text.size() / 2 * 2;
    std::size_t offset = 0;
    while (offset < end) {
#if defined(__SSE2__)
        // A block holding a 0 is not skipped, so the single steps below find the exact offset of
        // the bad unit.
        if (offset + kWideStep <= end && AllAsciiAndNonZero(EightUnitsAt(text, offset))) {
            offset += kWideStep;
            continue;
        }
#endif
        if (offset + 8 <= end) {
            const std::uint64_t units = FourUnitsAt(text, offset);
            if ((units & kBeyondAscii) == 0 && !MayHoldZero(units)) {
                offset += 8;
                continue;
            }
        }
        const char32_t unit = UnitAt(text, offset);
        // Pairs are stepped over whole further down, so a low surrogate met here has no high one
        // before it.
        if (unit == 0 || IsLowSurrogate(unit)) {
            *invalid = true;
            return offset;
        }
        if (IsHighSurrogate(unit)) {
            // The other half may come with the next part, so this is a cut and not an error.
            if (offset + 4 > end)
                return offset;
            if (!IsLowSurrogate(UnitAt(text, offset + 2))) {
                *invalid = true;
                return offset;
            }
            offset += 2;
        }
        offset += 2;
    }
    return offset;
}

bool StartsReadableAsUtf8(std::span<const std::uint8_t> head)
{
    if (head.size() < kTextStart || head[0] != 0xFF || head[1] != 0xFE)
        return false;
    const std::string encoding = DeclaredEncoding(head);
    // An unreadable declaration, "?", is refused here like the name of any other encoding.
    return encoding.empty() || SameLetters(encoding, "UTF-16");
}

bool ReadableAsUtf8(std::span<const std::uint8_t> bytes)
{
    if (!StartsReadableAsUtf8(bytes) || bytes.size() % 2 != 0)
        return false;
    bool invalid = false;
    const std::span<const std::uint8_t> text = bytes.subspan(kTextStart);
    // A high surrogate at the very end is not flagged invalid but leaves the count short, so both
    // conditions are needed.
    return WholeCharacters(text, &invalid) == text.size() && !invalid;
}

// Converts about maxUnits units from offset, moves offset past them and returns the bytes written.
// A unit takes at most three bytes, but a pair begun on the last unit is finished and takes four,
// so for a maxUnits above 0 out needs room for 3 * maxUnits + 1 bytes.
std::size_t ConvertChunk(std::span<const std::uint8_t> bytes, std::size_t& offset, std::size_t maxUnits, char* out)
{
    char* const start = out;
    // Worked on in a local: writes through out could otherwise be taken to change offset.
    std::size_t at = offset;
    const std::size_t end = std::min(bytes.size(), at + 2 * maxUnits);
    while (at < end) {
#if defined(__SSE2__)
        if (at + kWideStep <= end) {
            const __m128i units = EightUnitsAt(bytes, at);
            if (AllAscii(units)) {
                // All units are below 0x80, so packing loses nothing; the low eight bytes hold the
                // eight characters.
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
                out += 8;
                at += kWideStep;
                continue;
            }
        }
#endif
        if (at + 8 <= end) {
            const std::uint64_t units = FourUnitsAt(bytes, at);
            if ((units & kBeyondAscii) == 0) {
                out = PutFourAscii(units, out);
                at += 8;
                continue;
            }
        }
        char32_t c = UnitAt(bytes, at);
        at += 2;
        if (c < 0x80) {
            *out++ = char(c);
            continue;
        }
        if (IsHighSurrogate(c)) {
            // Reads the second half unchecked, possibly beyond end, relying on the earlier scan
            // for its presence. 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (UnitAt(bytes, at) - 0xDC00);
            at += 2;
        }
        out = AppendUtf8(c, out);
    }
    offset = at;
    return std::size_t(out - start);
}

} // namespace rux::xml::utf16
