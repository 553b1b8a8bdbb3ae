/*
 * Translates printf formats from the callers' conventions to those of the C library's wide printf,
 * then prints with the translated format. The translation walks the format once, with one index
 * that the helpers move forward past what they have consumed. Printing retries with a larger
 * buffer until the text fits or a limit is reached. Filling a translated message is separate and
 * uses plain text replacement, without printf.
 */
#include "common/text/WideFormat.h"

#include <cwchar>
#include <vector>

namespace rux::common {

namespace {

constexpr std::wstring_view Flags = L"-+ #0'";
// The buffer doubles from 512, so the last attempt is made with exactly this size.
constexpr std::size_t MaxFormattedChars = std::size_t(1) << 20;

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Copies flags, width and precision of one conversion.
void CopyFlagsWidthPrecision(std::wstring_view format, std::size_t& i, std::wstring& out)
{
    while (i < format.size() && Flags.find(format[i]) != std::wstring_view::npos)
        out += format[i++];
    // A "*" is copied as it stands, so the library still takes the int argument that belongs to
    // it.
    while (i < format.size() && (IsDigit(format[i]) || format[i] == L'*'))
        out += format[i++];
    if (i < format.size() && format[i] == L'.') {
        out += format[i++];
        while (i < format.size() && (IsDigit(format[i]) || format[i] == L'*'))
            out += format[i++];
    }
}

// Reads the length modifier, translating the forms the C library lacks.
std::wstring ReadLength(std::wstring_view format, std::size_t& i)
{
    const std::wstring_view rest = format.substr(i);
    // The first match wins, so longer modifiers must stand before their own beginnings: with "I"
    // ahead of "I64", "%I64d" would turn into "%z64d" instead of "%lld".
    for (const auto& [from, to] :
         {std::pair{L"I64", L"ll"}, std::pair{L"I32", L""}, std::pair{L"hh", L"hh"}, std::pair{L"ll", L"ll"},
          std::pair{L"h", L"h"}, std::pair{L"l", L"l"}, std::pair{L"w", L"l"}, std::pair{L"L", L"L"},
          std::pair{L"z", L"z"}, std::pair{L"j", L"j"}, std::pair{L"t", L"t"}, std::pair{L"I", L"z"}}) {
        const std::wstring_view modifier(from);
        if (rest.substr(0, modifier.size()) == modifier) {
            i += modifier.size();
            return to;
        }
    }
    return {};
}

} // namespace

std::wstring WideFormat::ToLibraryFormat(std::wstring_view format)
{
    std::wstring out;
    out.reserve(format.size() + 8);
    for (std::size_t i = 0; i < format.size();) {
        out += format[i];
        if (format[i++] != L'%' || i >= format.size())
            continue;
        // Both signs are consumed together; otherwise the second would be taken for the start of a
        // conversion.
        if (format[i] == L'%') {
            out += format[i++];
            continue;
        }
        CopyFlagsWidthPrecision(format, i, out);
        std::wstring length = ReadLength(format, i);
        if (i >= format.size())
            break;
        wchar_t conversion = format[i++];
        const bool text = conversion == L's' || conversion == L'c';
        const bool narrowText = conversion == L'S' || conversion == L'C';
        // Only text conversions change: "%-10s" becomes "%-10ls", "%hs" becomes "%s", and "%S"
        // becomes "%s". "%ws" arrives here with its length already turned into "l" and stays wide.
        if (text && length.empty())
            length = L"l";
        else if (text && length == L"h")
            length.clear();
        else if (narrowText)
            conversion = conversion == L'S' ? L's' : L'c';
        out += length;
        out += conversion;
    }
    return out;
}

std::wstring WideFormat::Format(const wchar_t* format, va_list arguments)
{
    if (!format)
        return {};
    const std::wstring translated = ToLibraryFormat(format);
    std::vector<wchar_t> buffer(512);
    for (;;) {
        // Printing uses up the argument list, so each attempt needs its own copy of it.
        va_list copy;
        va_copy(copy, arguments);
        const int written = std::vswprintf(buffer.data(), buffer.size(), translated.c_str(), copy);
        va_end(copy);
        if (written >= 0)
            return std::wstring(buffer.data(), std::size_t(written));
        // The wide printf does not tell the size it needs: grow and try again,
        // within reason, then fall back to the bare format.
        if (buffer.size() >= MaxFormattedChars)
            return format;
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring FillMessage(std::wstring text, std::wstring_view name, std::wstring_view cause)
{
    // A placeholder the text lacks is skipped. With the default empty cause, "%c" is simply
    // removed.
    if (const std::size_t at = text.find(L"%c"); at != std::wstring::npos)
        text.replace(at, 2, cause);
    if (const std::size_t at = text.find(L"%s"); at != std::wstring::npos)
        text.replace(at, 2, name);
    return text;
}

} // namespace rux::common
