#pragma once
// The text encoding of names and strings in hive files: UTF-8, with escapes for
// everything that would not survive a round trip through a text editor (control
// characters, lone surrogates, values beyond Unicode), so any wide text comes
// back exactly as it was written.
//
// Quoted strings escape with a backslash: \\ \" \n \r \t \0 and \u{HEX}.
// Key names escape with a percent sign, %{HEX}, for "%", "[", "]", "\" and the
// same unprintable characters, so a key path reads as Software\Classes\CLSID.

#include <cstddef>
#include <string>
#include <string_view>

namespace rux::registry {

class HiveText {
public:
    static void AppendQuoted(std::string& out, std::wstring_view text);
    static void AppendKeyName(std::string& out, std::wstring_view name);

    // Reads the quoted string that starts at line[pos]; pos ends past the closing quote.
    static bool ReadQuoted(std::string_view line, std::size_t& pos, std::wstring& text, std::string& error);
    static bool ReadKeyName(std::string_view encoded, std::wstring& name, std::string& error);

private:
    static bool IsPlain(wchar_t c);
    static void AppendPlain(std::string& out, std::wstring_view run);
    static bool ReadPlain(std::string_view bytes, std::wstring& text);
    static void AppendHexEscape(std::string& out, const char* introducer, wchar_t c);
    static bool ReadHexEscape(std::string_view text, std::size_t& pos, wchar_t& c);
};

} // namespace rux::registry
