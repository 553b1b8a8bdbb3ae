#pragma once
// Conversions between wide text (wchar_t holds one UTF-32 code point here) and
// the byte encodings that leave the process: UTF-8 and UTF-16LE. Invalid input
// (malformed bytes, lone surrogates, values beyond U+10FFFF) gives no result.
// A byte-order mark is neither added nor removed: it travels as U+FEFF.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rux {

std::optional<std::string> Utf8FromWide(std::wstring_view text);
// Appends the UTF-8 form of one code point, which must be a Unicode scalar value.
void AppendUtf8(char32_t c, std::string& out);
std::optional<std::wstring> WideFromUtf8(std::string_view bytes);
// The same into an existing string, reusing its storage; for invalid input the
// answer is false and the string is left empty.
bool AssignWideFromUtf8(std::wstring& out, std::string_view bytes);

std::optional<std::vector<std::uint8_t>> Utf16LeFromWide(std::wstring_view text);
// An odd number of bytes is invalid input.
std::optional<std::wstring> WideFromUtf16Le(std::span<const std::uint8_t> bytes);

} // namespace rux
