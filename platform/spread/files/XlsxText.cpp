/*
 * Turns wide text and numbers into what package parts hold, and escaped text back into wide text.
 * AppendXmlText sorts each character into a named entity, a hex escape, plain ASCII or a run
 * converted to UTF-8, while DecodeXlsxEscapes reverses the hex escapes alone. Both ask IsEscapeAt
 * what counts as an escape, so writing and reading agree.
 */
#include "platform/spread/files/XlsxText.h"

#include "platform/xml/XmlText.h"

#include <charconv>
#include <cstdint>
#include <cwchar>

namespace rux::spread {

namespace {

bool IsHexDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// True when "_xHHHH_" starts at the position.
bool IsEscapeAt(std::wstring_view text, std::size_t at)
{
    // An escape takes seven characters, so the length check comes first and keeps text[at + 6] in
    // range.
    if (at + 7 > text.size() || text[at] != L'_' || (text[at + 1] != L'x' && text[at + 1] != L'X') ||
        text[at + 6] != L'_')
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i)
        if (!IsHexDigit(text[i]))
            return false;
    return true;
}

void AppendEscape(std::string& out, std::uint32_t code)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(code >> shift) & 0xF];
    out += '_';
}

// Characters beyond ASCII that XML carries as they are.
bool IsPlainBeyondAscii(wchar_t c)
{
    return static_cast<std::uint32_t>(c) >= 0x80 && c != 0xFFFE && c != 0xFFFF;
}

} // namespace

void AppendXmlText(std::string& out, std::wstring_view text, bool attribute)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto code = static_cast<std::uint32_t>(text[at]);
        switch (code) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += attribute ? "&quot;" : "\""; continue;
        case '\t': out += attribute ? "&#9;" : "\t"; continue;
        case '\n': out += attribute ? "&#10;" : "\n"; continue;
        // The text "_x000D_" goes out as "_x005F_x000D_" and decodes to itself again; an
        // underscore that starts no escape stays plain.
        case '_':
            if (IsEscapeAt(text, at))
                AppendEscape(out, code);
            else
                out += '_';
            continue;
        default: break;
        }
        if (code < 0x20 || code == 0xFFFE || code == 0xFFFF) {
            AppendEscape(out, code);
        } else if (code < 0x80) {
            out += char(code);
        } else {
            std::size_t end = at;
            while (end < text.size() && IsPlainBeyondAscii(text[end]))
                ++end;
            out += xml::XmlTextFromWide(text.substr(at, end - at));
            // The loop's increment then moves on to end. The run holds at least one character, so
            // at never steps back.
            at = end - 1;
        }
    }
}

void AppendNumber(std::string& out, double value)
{
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so it fits. No terminator is
    // written, hence the copy up to result.ptr; 1e+100 becomes 1E+100.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    for (char* c = buffer; c != result.ptr; ++c)
        out += *c == 'e' ? 'E' : *c;
}

std::wstring DecodeXlsxEscapes(std::wstring_view text)
{
    std::wstring decoded;
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!IsEscapeAt(text, at)) {
            decoded += text[at];
            continue;
        }
        decoded += static_cast<wchar_t>(std::wcstoul(std::wstring(text.substr(at + 2, 4)).c_str(), nullptr, 16));
        // With the loop's increment this passes all seven characters, so a decoded underscore
        // cannot start another escape.
        at += 6;
    }
    return decoded;
}

} // namespace rux::spread
