/*
 * Converts wide text to and from the escaped UTF-8 of names and quoted strings. Both writers copy
 * the run of plain characters between two escapes in one piece, then add the escape; both readers
 * mirror this by decoding the run up to the next escape introducer and then the escape itself.
 * Results are built up as the text is scanned, so after a false return the output text may hold
 * only a part and is not to be used.
 */
#include "platform/registry/HiveText.h"

#include "platform/base/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace rux::registry {

namespace {

// Null means that no short form exists; AppendQuoted then chooses between copying the character
// and a hex escape.
const char* ShortEscape(wchar_t c)
{
    switch (c) {
    case L'\\': return "\\\\";
    case L'"': return "\\\"";
    case L'\n': return "\\n";
    case L'\r': return "\\r";
    case L'\t': return "\\t";
    case L'\0': return "\\0";
    default: return nullptr;
    }
}

} // namespace

bool HiveText::IsPlain(wchar_t c)
{
    // Where wchar_t is a signed 32-bit type a negative value turns into a large one here, so -1
    // becomes 0xFFFFFFFF and fails the last test.
    const auto code = static_cast<std::uint32_t>(c);
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
        return false;
    // Each character is judged alone, so a surrogate is escaped even when its partner stands
    // beside it.
    if (code >= 0xD800 && code <= 0xDFFF)
        return false;
    return code <= 0x10FFFF;
}

void HiveText::AppendHexEscape(std::string& out, const char* introducer, wchar_t c)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "{%X}", static_cast<unsigned>(static_cast<std::uint32_t>(c)));
    out += introducer;
    out += digits;
}

void HiveText::AppendPlain(std::string& out, std::wstring_view run)
{
    // Plain characters are Unicode scalar values, which always have a UTF-8 form.
    out += rux::Utf8FromWide(run).value_or(std::string());
}

void HiveText::AppendQuoted(std::string& out, std::wstring_view text)
{
    out += '"';
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const char* escape = ShortEscape(c);
        // The short forms are asked for first because IsPlain accepts the quote and the backslash,
        // which would otherwise end up bare in the quoted text.
        if (!escape && IsPlain(c))
            continue;
        AppendPlain(out, text.substr(runStart, i - runStart));
        if (escape)
            out += escape;
        else
            AppendHexEscape(out, "\\u", c);
        runStart = i + 1;
    }
    AppendPlain(out, text.substr(runStart));
    out += '"';
}

void HiveText::AppendKeyName(std::string& out, std::wstring_view name)
{
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const wchar_t c = name[i];
        // A percent sign starts an escape when read back, so it must be escaped itself: the name
        // a[b% becomes a%{5B}b%{25}.
        if (c != L'%' && c != L'[' && c != L']' && c != L'\\' && IsPlain(c))
            continue;
        AppendPlain(out, name.substr(runStart, i - runStart));
        AppendHexEscape(out, "%", c);
        runStart = i + 1;
    }
    AppendPlain(out, name.substr(runStart));
}

bool HiveText::ReadPlain(std::string_view bytes, std::wstring& text)
{
    const auto decoded = rux::WideFromUtf8(bytes);
    if (!decoded)
        return false;
    text += *decoded;
    return true;
}

bool HiveText::ReadHexEscape(std::string_view text, std::size_t& pos, wchar_t& c)
{
    if (pos >= text.size() || text[pos] != '{')
        return false;
    std::uint32_t code = 0;
    std::size_t digits = 0;
    for (++pos; pos < text.size() && text[pos] != '}'; ++pos, ++digits) {
        const char h = text[pos];
        int value = -1;
        if (h >= '0' && h <= '9')
            value = h - '0';
        else if (h >= 'A' && h <= 'F')
            value = h - 'A' + 10;
        else if (h >= 'a' && h <= 'f')
            value = h - 'a' + 10;
        // A ninth digit would push the first one out of the 32 bits, so it is refused even when
        // the leading digits are zeros.
        if (value < 0 || digits == 8)
            return false;
        code = (code << 4) | std::uint32_t(value);
    }
    if (pos >= text.size() || digits == 0)
        return false;
    ++pos;
    c = static_cast<wchar_t>(code);
    return true;
}

bool HiveText::ReadQuoted(std::string_view line, std::size_t& pos, std::wstring& text, std::string& error)
{
    text.clear();
    if (pos >= line.size() || line[pos] != '"') {
        error = "a quoted text was expected";
        return false;
    }
    ++pos;
    for (;;) {
        // Quote and backslash bytes never occur inside a multi-byte UTF-8 sequence.
        const std::size_t special = line.find_first_of("\"\\", pos);
        // Refusing a backslash at the very end guarantees that the switch below has a character to
        // read.
        if (special == std::string_view::npos || (special + 1 == line.size() && line[special] == '\\')) {
            error = "unterminated quoted text";
            return false;
        }
        if (!ReadPlain(line.substr(pos, special - pos), text)) {
            error = "invalid UTF-8";
            return false;
        }
        pos = special + 1;
        if (line[special] == '"')
            return true;
        wchar_t c = 0;
        switch (line[pos++]) {
        case '\\': text += L'\\'; break;
        case '"': text += L'"'; break;
        case 'n': text += L'\n'; break;
        case 'r': text += L'\r'; break;
        case 't': text += L'\t'; break;
        case '0': text += L'\0'; break;
        case 'u':
            if (!ReadHexEscape(line, pos, c)) {
                error = "bad \\u escape";
                return false;
            }
            text += c;
            break;
        default: error = "unknown escape"; return false;
        }
    }
}

bool HiveText::ReadKeyName(std::string_view encoded, std::wstring& name, std::string& error)
{
    name.clear();
    // Allowing pos to equal the size gives an empty name, or one ending in an escape, its last
    // round: after %{41} pos is 5, find yields npos, min turns that into 5 and the method returns
    // true.
    for (std::size_t pos = 0; pos <= encoded.size();) {
        const std::size_t percent = std::min(encoded.find('%', pos), encoded.size());
        if (!ReadPlain(encoded.substr(pos, percent - pos), name)) {
            error = "invalid UTF-8 in a key name";
            return false;
        }
        if (percent == encoded.size())
            return true;
        pos = percent + 1;
        wchar_t c = 0;
        if (!ReadHexEscape(encoded, pos, c)) {
            error = "bad % escape in a key name";
            return false;
        }
        name += c;
    }
    return true;
}

} // namespace rux::registry
