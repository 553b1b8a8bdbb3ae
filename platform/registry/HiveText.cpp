#include "HiveText.h"

#include <cstdint>
#include <cstdio>

namespace rux::registry {

bool HiveText::IsPlain(wchar_t c)
{
    const auto code = static_cast<std::uint32_t>(c);
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
        return false;
    if (code >= 0xD800 && code <= 0xDFFF)
        return false;
    return code <= 0x10FFFF;
}

void HiveText::AppendUtf8(std::string& out, wchar_t c)
{
    const auto code = static_cast<std::uint32_t>(c);
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

void HiveText::AppendHexEscape(std::string& out, const char* introducer, wchar_t c)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "{%X}", static_cast<unsigned>(static_cast<std::uint32_t>(c)));
    out += introducer;
    out += digits;
}

void HiveText::AppendQuoted(std::string& out, std::wstring_view text)
{
    out += '"';
    for (const wchar_t c : text) {
        switch (c) {
        case L'\\': out += "\\\\"; break;
        case L'"': out += "\\\""; break;
        case L'\n': out += "\\n"; break;
        case L'\r': out += "\\r"; break;
        case L'\t': out += "\\t"; break;
        case L'\0': out += "\\0"; break;
        default:
            if (IsPlain(c))
                AppendUtf8(out, c);
            else
                AppendHexEscape(out, "\\u", c);
        }
    }
    out += '"';
}

void HiveText::AppendKeyName(std::string& out, std::wstring_view name)
{
    for (const wchar_t c : name) {
        if (c == L'%' || c == L'[' || c == L']' || c == L'\\' || !IsPlain(c))
            AppendHexEscape(out, "%", c);
        else
            AppendUtf8(out, c);
    }
}

bool HiveText::ReadUtf8(std::string_view text, std::size_t& pos, wchar_t& c)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    std::uint32_t code = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        c = wchar_t(lead);
        ++pos;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    if (pos + std::size_t(length) > text.size())
        return false;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + std::size_t(i)]);
        if ((next & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms and encoded surrogates are never written, so they mean damage.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    c = wchar_t(code);
    pos += std::size_t(length);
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
    for (++pos; pos < line.size();) {
        const char ch = line[pos];
        if (ch == '"') {
            ++pos;
            return true;
        }
        wchar_t c = 0;
        if (ch != '\\') {
            if (!ReadUtf8(line, pos, c)) {
                error = "invalid UTF-8";
                return false;
            }
            text += c;
            continue;
        }
        if (++pos >= line.size())
            break;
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
        default:
            error = "unknown escape";
            return false;
        }
    }
    error = "unterminated quoted text";
    return false;
}

bool HiveText::ReadKeyName(std::string_view encoded, std::wstring& name, std::string& error)
{
    name.clear();
    for (std::size_t pos = 0; pos < encoded.size();) {
        wchar_t c = 0;
        if (encoded[pos] == '%') {
            ++pos;
            if (!ReadHexEscape(encoded, pos, c)) {
                error = "bad % escape in a key name";
                return false;
            }
        } else if (!ReadUtf8(encoded, pos, c)) {
            error = "invalid UTF-8 in a key name";
            return false;
        }
        name += c;
    }
    return true;
}

} // namespace rux::registry
